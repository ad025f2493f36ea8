#pragma once

#include "gameplay/actors/MoveComponent.h"

class Tank;
class ArmorWeapon;

/// The player's drive of a tank seat: the movement stick steers the tank when the seat has driving rights.
class PlayerTankMoveComponent : public MoveComponent
{
    ENGINE_TYPE(PlayerTankMoveComponent, MoveComponent)
public:
    Tank* tank = nullptr;
    ArmorWeapon* armorWeapon = nullptr;

    void Move(engine::Vector3 dir) override;
};
