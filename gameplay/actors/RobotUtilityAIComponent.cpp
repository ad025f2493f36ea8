/*
 * Decides what a soldier on foot does and turns the choice into state requests, aiming and
 * gunfire. The scores weigh his route, target, ammunition and an item to use; the chosen node's
 * actions then work through the state machine, the move component and the turning component.
 * `_fireTime` sets how long a mix of movement and pose lasts in a fight. `_poseStrategy` holds the
 * current pose and is changed only in `SetStrategy`, which keeps it in step with speed and
 * animator.
 */
#include "gameplay/actors/RobotUtilityAIComponent.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "framework/util/TransformExtend.h"
#include "framework/util/VectorExtend.h"
#include "gameplay/actors/Robot.h"
#include "gameplay/actors/RobotFsmComponent.h"
#include "gameplay/actors/RobotMoveComponent.h"
#include "gameplay/actors/RobotRotaComponent.h"
#include "gameplay/combat/Gun.h"
#include "gameplay/combat/InteractionItem.h"

void RobotUtilityAIComponent::ComponentOnAwake()
{
    _robot = dynamic_cast<Robot*>(entity.Get());
    interval = 0.2f;
    _idleNode = CreateUtilityNode([this] { IdleEnable(); }, {}, {});
    _advanceNode = CreateUtilityNode([this] { AdvanceEnable(); }, [this] { AdvanceUpdate(); }, {});
    _interactionNode = CreateUtilityNode([this] { InteractionEnable(); }, [this] { InteractionAction(); }, {});
    _gunFireNode = CreateUtilityNode([this] { FireEnable(); }, [this] { GunFireAction(); }, {});
    _toolFireNode = CreateUtilityNode({}, [this] { ToolFireAction(); }, {});
    _fillingNode = CreateUtilityNode([this] { FillingEnable(); }, [this] { LookEnemy(); }, {});
}

void RobotUtilityAIComponent::ComponentOnUpdate()
{
    // The decision uses the target of an earlier search; the one found below counts from the next
    // decision.
    UtilityAIComponent::ComponentOnUpdate();
    if (Robot* robot = _robot.Get())
        robot->SearchEnemy(robot->transHead.Get(), 70);
}

void RobotUtilityAIComponent::ComputeScore()
{
    Robot* robot = _robot.Get();
    if (!robot)
        return;
    _idleNode->score += 10;
    // Scores only while the point is farther than the arrival distance, so a soldier at the end of
    // his route idles.
    if (const engine::Vector3* point = robot->CurrentAdvancePos())
        if (!VectorExtend::DistanceV3(robot->GetTransform()->Position(), *point, Robot::ArriveDistance))
            _advanceNode->score += 50;
    const Gun* gun = robot->curWeapon.Get();
    if (robot->targetCharacter && gun)
    {
        // Fire at 100 outbids interaction at 80, advance at 50 and idle at 10. With no rounds
        // left, filling gets 250 and wins over fire. Without a target neither scores, so an empty
        // gun is not filled then.
        _gunFireNode->score += 100;
        if (gun->gunItem && gun->gunItem->cartridgeBullet == 0)
            _fillingNode->score += 150 + 100;
    }
    if (InteractionItem* item = robot->targetInteractionItem.Get())
    {
        _interactionNode->score += 80;
        // An item that cannot be used takes its 80 back and ends at 0, below idle.
        if (!item->CanUse())
            _interactionNode->score -= 80;
    }
}

void RobotUtilityAIComponent::Request(const char* key) const
{
    if (Robot* robot = _robot.Get(); robot && robot->fsmComponent)
        robot->fsmComponent->Request(key);
}

float RobotUtilityAIComponent::AimWeight() const
{
    const Robot* robot = _robot.Get();
    const engine::AimSolver* aim = robot ? robot->ikAim.Get() : nullptr;
    return aim ? aim->PositionWeight() : 0;
}

void RobotUtilityAIComponent::SetAimWeight(float weight) const
{
    if (Robot* robot = _robot.Get(); robot && robot->ikAim)
        robot->ikAim->SetPositionWeight(weight);
}

void RobotUtilityAIComponent::IdleEnable()
{
    Request("Idle");
}

void RobotUtilityAIComponent::AdvanceEnable()
{
    // The weapon aim is released for the walk; `GunFireAction` builds it up again.
    SetAimWeight(0);
    if (Robot* robot = _robot.Get(); robot && robot->moveComponent)
        robot->moveComponent->SetSpeed(5);
    Request("Advance");
}

void RobotUtilityAIComponent::AdvanceUpdate()
{
    // Repeated on each action, so a request refused on entry, such as during a locked jump, gets
    // through later.
    Request("Advance");
    Robot* robot = _robot.Get();
    const engine::Transform* body = robot ? robot->transBody.Get() : nullptr;
    // Ten units ahead of the body: the look stays level while the soldier walks his route.
    if (body && robot->rotaComponent)
        robot->rotaComponent->Look(body->Position() + body->Forward() * 10);
}

void RobotUtilityAIComponent::InteractionEnable()
{
    Robot* robot = _robot.Get();
    InteractionItem* item = robot ? robot->targetInteractionItem.Get() : nullptr;
    if (!item)
        return;
    // Set before "Move" is requested, because that state reads `targetPos` as its goal.
    robot->targetPos = item->GetTransform()->Position();
    if (robot->moveComponent)
        robot->moveComponent->SetTurnsBody(true);
    Request("Move");
}

void RobotUtilityAIComponent::InteractionAction()
{
    Robot* robot = _robot.Get();
    InteractionItem* item = robot ? robot->targetInteractionItem.Get() : nullptr;
    // Checked again here, as the item may have become unusable since the decision. The reach of 3
    // is wider than the one unit at which "Move" arrives, so the item is used on the way in.
    if (item && item->CanUse() &&
        VectorExtend::DistanceV3(robot->GetTransform()->Position(), item->GetTransform()->Position(), 3))
        item->RobotUse(robot);
}

