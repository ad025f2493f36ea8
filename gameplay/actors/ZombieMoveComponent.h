#pragma once

#include "engine/core/Ref.h"
#include "engine/navigation/NavAgent.h"
#include "gameplay/actors/MoveComponent.h"

class Zombie;

/// Steers a zombie's path agent. `moveSpeed` is the type's running speed.
class ZombieMoveComponent : public MoveComponent
{
    ENGINE_TYPE(ZombieMoveComponent, MoveComponent)
public:
    engine::Ref<Zombie> _zombie;
    /// The path agent on the zombie's object (none without one: then nothing moves).
    engine::Ref<engine::NavAgent> _findAI;

    void ComponentOnAwake() override;
    /// A path from the zombie's position to `point`, handed to the agent with `point` as destination.
    void Move(engine::Vector3 point) override;
    engine::NavAgent* GetFindAI() const { return _findAI.Get(); }
    /// The same agent, asked whether a path is pending.
    engine::NavAgent* GetAstatAI() const { return _findAI.Get(); }

    /// Agent helpers that do nothing without an agent.
    void SetSpeed(float speed);
    void Stop();
    void Release();

private:
    engine::NavPath m_path;
};
