#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "framework/managers/Pool.h"
#include "framework/world/SingletonUI.h"

#include <memory>

class Armor;
class ArmorWeapon;
class Player;
class Robot;

/// The vehicle seat panel: the vehicle's icon and one button per weapon seat, white when taken, grey when free.
class UIArmor : public SingletonUI<UIArmor>
{
    ENGINE_COMPONENT(UIArmor, UIBase)
public:
    /// Seat buttons, made from `objPosIcon` on demand.
    std::unique_ptr<Pool<>> _pool;
    engine::Ref<engine::Image> imgArmorIcon;
    engine::Ref<engine::SceneObject> objPosIcon;
    /// Parent of the live seat buttons; a button's child index is its seat's index.
    engine::Ref<engine::Transform> transPos;

    static void DeclareFields(engine::FieldList<UIArmor>& f);

    void EntityOnAwake() override;
    /// Opens the panel with the vehicle's icon and a button per seat.
    void SetArmor(Player* player, Armor* armor);
    /// A free seat asks the vehicle to move the player there; a taken seat ignores the click.
    void PlayerChangeWeapon(Player* player, Armor* armor, ArmorWeapon* armorWeapon);
    void RobotChangeWeapon(Robot*, Armor*, ArmorWeapon*) {}
    void SetIconState(int index, bool state);
    /// Gives every seat button back to the pool, hidden and grey.
    void EntityOnDisable() override;
};