void RobotUtilityAIComponent::FireEnable()
{
    // While firing, the turning component rotates the body toward the enemy, and an agent turning
    // it along the path would work against that. Advancing and interacting switch it back on.
    if (Robot* robot = _robot.Get(); robot && robot->moveComponent)
        robot->moveComponent->SetTurnsBody(false);
}

void RobotUtilityAIComponent::GunFireAction()
{
    const float w = AimWeight();
    // Closes a twentieth of the gap to 1 each time: 0 becomes 0.05, then 0.0975. The aim blends in
    // without a jump and never passes 1.
    SetAimWeight(w + (1 - w) * 0.05f);
    Robot* robot = _robot.Get();
    if (!robot || !robot->targetCharacter)
        return;
    // Turning comes first, so the angle test in `GunFire` sees the new pose.
    LookEnemy();
    GunFire();
    GunStrategy();
}

bool RobotUtilityAIComponent::OnTarget() const
{
    const Robot* robot = _robot.Get();
    const Gun* gun = robot ? robot->curWeapon.Get() : nullptr;
    const Character* target = robot ? robot->targetCharacter.Get() : nullptr;
    if (!gun || !target)
        return false;
    const engine::Transform* head = target->transHead.Get();
    const engine::Vector3 at = head ? head->Position() : target->GetTransform()->Position();
    const float angle = TransformExtend::Angle180(gun->GetTransform(), at);
    // Measured from the gun, not from the look pivot, so no shot is fired until the gun itself has
    // come round; exactly 10 either way is a miss.
    return angle > -10 && angle < 10;
}

void RobotUtilityAIComponent::GunFire()
{
    Robot* robot = _robot.Get();
    Gun* gun = robot ? robot->curWeapon.Get() : nullptr;
    if (!gun || !OnTarget())
        return;
    if (!gun->isFire)
        gun->FireStart();
    gun->Fire();
}

void RobotUtilityAIComponent::GunStrategy()
{
    _fireTime -= engine::Time::DeltaTime();
    if (_fireTime > 0)
        return;
    // The chosen movement and pose hold for 1 to 3 seconds of counted time before the next draw.
    _fireTime = engine::Random::Between(1.0f, 3.0f);
    const int move = engine::Random::Between(0, 2);
    SetStrategy(move, engine::Random::Between(1, 3));
}

void RobotUtilityAIComponent::ToolFireAction()
{
    Robot* robot = _robot.Get();
    const Character* target = robot ? robot->targetCharacter.Get() : nullptr;
    if (target && VectorExtend::DistanceV3(robot->GetTransform()->Position(), target->GetTransform()->Position(), 1))
        GunFire();
}

void RobotUtilityAIComponent::FillingEnable()
{
    Robot* robot = _robot.Get();
    if (Gun* gun = robot ? robot->curWeapon.Get() : nullptr)
        gun->Filling();
    // Passing the present pose makes `SetStrategy` return before its pose part: the soldier walks
    // to a random spot while filling, or stays put if prone.
    SetStrategy(1, _poseStrategy);
}

void RobotUtilityAIComponent::LookEnemy()
{
    Robot* robot = _robot.Get();
    const Character* target = robot ? robot->targetCharacter.Get() : nullptr;
    if (!target || !robot->rotaComponent)
        return;
    const engine::Transform* head = target->transHead.Get();
    robot->rotaComponent->Rota(head ? head->Position() : target->GetTransform()->Position());
}

void RobotUtilityAIComponent::SetStrategy(int moveStrategy, int poseStrategy)
{
    Robot* robot = _robot.Get();
    if (!robot)
        return;
    _moveStrategy = moveStrategy;
    const engine::Vector3 at = robot->GetTransform()->Position();
    // Reads the pose from before this call: only move strategy 1 walks, and a soldier still lying
    // does not.
    if (moveStrategy != 1 || _poseStrategy == 2)
    {
        robot->targetPos = at;
        Request("Idle");
    }
    else
    {
        // A random spot around him at his own height: a draw of (0.5, -0.3) gives an offset of (5,
        // 0, -3).
        const engine::Vector2 u = engine::Random::PointInCircle();
        robot->targetPos = at + engine::Vector3{10 * u.x, 0, 10 * u.y};
        Request("Move");
    }
    // An unchanged pose needs no new speed or animation, and the aim weight is left alone.
    if (poseStrategy == _poseStrategy)
        return;
    engine::Animator* a = robot->animator.Get();
    RobotMoveComponent* move = robot->moveComponent;
    // Taken before `_poseStrategy` is overwritten at the end.
    const bool wasLying = _poseStrategy == 2;
    // Pose 2 (prone) moves at 1, pose 1 (squat) at 3, any other at 5.
    const float speed = poseStrategy == 2 ? 1.0f : poseStrategy == 1 ? 3.0f : 5.0f;
    if (move)
        move->SetSpeed(speed);
    if (a)
    {
        // Exactly one of the three flags is true for any pose value.
        a->SetBool("Def", poseStrategy != 2 && poseStrategy != 1);
        a->SetBool("Squat", poseStrategy == 1);
        a->SetBool("Prone", poseStrategy == 2);
    }
    if (poseStrategy == 2)
    {
        // Lying down and getting up both drop the aim, which then builds up again in the new pose.
        // The "Idle" request also overrides a "Move" made above in the same call.
        SetAimWeight(0);
        Request("Idle");
    }
    else if (wasLying)
        SetAimWeight(0);
    _poseStrategy = poseStrategy;
}
