#pragma once

#include "gameplay/actors/Zombie.h"

/// The shrieking boss: one type; it never strikes but alerts the zombies near the player (its state machine).
class ZombieBossShriek : public Zombie
{
    ENGINE_COMPONENT(ZombieBossShriek, Zombie)
public:
    /// The anima component, the engine parts, move, the shriek's state machine and decisions, then InitMaxHP.
    void EntityOnAwake() override;
    void InjuredHP(int value, bool isPlayer, Character* character) override;
    void DieCallback() override;
    void InitMaxHP() override;
};
