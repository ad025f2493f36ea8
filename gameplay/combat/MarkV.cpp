/*
 * Assigns weapon kinds by seat index and hands HeatStep its two seat tests.
 */
#include "gameplay/combat/MarkV.h"

void MarkV::BindSeats()
{
    for (std::size_t i = 0; i < armorWeapons.size(); ++i)
        if (i == 1 || i == 2)
            BindCannon(armorWeapons[i]);
        else
            BindMachineGun(armorWeapons[i]);
}

void MarkV::Overheating()
{
    // The empty check must come first, as it guards the read of element 0.
    HeatStep([](const ArmorWeapon& s) { return !s.uiIndexs.empty() && s.uiIndexs[0] == 4; },
             [](const ArmorWeapon& s) { return s.isPlayer; });
}
