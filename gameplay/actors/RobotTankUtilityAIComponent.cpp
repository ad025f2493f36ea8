/*
 * Decides for a soldier in a tank seat whether to idle, drive along the route or fire, and carries
 * the choice out through his tank move and aim components. Scores come from the route, the seat's
 * driving rights and the current target. Firing turns the gun, tries a shot and then runs the
 * burst timer, which can also switch weapons. Driving sets a path only on entry and at each new
 * route point, while sound and tracks run on every action.
 */
#include "gameplay/actors/RobotTankUtilityAIComponent.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "framework/util/TransformExtend.h"
#include "framework/util/VectorExtend.h"
#include "gameplay/actors/Robot.h"
#include "gameplay/actors/RobotTankMoveComponent.h"
#include "gameplay/actors/RobotTankRotaComponent.h"
#include "gameplay/combat/FT17.h"

void RobotTankUtilityAIComponent::ComponentOnAwake()
{
    _robot = dynamic_cast<Robot*>(entity.Get());
    interval = 0.2f;
    _idleNode = CreateUtilityNode({}, {}, {});
    _fireNode = CreateUtilityNode([this] { FireEnable(); }, [this] { FireAction(); }, [this] { FireStop(); });
    _advanceNode = CreateUtilityNode([this] { AdvanceEnable(); }, [this] { AdvanceUpdate(); }, {});
}

engine::Transform* RobotTankUtilityAIComponent::Muzzle() const
{
    return armorWeapon && armorWeapon->fireEff ? armorWeapon->fireEff->GetTransform() : nullptr;
}

bool RobotTankUtilityAIComponent::NearPoint() const
{
    const Robot* robot = _robot.Get();
    const Tank* t = tank.Get();
    // Counts as near when route or tank is missing, so the scores then favour idling over driving.
    const engine::Vector3* point = robot ? robot->CurrentAdvancePos() : nullptr;
    // No route: nowhere to go.
    return !point || !t || VectorExtend::DistanceV3(t->GetTransform()->Position(), *point, 2);
}

void RobotTankUtilityAIComponent::ComponentOnUpdate()
{
    UtilityAIComponent::ComponentOnUpdate();
    Robot* robot = _robot.Get();
    if (!robot || !armorWeapon)
        return;
    // Searched after the decision, so a new target is first weighed in the next one.
    if (engine::Transform* muzzle = Muzzle())
        robot->SearchEnemy(muzzle, 70);
    // Clears physics velocity on every update of a driving seat, so that it does not add to the
    // agent's movement.
    if (Tank* t = tank.Get(); t && armorWeapon->canControl && t->tankRigidbody)
        t->tankRigidbody->SetVelocity(engine::Vector3::Zero());
}

void RobotTankUtilityAIComponent::ComputeScore()
{
    const Robot* robot = _robot.Get();
    if (!robot || !armorWeapon)
        return;
    // Idle and advance never score together. Firing outbids both, so a driver with a target at 60
    // leaves the advance at 50 and takes it up again once the target is gone.
    if (NearPoint() || !armorWeapon->canControl)
        _idleNode->score += 10;
    else
        _advanceNode->score += 50;
    if (robot->targetCharacter)
        _fireNode->score += 60;
}

void RobotTankUtilityAIComponent::FireEnable()
{
    if (Tank* t = tank.Get())
        t->PlayClip(t->defClip);
}

void RobotTankUtilityAIComponent::FireStop()
{
    if (armorWeapon && armorWeapon->onFireStop)
        CallCopy(armorWeapon->onFireStop, armorWeapon);
}

void RobotTankUtilityAIComponent::FireAction()
{
    Robot* robot = _robot.Get();
    const Character* target = robot ? robot->targetCharacter.Get() : nullptr;
    if (!target)
        return;
    const engine::Transform* body = target->transBody.Get();
    if (robot->robotTankRotaComponent)
        robot->robotTankRotaComponent->Rota(body ? body->Position() : target->GetTransform()->Position());
    Fire();
    Strategy();
}

void RobotTankUtilityAIComponent::Fire()
{
    const Robot* robot = _robot.Get();
    const Character* target = robot ? robot->targetCharacter.Get() : nullptr;
    const engine::Transform* muzzle = Muzzle();
    // Silent while a second or more remains: a draw of 3 waits for 2 and fires in the last 1. The
    // timer starts at 0, so the first action may fire.
    if (_fireTime >= 1 || !target || !muzzle || !armorWeapon)
        return;
    const engine::Transform* body = target->transBody.Get();
    const float angle = TransformExtend::Angle180(muzzle, body ? body->Position() : target->GetTransform()->Position());
    if (angle <= -10 || angle >= 10)
        return;
    // The start callback runs only when the weapon is not firing yet; `onFire` runs on every call
    // that gets this far.
    if (!armorWeapon->isFire && armorWeapon->onFireStart)
        CallCopy(armorWeapon->onFireStart, armorWeapon);
    if (armorWeapon->onFire)
        CallCopy(armorWeapon->onFire, armorWeapon);
}

void RobotTankUtilityAIComponent::Strategy()
{
    _fireTime -= engine::Time::DeltaTime();
    if (_fireTime > 0)
        return;
    _fireTime = engine::Random::Between(0.5f, 5.0f);
    // Sent before the weapon change below, so that it reaches the weapon that was firing.
    FireStop();
    Tank* t = tank.Get();
    Robot* robot = _robot.Get();
    // The cast of a null tank is null too, so `t` can be used freely after this test.
    if (!dynamic_cast<FT17*>(t) || !robot || !armorWeapon)
        return;
    // Alternates between the first two weapons: index 0 gives 1, and 1 gives 0. The size test
    // below leaves a tank with a single weapon as it is.
    const std::size_t next = static_cast<std::size_t>((armorWeapon->index + 1) % 2);
    if (next < t->armorWeapons.size())
        t->RobotChangeWeapon(robot, &t->armorWeapons[next]);
}

void RobotTankUtilityAIComponent::AdvanceEnable()
{
    Robot* robot = _robot.Get();
    if (const engine::Vector3* point = robot ? robot->CurrentAdvancePos() : nullptr)
        if (robot->robotTankMoveComponent)
            robot->robotTankMoveComponent->SetPath(*point);
}

void RobotTankUtilityAIComponent::AdvanceUpdate()
{
    Robot* robot = _robot.Get();
    RobotTankMoveComponent* move = robot ? robot->robotTankMoveComponent : nullptr;
    if (!move)
        return;
    move->Move();
    // `NearPoint` is also true without a route, so the point needs its own test.
    if (!NearPoint() || !robot->CurrentAdvancePos())
        return;
    // The index stops at the last point: with three points it goes from 1 to 2 and stays there,
    // since 3 < 3 fails. The test also makes the dereference below valid.
    if (static_cast<std::size_t>(robot->advancePosIndex + 1) < robot->advancePos.size())
    {
        robot->advancePosIndex += 1;
        move->SetPath(*robot->CurrentAdvancePos());
    }
}
