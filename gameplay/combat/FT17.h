#pragma once

#include "gameplay/combat/Tank.h"

/// The FT17: two seats, the cannon (seat 0) and the machine gun (seat 1); one crew member swaps between them, and
/// the player swaps with weapon-bar buttons 4 and 5. The HUD follows both seats while the player is aboard.
class FT17 : public Tank
{
    ENGINE_COMPONENT(FT17, Tank)
public:
    /// Both seats are free and the tank is intact.
    bool CanUse() override;
    void PlayerUse(Player* player) override;
    void PlayerOut(Player* player) override;
    void Overheating() override;

protected:
    void BindSeats() override;
};
