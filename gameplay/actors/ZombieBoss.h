#pragma once

#include "gameplay/actors/Zombie.h"

/// A boss: one of three types, walking animations, no hit reaction.
class ZombieBoss : public Zombie
{
    ENGINE_COMPONENT(ZombieBoss, Zombie)
public:
    void InjuredHP(int value, bool isPlayer, Character* character) override;
    void DieCallback() override;
    void InitMaxHP() override;
};
