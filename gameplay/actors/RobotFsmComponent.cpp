/*
 * Runs a soldier's body as six named states, each driving the path agent through the move
 * component and the animator through parameters and triggers. Awake builds the states and their
 * links, start enters "Idle", and from then on requests by key, such as those of the decision
 * component, choose the state. Move and Advance share the agent but take their goals from
 * different places: `targetPos` for one, the route and `advancePosIndex` for the other. Entering a
 * state has to set the agent's stop and body flags again, because the state before may have left
 * them otherwise.
 */
#include "gameplay/actors/RobotFsmComponent.h"

#include "framework/util/VectorExtend.h"
#include "gameplay/actors/Robot.h"
#include "gameplay/actors/RobotMoveComponent.h"
#include "gameplay/actors/RobotRotaComponent.h"
#include "gameplay/actors/RobotUtilityAIComponent.h"
#include "gameplay/combat/Gun.h"

void RobotFsmComponent::ComponentOnAwake()
{
    // Null when the entity is not a Robot; the handlers test it before touching the soldier.
    _robot = dynamic_cast<Robot*>(entity.Get());
    _idleState = CreateState("Idle", [this] { IdleEnable(); }, {}, {});
    _moveState = CreateState(
        "Move", [this] { MoveEnable(); }, [this] { MoveUpdate(); }, {});
    _jumpState = CreateState(
        "Jump", [this] { JumpEnable(); }, [this] { JumpUpdate(); }, {});
    _throwState = CreateState("Throw", [this] { ThrowEnable(); }, {}, {});
    _advanceState = CreateState(
        "Advance", [this] { AdvanceEnable(); }, [this] { AdvanceUpdate(); }, {});
    _dieState = CreateState("Die", [this] { DieEnable(); }, {}, {});
    // A link list names the states that may follow. The five living states each list the other
    // four and "Die", while `_dieState` gets no list, so a requested change cannot bring a dead
    // soldier back. A new state has to be added to every list it should be reachable from.
    _idleState->AddState({_moveState, _jumpState, _throwState, _advanceState, _dieState});
    _moveState->AddState({_idleState, _jumpState, _throwState, _advanceState, _dieState});
    _jumpState->AddState({_moveState, _idleState, _throwState, _advanceState, _dieState});
    _throwState->AddState({_moveState, _jumpState, _idleState, _advanceState, _dieState});
    _advanceState->AddState({_moveState, _jumpState, _throwState, _idleState, _dieState});
}

void RobotFsmComponent::ComponentOnStart()
{
    ForceChange(_idleState);
}

const std::string& RobotFsmComponent::Current() const
{
    // Static, so that the returned reference stays valid when there is no current state.
    static const std::string none;
    return _curState ? _curState->key : none;
}

void RobotFsmComponent::SetFloat(const char* name, float value) const
{
    if (Robot* robot = _robot.Get(); robot && robot->animator)
        robot->animator->SetFloat(name, value);
}

void RobotFsmComponent::SetBool(const char* name, bool value) const
{
    if (Robot* robot = _robot.Get(); robot && robot->animator)
        robot->animator->SetBool(name, value);
}

void RobotFsmComponent::IdleEnable()
{
    if (Robot* robot = _robot.Get(); robot && robot->moveComponent)
    {
        // The agent gives up the body as well as stopping; Move and Advance must undo both on
        // entry.
        robot->moveComponent->SetMovesBody(false);
        robot->moveComponent->SetStopped(true);
    }
    SetFloat("MoveBlend", 0);
}

void RobotFsmComponent::MoveEnable()
{
    if (Robot* robot = _robot.Get(); robot && robot->moveComponent)
    {
        robot->moveComponent->SetMovesBody(true);
        robot->moveComponent->SetStopped(false);
    }
}

void RobotFsmComponent::MoveUpdate()
{
    Robot* robot = _robot.Get();
    if (!robot)
        return;
    const engine::Vector3 at = robot->GetTransform()->Position();
    // The blend's sign tells which side the target is on: a direction value of 0 or less plays 1,
    // a positive one -1.
    SetFloat("MoveBlend", VectorExtend::Direction(at, robot->targetPos) <= 0 ? 1.0f : -1.0f);
    // Within one unit counts as arrived: the blend just set is overwritten with 0 and no new
    // search starts. Farther away, the search is repeated on each update, so a `targetPos` changed
    // on the way is followed without entering the state again.
    if (VectorExtend::DistanceV3(at, robot->targetPos, 1))
    {
        SetFloat("MoveBlend", 0);
        return;
    }
    if (robot->moveComponent)
        robot->moveComponent->Move(robot->targetPos);
}

