/*
 * Gives the boss the table of kind 1 and the walking set, and passes damage on without the hit
 * reaction, so blows never interrupt it.
 */
#include "gameplay/actors/ZombieBoss.h"

#include "gameplay/world/Map.h"

void ZombieBoss::InjuredHP(int value, bool, Character*)
{
    TakeDamage(value, false);
}

void ZombieBoss::DieCallback()
{
    isInit = false;
    if (Map* map = Map::Instance())
        map->PushZombie(this);
    else
        EntityDisable();
}

void ZombieBoss::InitMaxHP()
{
    _curTypeInfos = &TypeInfosOf(1);
    animaType = 1;
}
