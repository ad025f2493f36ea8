#include "gameplay/actors/Zombie.h"

void Zombie::InjuredHP(int value, bool, Character*)
{
    if (hp <= 0)
        return;
    hp -= value;
}
