#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "framework/managers/Pool.h"
#include "framework/world/SingletonUI.h"

#include <deque>
#include <optional>
#include <string>

/// The score feed: hits and kills reported through Show appear one line every half second, each rising and fading,
/// while a total counts up; the feed hides after 2 quiet seconds. A separate list shows killer-and-victim rows.
class UIKill : public SingletonUI<UIKill>
{
    ENGINE_COMPONENT(UIKill, UIBase)
public:
    /// One queued line.
    struct ScoreInfo
    {
        int isKill = 0;
        /// 1 when the target kind is a vehicle.
        int killIndex = 0;
        int team = 0;
        int isEnemy = 0;
        int score = 0;
        std::string str;
        engine::Ref<engine::Text> text;
    };

    /// Seconds between line starts and of quiet before the feed hides.
    static constexpr float LineInterval = 0.5f;
    static constexpr float HideAfter = 2;

    std::optional<Pool<>> _scoreTextPool;
    std::deque<ScoreInfo> _scoreInfos;
    /// [killIndex][isKill]: hit and kill labels of people and vehicles.
    std::string _killStrs[2][2];
    std::string _teamStrs[3];
    std::string _enemyStrs[2];
    float _curShowTime = 10;
    float _hiddenTime = 0;
    float _totalScoreNum = 0;
    int _killIndex = 0;
    std::string _killStr;
    engine::AudioClip* killClip = nullptr;
    engine::Ref<engine::SceneObject> objScoreText;
    engine::Ref<engine::Transform> transScores;
    engine::Ref<engine::Text> txtTotalScore;
    engine::Ref<engine::SceneObject> scoreContent;
    engine::Ref<engine::Transform> killContent;

    static void DeclareFields(engine::FieldList<UIKill>& f);

    /// The pool, the queue and the labels.
    void EntityOnAwake() override;
    /// The kill verb from the language file.
    void EntityOnStart() override;
    void EntityOnUpdate() override;
    /// Queues a line: `isKill` 1 for a kill, `team` 0 infantry, 1 cavalry, 2 vehicle, `isEnemy` 1 for an enemy
    /// (a friendly report scores 0).
    void Show(int isKill, int team, int isEnemy, int score);
    /// One row of the kill list: `name1` killed `name2`.
    void AddKill(const std::string& name1, const std::string& name2);

    /// The text of a line (without starting it).
    std::string LineText(int isKill, int team, int isEnemy, int score) const;

private:
    void StartLine(ScoreInfo info);
    static void MoveY(engine::Ref<engine::Text> text, float y, std::function<void()> done);
    void Recycle(engine::Ref<engine::Text> text);
};
