#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "framework/managers/Pool.h"
#include "framework/world/SingletonUI.h"

#include <memory>
#include <vector>

class Human;
class Player;

/// The battle hint overlay: the objective flag's marker, head markers over the nearby friendly and enemy soldiers
/// in view, a one-line message that hides itself after a second, and the fade from black at deployment.
class UIGameHint : public SingletonUI<UIGameHint>
{
    ENGINE_COMPONENT(UIGameHint, UIBase)
public:
    /// Half the field of view the markers cover, degrees either side of the camera's forward vector.
    static constexpr float ViewAngle = 50;
    /// Markers are shown for humans closer than this to the player.
    static constexpr float MarkDistance = 10;

    engine::Ref<engine::Transform> _flag;
    engine::Ref<Player> _player;
    std::vector<engine::Ref<engine::UIRect>> _friendlyRectList;
    std::vector<engine::Ref<engine::UIRect>> _enemyRectList;
    std::unique_ptr<Pool<>> _friendlyPool;
    std::unique_ptr<Pool<>> _enemyPool;
    engine::RoutineHandle _messageCoroutine;
    engine::Ref<engine::Camera> uiCamera;
    engine::Ref<engine::SceneObject> message;
    engine::Ref<engine::UIRect> show;
    engine::Ref<engine::Image> deploy;
    engine::Ref<engine::UIRect> flagContent;
    engine::Ref<engine::UIRect> flagIcon;
    engine::Ref<engine::UIRect> friendlyContent;
    engine::Ref<engine::UIRect> enenyContent;
    /// The friendly and the enemy head marker templates.
    engine::Ref<engine::SceneObject> EnemyIocn;
    engine::Ref<engine::SceneObject> enemyIocn;

    static void DeclareFields(engine::FieldList<UIGameHint>& f);

    void EntityOnStart() override;
    void SetPlayer(Player* player);
    void SetFlag(engine::Transform* flag, int index);
    /// Shows the flag marker over the flag while it lies within the view angle; warns when no flag is set.
    void UpdateFlag();
    /// The head markers of one side: one per human of `list` near the player and in view.
    void UpdateContent(const std::vector<Human*>& list, std::vector<engine::Ref<engine::UIRect>>& uis, Pool<>& pool,
                       engine::UIRect* content);
    /// Places `rect` in `show` over `target` as the main camera sees it.
    void UpdateIcon(engine::UIRect* rect, const engine::Transform* target);
    void Message(const std::string& str);
    void ShowHint(bool state);
    /// Opaque black fading to transparent over a second.
    void Deploy();
    /// The signed horizontal angle from the player's camera to `point` (negative on the right); 0 without a player.
    float ViewAngleTo(engine::Vector3 point) const;

private:
    engine::Routine HideMessage();
};
