/*
 * Moves the player's body and keeps the values that depend on movement: animation blend, noise and
 * running vigour. Move takes the input and stores a world direction, which ComponentOnUpdate
 * combines with the vertical velocity into one controller step per frame. Jump only sets that
 * velocity and requests the state.
 */
#include "gameplay/actors/PlayerMoveComponent.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "framework/components/FsmComponent.h"
#include "gameplay/actors/Player.h"
#include "gameplay/actors/PlayerFsmComponent.h"
#include "gameplay/actors/PlayerRotaComponent.h"
#include "gameplay/combat/Gun.h"
#include "ui/hud/UIHP.h"

#include <cmath>

namespace
{
void Request(Player* player, const char* key)
{
    if (player && player->fsmComponent)
        if (FsmState* state = player->fsmComponent->GetState(key))
            state->active = true;
}
} // namespace

void PlayerMoveComponent::ComponentOnAwake()
{
    _player = dynamic_cast<Player*>(entity.Get());
    if (_player)
        if (engine::Transform* probe = _player->GetTransform()->Find("GroundCheck"))
            groundCheck = probe;
}

void PlayerMoveComponent::Move(engine::Vector3 dir)
{
    if (!_player)
        return;
    const float dt = engine::Time::DeltaTime();
    engine::Transform* body = _player->GetTransform();
    // Input is relative to the body, and its y is ignored. Normalising keeps a diagonal from being
    // faster than a straight line.
    _moveDir = (body->Right() * dir.x + body->Forward() * dir.z).Normalized();
    float e = 0;
    if (dir.z > 0)
    {
        const Gun* gun = _player->curWeapon.Get();
        const bool aiming = _player->playerRotaComponent && _player->playerRotaComponent->isAim;
        // The running pose needs a gun that is neither aimed nor firing; otherwise forward
        // movement blends to 1, even with the run toggle on.
        if (!aiming && isRun && gun && !gun->isFire)
        {
            e = 2;
            if (_player->rotaComponent)
                _player->rotaComponent->weightIK = 0;
        }
        else
            e = 1;
    }
    else if (dir.z < 0 || dir.x != 0)
        e = -1;
    _blend = engine::Scalar::StepToward(_blend, e, 10 * dt);
    if (_player->animator)
        _player->animator->SetFloat("Move", _blend);
    if (UIHP* status = UIHP::Instance())
        status->SetMoise(_player->noise - 1, 1);
    // Each level lowers noise by 5%: at level 4 the targets are 0.8 standing, 0.88 walking and
    // 1.04 running.
    const float g = 1 - 0.05f * static_cast<float>(_player->skillData->qianXingZheLv);
    float target = 1.1f * g;
    if (dir.x == 0 && dir.y == 0 && dir.z == 0)
        target = g;
    else if (isRun)
    {
        target = 1.3f * g;
        _player->SetVigor(-(dt * (1 - 0.05f * static_cast<float>(_player->skillData->zhenNanRenLv))));
    }
    _player->noise = engine::Scalar::StepToward(_player->noise, target, dt);
}

void PlayerMoveComponent::Jump()
{
    if (!isGround)
        return;
    // Take-off speed that just reaches jumpHeight; gravity must be negative. A height of 2 with
    // gravity -9 gives 6.
    groundVelocity.y = std::sqrt(jumpHeight * -2 * gravity);
    Request(_player, "Jump");
}

void PlayerMoveComponent::ComponentOnUpdate()
{
    if (!_player || !_player->characterController)
        return;
    const float dt = engine::Time::DeltaTime();
    engine::CharacterController* controller = _player->characterController.Get();
    isGround = controller->IsGrounded();
    if (!isGround)
    {
        _notGroundTime += dt;
        // The delay keeps small steps from counting as falls.
        if (_notGroundTime > 0.1f)
            Request(_player, "Jump");
    }
    if (isGround && groundVelocity.y < 0)
    {
        // A small downward speed holds the body to the ground and stops gravity from building up
        // while standing. An upward speed is left alone, so a new jump survives.
        groundVelocity.y = -2;
        _notGroundTime = 0;
    }
    isMove = _moveDir.LengthSquared() >= 1e-10f;
    groundVelocity.y += gravity * dt;
    controller->Move((_moveDir * moveSpeed + groundVelocity) * dt);
}
