#pragma once

#include "engine/core/Time.h"
#include "ui/hud/UIWeapon.h"

template <class Loads, class Hud>
void Tank::HeatStep(Loads loads, Hud hud)
{
    const float dt = engine::Time::DeltaTime();
    UIWeapon* bar = UIWeapon::Instance();
    for (ArmorWeapon& seat : armorWeapons)
    {
        seat.curFireTime += dt;
        if (loads(seat))
        {
            if (seat.curBullet >= seat.maxBullet)
                continue;
            seat.curOverheating += seat.addOverheating * dt;
            if (seat.curOverheating >= seat.maxOverheating)
            {
                seat.curOverheating = 0;
                seat.curBullet += 1;
            }
            if (bar && hud(seat) && seat.maxOverheating > 0)
            {
                bar->SetArmorWeapon1Bullet(seat.curBullet);
                bar->SetArmorWeapon1Filling(seat.curOverheating / seat.maxOverheating);
            }
            continue;
        }
        const float step = seat.addOverheating * dt;
        seat.curOverheating = seat.isFire ? std::min(seat.curOverheating + step, seat.maxOverheating)
                                          : std::max(seat.curOverheating - step, 0.0f);
        if (bar && hud(seat) && seat.maxOverheating > 0)
            bar->SetArmorWeapon2Filling(seat.curOverheating / seat.maxOverheating);
    }
}