void RobotFsmComponent::JumpEnable()
{
    if (Robot* robot = _robot.Get(); robot && robot->animator)
        robot->animator->RaiseTrigger("Jump");
    _jumpState->canChange = false;
}

void RobotFsmComponent::JumpUpdate()
{
    const Robot* robot = _robot.Get();
    const RobotMoveComponent* move = robot ? robot->moveComponent : nullptr;
    // The take-off speed is positive, so ground contact alone is no landing; the vertical speed
    // must be below zero too.
    if (!move || !move->isGround || move->groundVelocity.y >= 0)
        return;
    // Landed: free to leave, and back to standing by default.
    _jumpState->canChange = true;
    Request("Idle");
}

void RobotFsmComponent::ThrowEnable()
{
    if (Robot* robot = _robot.Get(); robot && robot->animator)
        robot->animator->RaiseTrigger("Throw");
}

void RobotFsmComponent::AdvanceEnable()
{
    Robot* robot = _robot.Get();
    if (!robot || !robot->moveComponent)
        return;
    RobotMoveComponent& move = *robot->moveComponent;
    move.SetStopped(false);
    move.SetMovesBody(true);
    move.SetTurnsBody(true);
    if (const engine::Vector3* point = robot->CurrentAdvancePos())
        move.Move(*point);
    // Started after the search above, whose result it waits for.
    robot->StartRoutine(AdvanceWait(robot));
}

engine::Routine RobotFsmComponent::AdvanceWait(engine::Ref<Robot> robot)
{
    // The wait comes before the test, so the stance changes 0.5 s after entry at the earliest; a
    // path still pending at 0.5 s and ready at 1.0 s changes it at 1.0 s.
    do
        co_await engine::Wait(0.5f);
    while (robot && robot->moveComponent && robot->moveComponent->GetAstatAI() &&
           robot->moveComponent->GetAstatAI()->PathPending());
    // The soldier may have gone during a wait, which also ends the loop.
    if (!robot)
        co_return;
    SetFloat("MoveBlend", 3);
    SetBool("Def", true);
    SetBool("Squat", false);
    SetBool("Prone", false);
}

void RobotFsmComponent::AdvanceUpdate()
{
    Robot* robot = _robot.Get();
    const engine::Vector3* point = robot ? robot->CurrentAdvancePos() : nullptr;
    if (!point || !VectorExtend::DistanceV3(robot->GetTransform()->Position(), *point, Robot::ArriveDistance))
        return;
    // Steps on first and then asks whether a point is there. On a route of three points, leaving
    // index 2 gives 3, no point is found, and the index is put back to 2, the last point.
    robot->advancePosIndex += 1;
    if (const engine::Vector3* next = robot->CurrentAdvancePos())
    {
        if (robot->moveComponent)
            robot->moveComponent->Move(*next);
        return;
    }
    robot->advancePosIndex = static_cast<int>(robot->advancePos.size()) - 1;
    Request("Idle");
}

void RobotFsmComponent::DieEnable()
{
    Robot* robot = _robot.Get();
    if (!robot)
        return;
    if (robot->animator)
        robot->animator->RaiseTrigger("Die");
    // Stops deciding, aiming and moving, so that nothing requests a state or turns the body after
    // death. Any of the three may be null.
    for (ComponentBase* c :
         {static_cast<ComponentBase*>(robot->utilityAIComponent), static_cast<ComponentBase*>(robot->rotaComponent),
          static_cast<ComponentBase*>(robot->moveComponent)})
        if (c)
            c->active = false;
    if (robot->ikAim)
        robot->ikAim->SetEnabled(false);
    if (robot->recoil)
        robot->recoil->SetEnabled(false);
    if (robot->ikFullBodyBiped)
        robot->ikFullBodyBiped->SetEnabled(false);
    // A direct call, so it still reaches the agent although the component was made inactive above.
    if (robot->moveComponent)
        robot->moveComponent->SetStopped(true);
    // The trigger may be held: a dead soldier's gun goes quiet.
    if (Gun* gun = robot->curWeapon.Get())
        gun->FireStop();
}
