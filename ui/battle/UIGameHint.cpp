/*
 * Places the flag marker and the head markers on the in-play screen. A world point is first tested
 * by its angle from the player's virtual camera, then projected and converted to a position inside
 * `show`. Head markers come from two pools made in EntityOnStart, and UpdateContent borrows and
 * returns them as soldiers enter and leave range and view. UpdateFlag and UpdateContent both need
 * a player, taken from Player::instance or given by SetPlayer.
 */
#include "ui/battle/UIGameHint.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectUtility.h"
#include "engine/ui/Text.h"
#include "framework/util/TransformExtend.h"
#include "gameplay/actors/Human.h"
#include "gameplay/actors/Player.h"

#include <string>

namespace
{
engine::Text* ChildText(const engine::SceneObject* o)
{
    if (!o || o->GetTransform()->ChildCount() == 0)
        return nullptr;
    return o->GetTransform()->Child(0)->GetSceneObject()->GetComponent<engine::Text>();
}
} // namespace

void UIGameHint::DeclareFields(engine::FieldList<UIGameHint>& f)
{
    f.Add<&UIGameHint::uiCamera>("uiCamera");
    f.Add<&UIGameHint::message>("message");
    f.Add<&UIGameHint::show>("show");
    f.Add<&UIGameHint::deploy>("deploy");
    f.Add<&UIGameHint::flagContent>("flagContent");
    f.Add<&UIGameHint::flagIcon>("flagIcon");
    f.Add<&UIGameHint::friendlyContent>("friendlyContent");
    f.Add<&UIGameHint::enenyContent>("enenyContent");
    f.Add<&UIGameHint::EnemyIocn>("EnemyIocn");
    f.Add<&UIGameHint::enemyIocn>("enemyIocn");
}

void UIGameHint::EntityOnStart()
{
    _friendlyRectList.clear();
    _enemyRectList.clear();
    // The two templates differ only in the case of their first letter: EnemyIocn feeds the
    // friendly pool and enemyIocn the enemy one.
    if (EnemyIocn)
        _friendlyPool = std::make_unique<Pool<>>(EnemyIocn.Get(), 0);
    if (enemyIocn)
        _enemyPool = std::make_unique<Pool<>>(enemyIocn.Get(), 0);
    // May still be null here; UIDeploy passes the player through SetPlayer on deploying.
    _player = Player::instance;
}

void UIGameHint::SetPlayer(Player* player)
{
    _player = player;
}

void UIGameHint::SetFlag(engine::Transform* flag, int index)
{
    _flag = flag;
    // The index counts from zero and the label from one, so flag 0 reads "1".
    if (engine::Text* number = ChildText(flagIcon ? flagIcon->GetSceneObject() : nullptr))
        number->SetText(std::to_string(index + 1));
}

float UIGameHint::ViewAngleTo(engine::Vector3 point) const
{
    const Player* player = _player.Get();
    const engine::VirtualCamera* camera = player ? player->virtualCamera.Get() : nullptr;
    // Without a camera the angle is 0, which counts as straight ahead, so distance alone then
    // decides which soldiers are marked.
    if (!camera)
        return 0;
    return TransformExtend::Angle180(camera->GetTransform(), point);
}

void UIGameHint::UpdateFlag()
{
    engine::Transform* flag = _flag.Get();
    engine::UIRect* icon = flagIcon.Get();
    if (!flag || !icon || !_player)
    {
        engine::Log::Warning("UIGameHint.UpdateFlag: no flag, flag marker or player to mark it for");
        return;
    }
    const float angle = ViewAngleTo(flag->Position());
    // The angle decides this and not the projected position, because a point behind a camera can
    // still project to coordinates on the screen.
    const bool inView = angle >= -ViewAngle && angle <= ViewAngle;
    icon->GetSceneObject()->SetActive(inView);
    if (inView)
        UpdateIcon(icon, flag);
}

