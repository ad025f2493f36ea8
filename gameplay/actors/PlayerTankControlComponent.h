#pragma once

#include "gameplay/actors/MoveComponent.h"

class Player;
class Tank;
class ArmorWeapon;

/// The player's desktop binding of a tank seat: the left mouse button fires the seat, keys 1 and 2 change seats.
/// The touch controls fire the seat through its callbacks directly.
class PlayerTankControlComponent : public MoveComponent
{
    ENGINE_TYPE(PlayerTankControlComponent, MoveComponent)
public:
    Player* _player = nullptr;
    Tank* tank = nullptr;
    ArmorWeapon* armorWeapon = nullptr;

    void ComponentOnAwake() override;
    void Editor();
};
