#pragma once

#include "gameplay/actors/Character.h"

/// A zombie as far as the player's weapons reach it: it takes damage. Its types, behaviour, death and rewards come
/// with the zombies' own components.
class Zombie : public Character
{
    ENGINE_COMPONENT(Zombie, Character)
public:
    /// A dying zombie takes no more damage; otherwise `value` comes off `hp` with no lower bound.
    void InjuredHP(int value, bool isPlayer, Character* character) override;
};
