/*
 * Lets a soldier at an emplaced gun choose between idling and firing by score. While firing, each
 * action turns the gun, tries a shot and then advances the burst timer `_fireTime`, which both
 * holds back the shots and ends the burst.
 */
#include "gameplay/actors/RobotPointWeaponUtilityAIComponent.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "framework/util/TransformExtend.h"
#include "gameplay/actors/Robot.h"
#include "gameplay/actors/RobotPointWeaponRotaComponent.h"
#include "gameplay/combat/PointWeapon.h"

void RobotPointWeaponUtilityAIComponent::ComponentOnAwake()
{
    _robot = dynamic_cast<Robot*>(entity.Get());
    interval = 0.2f;
    _idleNode = CreateUtilityNode({}, {}, {});
    _fireNode = CreateUtilityNode({}, [this] { FireAction(); }, {});
}

void RobotPointWeaponUtilityAIComponent::ComponentOnUpdate()
{
    // The decision comes before the search, so a target found here counts from the next decision.
    UtilityAIComponent::ComponentOnUpdate();
    Robot* robot = _robot.Get();
    PointWeapon* gun = pointWeapon.Get();
    if (robot && gun && gun->fireEff)
        robot->SearchEnemy(gun->fireEff->GetTransform(), 70);
}

void RobotPointWeaponUtilityAIComponent::ComputeScore()
{
    _idleNode->score += 10;
    if (const Robot* robot = _robot.Get(); robot && robot->targetCharacter)
        _fireNode->score += 20;
}

void RobotPointWeaponUtilityAIComponent::FireAction()
{
    Robot* robot = _robot.Get();
    const Character* target = robot ? robot->targetCharacter.Get() : nullptr;
    if (!target)
        return;
    const engine::Transform* body = target->transBody.Get();
    // The gun turns toward the body point, while the angle test in `Fire` uses the head; each
    // falls back to the target's own position.
    if (robot->robotPointWeaponRotaComponent)
        robot->robotPointWeaponRotaComponent->Rota(body ? body->Position() : target->GetTransform()->Position());
    Fire();
    Strategy();
}

void RobotPointWeaponUtilityAIComponent::Fire()
{
    const Robot* robot = _robot.Get();
    const Character* target = robot ? robot->targetCharacter.Get() : nullptr;
    PointWeapon* gun = pointWeapon.Get();
    // A drawn time of 3 stays silent until the timer falls below 1; a draw of 0.7 may fire at
    // once.
    if (_fireTime >= 1 || !target || !gun || !gun->fireEff)
        return;
    const engine::Transform* head = target->transHead.Get();
    const float angle = TransformExtend::Angle180(gun->fireEff->GetTransform(),
                                                  head ? head->Position() : target->GetTransform()->Position());
    // Both bounds are excluded: 9.9 fires, 10 does not.
    if (angle <= -10 || angle >= 10)
        return;
    if (!gun->isFire)
        gun->FireStart();
    gun->Fire();
}

void RobotPointWeaponUtilityAIComponent::Strategy()
{
    // Counts down only in actions that have a target, since `FireAction` returns earlier without
    // one.
    _fireTime -= engine::Time::DeltaTime();
    if (_fireTime > 0)
        return;
    _fireTime = engine::Random::Between(0.5f, 5.0f);
    if (PointWeapon* gun = pointWeapon.Get())
        gun->FireStop();
}
