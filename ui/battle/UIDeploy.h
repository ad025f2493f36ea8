#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIGroup.h"
#include "engine/ui/UIRect.h"
#include "framework/world/SingletonUI.h"

#include <optional>
#include <vector>

class Armor;
class Character;
class WorldEntity;

/// The pre-battle screen: an overview camera on the battlefield with markers over the friendly soldiers and
/// vehicles, the team options, the loadout button and the deploy button that starts the player.
class UIDeploy : public SingletonUI<UIDeploy>, public engine::PointerDownHandler, public engine::PointerUpHandler
{
    ENGINE_COMPONENT(UIDeploy, UIBase)
public:
    struct FriendlyInfo
    {
        engine::Ref<WorldEntity> entity;
        engine::Ref<engine::UIRect> rect;
        engine::Ref<engine::Image> image;
    };

    /// Seconds between two marker refreshes, and before the screen shows and while it fades in.
    static constexpr float RefreshInterval = 0.5f;
    static constexpr float ShowDelay = 1;

    std::vector<engine::Ref<Character>> _friendlyTeam;
    std::vector<engine::Ref<Armor>> _friendlyArmor;
    std::vector<FriendlyInfo> _friendlyTeamInfos;
    std::vector<FriendlyInfo> _friendlyArmorInfos;
    std::optional<FriendlyInfo> _curTeamInfo;
    std::optional<FriendlyInfo> _curArmorInfo;
    std::vector<engine::Ref<engine::Image>> _flagList;
    engine::Ref<engine::UIRect> _rect;
    engine::Ref<engine::Button> _selectTeamBtn;
    int _selectTeamType = 0;

    engine::Ref<engine::UIGroup> canvasGroup;
    engine::Ref<engine::Camera> cameraForces;
    engine::Ref<engine::Camera> cameraUI;
    engine::Ref<engine::SceneObject> flagPrefab;
    engine::Ref<engine::Transform> flagContent;
    engine::Ref<engine::Text> textConfig;
    engine::Ref<engine::Text> textStartGame;
    engine::Ref<engine::Button> btnConfig;
    engine::Ref<engine::Button> btnStartGame;
    engine::Ref<engine::UIRect> friendlyRect;
    engine::Ref<engine::SceneObject> teamIcon;
    engine::Ref<engine::SceneObject> armorIcon;
    std::vector<engine::Ref<engine::Button>> teamOptions;
    engine::Ref<WorldEntity> player;

    static void DeclareFields(engine::FieldList<UIDeploy>& f);

    void EntityOnAwake() override;
    void EntityOnStart() override;
    void EntityOnEnable() override;
    void EntityOnDisable() override;
    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent&) override {}

    void SelectTeamCallback(engine::Button* button, int index);
    /// Deploys with team option 0 only.
    void TeamStartGame();
    void StartGame();
    void Config();
    /// The entities to mark; give them before the screen opens.
    void SetFriendly(const std::vector<Character*>& characters, const std::vector<Armor*>& armors);
    void SetTeamNum(int index, int num);
    void SetTeamType(const std::vector<bool>& states);
    void SetFlag(int index);
    /// Where `target` shows on the screen's rectangle, as the overview camera sees it.
    engine::Vector2 GetUIPos(engine::Vector3 target) const;
    static std::optional<FriendlyInfo> GetFrienly(const std::vector<FriendlyInfo>& infos,
                                                  const engine::SceneObject* ui);
    void InitAttackFlag() {}
    /// One refresh of both marker lists.
    void RefreshMarkers();

private:
    void InitInitPos();
    void SelectTeam();
    engine::Routine DelayShow();
    engine::Routine Refresh();
    engine::RoutineHandle _refresh;
    engine::RoutineHandle _show;
};
