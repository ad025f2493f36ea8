#pragma once

#include "gameplay/combat/Tank.h"

/// The A7V: seat 0 is the cannon, every other seat a machine gun; the HUD follows the player's seat.
class A7V : public Tank
{
    ENGINE_COMPONENT(A7V, Tank)
public:
    /// A seat is free and the tank is intact.
    bool CanUse() override { return GetNotWeapon() && hp > 0; }
    void Overheating() override;

protected:
    void BindSeats() override;
};
