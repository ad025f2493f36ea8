#pragma once

#include "gameplay/combat/Tank.h"

/// The Mark V: seats 1 and 2 are cannons, seat 0 and the rest machine guns; the HUD follows the player's seat.
class MarkV : public Tank
{
    ENGINE_COMPONENT(MarkV, Tank)
public:
    /// A seat is free and the tank is intact.
    bool CanUse() override { return GetNotWeapon() && hp > 0; }
    void Overheating() override;

protected:
    void BindSeats() override;
};
