#pragma once

#include "gameplay/actors/ZombieFsmComponent.h"

/// The shriek boss's machine: "Tour", "Run", "Attack" and "Die", all linked to each other. It never strikes: on
/// entering "Attack", and every 5 seconds while its living target stays closer than 10, it shrieks.
class ZombieBossShriekFsmComponent : public ZombieFsmComponent
{
    ENGINE_TYPE(ZombieBossShriekFsmComponent, ZombieFsmComponent)
public:
    /// Seconds until the next shriek.
    float _attackTime = 0;

    void ComponentOnAwake() override;
    /// The walking names (no hit clip, no blow) and "Tour".
    void ComponentOnStart() override;
    /// Every ordinary zombie and boss with an object closer than 40 to the player takes the player as target.
    void Shriek();

    void ShriekRunUpdate();
    void ShriekAttackEnable();
    void ShriekAttackUpdate();
    void ShriekDieEnable();
};
