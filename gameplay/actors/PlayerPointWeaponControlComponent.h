#pragma once

#include "framework/world/ComponentBase.h"

class Player;
class PointWeapon;

/// The player's desktop binding of an emplaced gun: the left mouse button works its trigger. The touch controls
/// work the trigger directly.
class PlayerPointWeaponControlComponent : public ComponentBase
{
    ENGINE_TYPE(PlayerPointWeaponControlComponent, ComponentBase)
public:
    Player* _player = nullptr;
    PointWeapon* pointWeapon = nullptr;

    void ComponentOnAwake() override;
    void Editor();
};
