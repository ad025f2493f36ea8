#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "framework/world/ComponentBase.h"

/// Base of every actor's ground movement: the state the move components share and the two requests the joystick
/// and the AI make without knowing the concrete component.
class MoveComponent : public ComponentBase
{
    ENGINE_TYPE(MoveComponent, ComponentBase)
public:
    /// Vertical velocity carrier; only its y changes (gravity and jumps), units/s.
    engine::Vector3 groundVelocity;
    /// The ground probe point.
    engine::Ref<engine::Transform> groundCheck;
    /// Ground probe radius, scene units.
    float groundDistance = 0.3f;
    /// Jump apex height, scene units.
    float jumpHeight = 1;
    /// The actor stands on ground this frame.
    bool isGround = false;
    /// Vertical acceleration, units/s².
    float gravity = -30;
    /// Horizontal speed, units/s.
    float moveSpeed = 5;
    /// The actor is being moved this frame.
    bool isMove = false;
    /// The run toggle is on.
    bool isRun = false;

    /// This frame's movement request: in the actor's frame for the player (x sideways, z forward), a world target
    /// for the AI. Empty in the base.
    virtual void Move(engine::Vector3 dir) { (void)dir; }
    /// A jump request. Empty in the base.
    virtual void Jump() {}
};
