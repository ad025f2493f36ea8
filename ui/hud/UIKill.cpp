/*
 * Queues score lines and plays them one after another. Show puts a ScoreInfo at the back of the
 * queue, EntityOnUpdate takes one from the front per LineInterval, and StartLine raises the total
 * and sends the text through three chained MoveY steps to Recycle. The text objects are borrowed
 * from _scoreTextPool in Show and handed back in Recycle. EntityOnAwake has to run before Show, as
 * it creates the pool and fills the label tables. AddKill works apart from the queue, with
 * _killIndex as its own position.
 */
#include "ui/hud/UIKill.h"

#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UIRect.h"
#include "framework/managers/AudioManager.h"
#include "framework/managers/LanguageManager.h"
#include "ui/hud/UIHP.h"

void UIKill::DeclareFields(engine::FieldList<UIKill>& f)
{
    f.Add<&UIKill::killClip>("killClip");
    f.Add<&UIKill::objScoreText>("objScoreText");
    f.Add<&UIKill::transScores>("transScores");
    f.Add<&UIKill::txtTotalScore>("txtTotalScore");
    f.Add<&UIKill::scoreContent>("scoreContent");
    f.Add<&UIKill::killContent>("killContent");
}

void UIKill::EntityOnAwake()
{
    _scoreTextPool.emplace(objScoreText.Get(), 0);
    _scoreInfos.clear();
    _killStrs[0][0] = "击伤";
    _killStrs[0][1] = "击杀";
    _killStrs[1][0] = "损伤";
    _killStrs[1][1] = "损毁";
    _teamStrs[0] = "步兵";
    _teamStrs[1] = "骑兵";
    _teamStrs[2] = "载具";
    _enemyStrs[0] = "友军";
    _enemyStrs[1] = "敌军";
}

void UIKill::EntityOnStart()
{
    // AddKill puts this word between the two names; until this has run, its rows carry an empty
    // verb.
    _killStr = LanguageManager::Instance()->GetSingleton("kill");
}

std::string UIKill::LineText(int isKill, int team, int isEnemy, int score) const
{
    const int killIndex = team > 1 ? 1 : 0;
    const int enemy = isEnemy == 1 ? 1 : 0;
    // A kind or kill flag outside the tables shows no label rather than reading past them.
    const std::string label = isKill == 0 || isKill == 1 ? _killStrs[killIndex][isKill] : std::string();
    const std::string kind = team >= 0 && team <= 2 ? _teamStrs[team] : std::string();
    // A destroyed enemy vehicle worth 50 (`isKill` 1, `team` 2, `isEnemy` 1) reads "损毁载具 [敌军]50".
    // For a friendly target the factor `enemy` is 0, so the number shown is 0 whatever the score.
    return label + kind + " [" + _enemyStrs[enemy] + "]" + std::to_string(score * enemy);
}

void UIKill::Show(int isKill, int team, int isEnemy, int score)
{
    // EntityOnUpdate does nothing while the content is inactive, so a line queued without this
    // would wait in the queue.
    if (engine::SceneObject* content = scoreContent.Get(); content && !content->OwnActive())
        content->SetActive(true);
    ScoreInfo info;
    info.isKill = isKill;
    info.killIndex = team > 1 ? 1 : 0;
    info.team = team;
    info.isEnemy = isEnemy == 1 ? 1 : 0;
    info.score = score * info.isEnemy;
    info.str = LineText(isKill, team, isEnemy, score);
    // Without a template or a pooled object the entry is queued with no text: its score still
    // counts toward the total, but no line appears.
    if (_scoreTextPool && _scoreTextPool->Template())
        if (engine::SceneObject* object = _scoreTextPool->Pop(transScores ? transScores->GetSceneObject() : nullptr))
        {
            // The object stays hidden while its entry waits in the queue; StartLine shows it when
            // its turn comes.
            object->SetActive(false);
            info.text = object->GetComponent<engine::Text>();
        }
    _scoreInfos.push_back(std::move(info));
    if (isKill == 1 && killClip)
        AudioManager::Instance()->PlayOne2D(killClip, 3);
}

