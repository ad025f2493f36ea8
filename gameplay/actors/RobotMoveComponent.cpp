/*
 * Passes movement orders to the path searcher and agent found on the soldier's scene object at
 * awake. The state machine and decision component call it to search paths and set speed, stopping
 * and body control, and a jump goes back to the state machine as a request.
 */
#include "gameplay/actors/RobotMoveComponent.h"

#include "engine/core/SceneObject.h"
#include "gameplay/actors/Robot.h"
#include "gameplay/actors/RobotFsmComponent.h"

#include <cmath>

void RobotMoveComponent::ComponentOnAwake()
{
    Robot* robot = dynamic_cast<Robot*>(entity.Get());
    _robot = robot;
    if (!robot)
        return;
    engine::SceneObject* object = robot->GetSceneObject();
    _seeker = object->GetComponent<engine::NavPathSearcher>();
    _findAI = object->GetComponent<engine::NavAgent>();
    _characterController = object->GetComponent<engine::CharacterController>();
    // Without such a child, `groundCheck` keeps the value it had.
    if (engine::Transform* check = robot->GetTransform()->Find("GroundCheck"))
        groundCheck = check;
}

void RobotMoveComponent::Move(engine::Vector3 point)
{
    if (engine::NavPathSearcher* seeker = _seeker.Get())
        seeker->SearchPath(point);
}

void RobotMoveComponent::Jump()
{
    if (!isGround)
        return;
    // Take-off speed from v² = -2·h·g, so gravity must be negative: height 2 and gravity -9 give
    // the root of 36, which is 6.
    groundVelocity.y = std::sqrt(-2 * jumpHeight * gravity);
    if (Robot* robot = _robot.Get(); robot && robot->fsmComponent)
        robot->fsmComponent->Request("Jump");
}

void RobotMoveComponent::SetSpeed(float speed)
{
    if (engine::NavAgent* agent = _findAI.Get())
        agent->SetSpeed(speed);
}

void RobotMoveComponent::SetStopped(bool stopped)
{
    if (engine::NavAgent* agent = _findAI.Get())
        agent->SetStopped(stopped);
}

void RobotMoveComponent::SetMovesBody(bool moves)
{
    if (engine::NavAgent* agent = _findAI.Get())
        agent->SetMovesBody(moves);
}

void RobotMoveComponent::SetTurnsBody(bool turns)
{
    if (engine::NavAgent* agent = _findAI.Get())
        agent->SetTurnsBody(turns);
}
