#pragma once

#include "gameplay/combat/PointWeapon.h"

/// The emplaced gun that shoots: bursts along its barrel, heat that stops it at the maximum while the trigger is
/// held, and a camera shake for a player gunner.
class Vickers : public PointWeapon
{
    ENGINE_COMPONENT(Vickers, PointWeapon)
public:
    void EntityOnAwake() override;
    void Fire() override;
    void Overheating() override;
};