// Both timers stand still while the content is hidden. _curShowTime starts at 10 and keeps growing
// during quiet time, so the first line after a pause starts at the next update, and the lines
// behind it wait for LineInterval.
void UIKill::EntityOnUpdate()
{
    engine::SceneObject* content = scoreContent.Get();
    if (!content || !content->OwnActive())
        return;
    const float dt = engine::Time::DeltaTime();
    _hiddenTime += dt;
    _curShowTime += dt;
    if (!_scoreInfos.empty())
    {
        // Waiting lines count as activity. This also clears the value above HideAfter that
        // _hiddenTime still holds from the last time the feed hid; otherwise the feed would close
        // again at once.
        _hiddenTime = 0;
        if (_curShowTime < LineInterval)
            return;
        _curShowTime = 0;
        ScoreInfo info = std::move(_scoreInfos.front());
        _scoreInfos.pop_front();
        StartLine(std::move(info));
    }
    // A line moves for about 1.5 seconds, three steps of 0.5, so the last one is done before the 2
    // quiet seconds are over. The total starts again from 0 with the next burst.
    if (_hiddenTime > HideAfter)
    {
        _totalScoreNum = 0;
        if (engine::Text* total = txtTotalScore.Get())
            total->SetText("0");
        content->SetActive(false);
    }
}

void UIKill::StartLine(ScoreInfo info)
{
    // The stored total jumps at once and the display catches up: with 100 on show and a line worth
    // 50, the text counts from 100 to 150. The 0.4 seconds fit inside LineInterval, so one count
    // is due to end before the next begins.
    const float from = _totalScoreNum;
    _totalScoreNum += static_cast<float>(info.score);
    engine::Ref<engine::Text> total = txtTotalScore;
    engine::Tweens::Property([from] { return from; },
                             [total](float v)
                             {
                                 if (engine::Text* t = total.Get())
                                     t->SetText(UIHP::F0(v));
                             },
                             _totalScoreNum, 0.4f);
    engine::Text* text = info.text.Get();
    if (!text)
        return;
    text->GetSceneObject()->SetActive(true);
    if (engine::UIRect* rect = text->GetSceneObject()->GetComponent<engine::UIRect>())
        rect->SetAnchorOffset({0, -60});
    text->SetText(info.str);
    // A reused text still has the 0.2 alpha from its last run, so the colour has to be reset here.
    text->SetColor(engine::Color::White());
    engine::Ref<engine::Text> line = info.text;
    // The line climbs from -60 to -30 at full white, drops to 0.2 alpha, goes on to 0 and then to
    // 30, and is recycled. Each step starts from the completion of the one before.
    MoveY(line, -30,
          [this, line]
          {
              if (engine::Text* t = line.Get())
                  t->SetColor(engine::Color{1, 1, 1, 0.2f});
              MoveY(line, 0, [this, line] { MoveY(line, 30, [this, line] { Recycle(line); }); });
          });
}

// Tweens the vertical anchor offset to `y` over half a second and keeps the horizontal one. If the
// text or its rect is missing, `done` is not called, so the chain of steps ends there.
void UIKill::MoveY(engine::Ref<engine::Text> text, float y, std::function<void()> done)
{
    engine::Text* t = text.Get();
    engine::UIRect* rect = t ? t->GetSceneObject()->GetComponent<engine::UIRect>() : nullptr;
    if (!rect)
        return;
    engine::Ref<engine::UIRect> ref = rect;
    engine::Tweens::Property([ref] { return ref ? ref->AnchorOffset().y : 0.0f; },
                             [ref](float v)
                             {
                                 if (ref)
                                     ref->SetAnchorOffset({ref->AnchorOffset().x, v});
                             },
                             y, 0.5f)
        .Bind(rect)
        .WhenDone(std::move(done));
}

void UIKill::Recycle(engine::Ref<engine::Text> text)
{
    engine::Text* t = text.Get();
    if (!t || !_scoreTextPool)
        return;
    // Hidden before it goes back, so an idle pooled text does not remain on screen.
    t->GetSceneObject()->SetActive(false);
    _scoreTextPool->Push(t->GetSceneObject());
}

void UIKill::AddKill(const std::string& name1, const std::string& name2)
{
    engine::Transform* rows = killContent.Get();
    if (!rows || rows->ChildCount() == 0)
        return;
    const int last = static_cast<int>(rows->ChildCount()) - 1;
    // With 5 rows, the first four kills fill rows 0 to 3. From the fifth on, row 0 is moved to the
    // end and overwritten, so the newest kill stands last and no row is created.
    if (_killIndex >= last)
    {
        _killIndex = last;
        rows->Child(0)->MoveToLast();
    }
    engine::SceneObject* row = rows->Child(static_cast<std::size_t>(_killIndex))->GetSceneObject();
    row->SetActive(true);
    if (engine::Text* text = row->FindBelow<engine::Text>(true))
        text->SetText(name1 + " <color='#ff0000'>" + _killStr + "</color> " + name2);
    ++_killIndex;
}
