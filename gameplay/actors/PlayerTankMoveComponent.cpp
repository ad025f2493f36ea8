#include "gameplay/actors/PlayerTankMoveComponent.h"

#include "gameplay/combat/Tank.h"

void PlayerTankMoveComponent::Move(engine::Vector3 dir)
{
    if (tank && armorWeapon && armorWeapon->canControl)
        tank->SetWheel(dir);
}
