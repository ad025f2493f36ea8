#pragma once

#include "engine/math/Vector3.h"
#include "gameplay/actors/MoveComponent.h"

class Player;

/// The player's ground movement: the joystick's request as motion of the character controller, the animator's
/// movement blend, the noise zombies hear, the sprint's vigour cost, gravity, jumps and the off-the-ground signal.
class PlayerMoveComponent : public MoveComponent
{
    ENGINE_TYPE(PlayerMoveComponent, MoveComponent)
public:
    Player* _player = nullptr;
    /// World direction of the last Move, length 1 or zero.
    engine::Vector3 _moveDir;
    /// The animator float "Move".
    float _blend = 0;
    /// Seconds without ground contact.
    float _notGroundTime = 0;

    /// Finds the player and the child "GroundCheck".
    void ComponentOnAwake() override;
    /// Gravity, grounding, the off-the-ground signal and the controller's move.
    void ComponentOnUpdate() override;
    /// `dir` = (knob x, 0, knob y) in the joystick's units, or zero when released.
    void Move(engine::Vector3 dir) override;
    /// Jumps only when grounded.
    void Jump() override;
};
