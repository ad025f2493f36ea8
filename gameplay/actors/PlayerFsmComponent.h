#pragma once

#include "framework/components/FsmComponent.h"

class Player;

/// The player's body state: walking, running, jumping or falling, the bare-handed blow, the throw and death.
class PlayerFsmComponent : public FsmComponent
{
    ENGINE_TYPE(PlayerFsmComponent, FsmComponent)
public:
    Player* _player = nullptr;
    FsmState* _walkState = nullptr;
    FsmState* _runState = nullptr;
    FsmState* _attackState = nullptr;
    FsmState* _jumpState = nullptr;
    FsmState* _throwState = nullptr;
    FsmState* _dietate = nullptr;
    /// Seconds walked since vigour regeneration was last interrupted.
    float _vigorTime = 10;
    /// The player's height when the jump state was entered.
    float _jumpHight = 0;

    /// Finds the player, creates the six states and links them.
    void ComponentOnAwake() override;
    void ComponentOnStart() override;

    void JumpEnable();
    void JumpUpdate();
    void WalkEnable();
    void WalkUpdate();
    void RunEnable();
    void RunDisable();
    void AttackEnable();
    void AttackUpdate();
    void AttackDisable();
    void ThrowEnable();
    void DieEnable();
    /// The melee hit test: zombies on layer 14 in front of the body.
    void AttackZombie();
    /// The fall damage of a drop of `drop` units with the skill level `level` (0 when none).
    static int FallDamage(float drop, int level);
};
