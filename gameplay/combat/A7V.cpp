/*
 * Binds seats by their place in the list and gives HeatStep its two seat tests.
 */
#include "gameplay/combat/A7V.h"

void A7V::BindSeats()
{
    for (std::size_t i = 0; i < armorWeapons.size(); ++i)
        if (i == 0)
            BindCannon(armorWeapons[i]);
        else
            BindMachineGun(armorWeapons[i]);
}

void A7V::Overheating()
{
    // The empty check must run first, since reading element 0 of an empty list is undefined.
    HeatStep([](const ArmorWeapon& s) { return !s.uiIndexs.empty() && s.uiIndexs[0] == 4; },
             [](const ArmorWeapon& s) { return s.isPlayer; });
}
