#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "framework/components/FsmComponent.h"

#include <string>

class Robot;

/// A soldier's states: "Idle", "Move" (to `targetPos`), "Jump", "Throw", "Advance" (along the route) and "Die",
/// which nothing leaves but a forced change.
class RobotFsmComponent : public FsmComponent
{
    ENGINE_TYPE(RobotFsmComponent, FsmComponent)
public:
    engine::Ref<Robot> _robot;
    FsmState* _idleState = nullptr;
    FsmState* _moveState = nullptr;
    FsmState* _jumpState = nullptr;
    FsmState* _throwState = nullptr;
    FsmState* _advanceState = nullptr;
    FsmState* _dieState = nullptr;

    /// The six states and their links, in priority order.
    void ComponentOnAwake() override;
    /// Forces "Idle".
    void ComponentOnStart() override;
    /// The key of the current state, or empty.
    const std::string& Current() const;

    void IdleEnable();
    void MoveEnable();
    void MoveUpdate();
    void JumpEnable();
    void JumpUpdate();
    void ThrowEnable();
    void AdvanceEnable();
    void AdvanceUpdate();
    void DieEnable();

private:
    /// Every 0.5 s until the agent's path is no longer pending, then the advancing stance.
    engine::Routine AdvanceWait(engine::Ref<Robot> robot);
    void SetFloat(const char* name, float value) const;
    void SetBool(const char* name, bool value) const;
};
