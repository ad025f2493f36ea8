#pragma once

#include "engine/core/Ref.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavPathSearcher.h"
#include "engine/physics/CharacterController.h"
#include "gameplay/actors/MoveComponent.h"

class Robot;

/// Drives a soldier's path agent. Its per-frame step does nothing: `isGround` and `groundVelocity` are never
/// updated for a soldier.
class RobotMoveComponent : public MoveComponent
{
    ENGINE_TYPE(RobotMoveComponent, MoveComponent)
public:
    engine::Ref<Robot> _robot;
    /// The agent's path searcher.
    engine::Ref<engine::NavPathSearcher> _seeker;
    engine::Ref<engine::NavAgent> _findAI;
    engine::Ref<engine::CharacterController> _characterController;

    /// Finds the soldier, the searcher, the agent, the controller and the child "GroundCheck".
    void ComponentOnAwake() override;
    /// A new destination and a path search at once.
    void Move(engine::Vector3 point) override;
    /// Only on the ground: the vertical speed of a jump of `jumpHeight`, and "Jump" requested.
    void Jump() override;
    engine::NavAgent* GetFindAI() const { return _findAI.Get(); }
    /// The same agent, asked whether a path is pending.
    engine::NavAgent* GetAstatAI() const { return _findAI.Get(); }

    /// Agent helpers that do nothing without an agent.
    void SetSpeed(float speed);
    void SetStopped(bool stopped);
    void SetMovesBody(bool moves);
    void SetTurnsBody(bool turns);
};
