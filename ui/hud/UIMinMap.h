#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "framework/world/SingletonUI.h"

#include <vector>

class Character;
class Armor;

/// The minimap: the map picture scrolls under the fixed player marker and turns with the player's heading; one map
/// unit stands for 5 world units. A button switches between 200 x 200 and 600 x 600.
class UIMinMap : public SingletonUI<UIMinMap>
{
    ENGINE_COMPONENT(UIMinMap, UIBase)
public:
    /// World units per map unit.
    static constexpr float Scale = 5;

    engine::Ref<engine::Transform> _player;
    /// The large size is shown.
    bool _size = false;
    engine::Ref<engine::Button> sizeButton;
    /// The frame whose size is tweened.
    engine::Ref<engine::UIRect> map;
    /// The map picture, moved inside its parent.
    engine::Ref<engine::UIRect> minMap;
    engine::Ref<engine::Image> playerIcon;
    /// Read by no behaviour.
    engine::Ref<engine::UIRect> friendlyRect;
    engine::Ref<engine::Image> teamIcon, armorIcon;

    static void DeclareFields(engine::FieldList<UIMinMap>& f);

    void EntityOnStart() override;
    void EntityOnUpdate() override { UpdatePlayerPoint(); }
    /// Turns the picture's parent by the player's heading and moves the picture opposite to the player.
    void UpdatePlayerPoint();
    /// Toggles the size; the first press enlarges.
    void Size();
    void SetPlayer(engine::Transform* player) { _player = player; }
    void SetFriendly(const std::vector<Character*>& team, const std::vector<Armor*>& armors)
    {
        (void)team;
        (void)armors;
    }
};