void UIGameHint::UpdateContent(const std::vector<Human*>& list, std::vector<engine::Ref<engine::UIRect>>& uis,
                               Pool<>& pool, engine::UIRect* content)
{
    const Player* player = _player.Get();
    if (!player || !content)
        return;
    const engine::Vector3 from = player->GetTransform()->Position();
    std::vector<Human*> near;
    for (Human* human : list)
    {
        if (!human)
            continue;
        const engine::Vector3 at = human->GetTransform()->Position();
        const float angle = ViewAngleTo(at);
        // Squared lengths are compared to avoid a square root: an offset of (3, 0, 4) gives 25,
        // tested against MarkDistance squared.
        if ((at - from).LengthSquared() < MarkDistance * MarkDistance && angle >= -ViewAngle && angle <= ViewAngle)
            near.push_back(human);
    }
    // At most one of these two loops runs. With 2 markers and 5 soldiers three are popped; with 5
    // and 2 three go back. Afterwards uis[i] exists for each near[i], though a marker isn't tied
    // to one soldier between calls.
    while (uis.size() < near.size())
    {
        engine::SceneObject* marker = pool.Pop(content->GetSceneObject());
        marker->SetActive(true);
        uis.emplace_back(marker->GetComponent<engine::UIRect>());
    }
    while (uis.size() > near.size())
    {
        if (engine::UIRect* surplus = uis.back().Get())
        {
            surplus->GetSceneObject()->SetActive(false);
            pool.Push(surplus->GetSceneObject());
        }
        uis.pop_back();
    }
    for (std::size_t i = 0; i < near.size(); ++i)
    {
        engine::UIRect* marker = uis[i].Get();
        if (!marker)
            continue;
        // The angle is tested again for the head, which can be out of view while the soldier's own
        // position is inside it. The marker is then hidden but stays borrowed.
        const engine::Transform* head = near[i]->transHeadHint ? near[i]->transHeadHint.Get() : near[i]->GetTransform();
        const float angle = ViewAngleTo(head->Position());
        const bool inView = angle > -ViewAngle && angle < ViewAngle;
        marker->GetSceneObject()->SetActive(inView);
        if (inView)
            UpdateIcon(marker, head);
    }
}

void UIGameHint::UpdateIcon(engine::UIRect* rect, const engine::Transform* target)
{
    const engine::Camera* camera = engine::Camera::Main();
    const engine::UIRect* view = show.Get();
    if (!rect || !target || !camera || !view)
        return;
    const engine::Vector3 screen = camera->WorldToScreen(target->Position());
    engine::Vector2 local;
    // When the conversion fails the marker keeps its previous position.
    if (engine::RectUtility::ScreenToLocal(*view, {screen.x, screen.y}, uiCamera.Get(), local))
        rect->SetAnchorOffset(local);
}

void UIGameHint::Message(const std::string& str)
{
    if (engine::SceneObject* line = message.Get())
    {
        line->SetActive(true);
        if (engine::Text* text = ChildText(line))
            text->SetText(str);
    }
    // Restarts the one-second wait. If a second message comes 0.6 s after the first, the line
    // hides at 1.6 s; without the stop, the first wait would hide it at 1.0 s.
    if (_messageCoroutine.Running())
        StopRoutine(_messageCoroutine);
    _messageCoroutine = StartRoutine(HideMessage());
}

engine::Routine UIGameHint::HideMessage()
{
    co_await engine::Wait(1);
    if (engine::SceneObject* line = message.Get())
        line->SetActive(false);
}

void UIGameHint::ShowHint(bool state)
{
    if (engine::UIRect* view = show.Get())
        view->GetSceneObject()->SetActive(state);
}

void UIGameHint::Deploy()
{
    engine::Image* fade = deploy.Get();
    if (!fade)
        return;
    // Reset to opaque black each time, since an earlier fade leaves the image transparent and
    // there would be nothing to fade from.
    fade->SetColor({0, 0, 0, 1});
    engine::Tweens::Tint(fade, {0, 0, 0, 0}, 1);
}
