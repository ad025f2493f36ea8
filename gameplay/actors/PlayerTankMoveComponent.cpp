#include "gameplay/actors/PlayerTankMoveComponent.h"

#include "gameplay/combat/Tank.h"

#include <algorithm>

void PlayerTankMoveComponent::Move(engine::Vector3 dir)
{
    // The stick reports its knob's offset, up to 100 canvas units; the drive takes -1..1 on each axis.
    if (tank && armorWeapon && armorWeapon->canControl)
        tank->SetWheel({std::clamp(dir.x / 100, -1.0f, 1.0f), 0, std::clamp(dir.z / 100, -1.0f, 1.0f)});
}
