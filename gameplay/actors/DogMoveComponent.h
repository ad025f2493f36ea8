#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavPathSearcher.h"
#include "framework/world/ComponentBase.h"

class Dog;

/// Steers the dog's path agent; without an agent or its searcher nothing moves.
class DogMoveComponent : public ComponentBase
{
    ENGINE_TYPE(DogMoveComponent, ComponentBase)
public:
    engine::Ref<Dog> _dog;
    engine::Ref<engine::NavAgent> _findAI;
    /// Builds the paths handed to the agent.
    engine::Ref<engine::NavPathSearcher> _seeker;
    /// Units/s.
    float walkSpeed = 1.5f;
    float runSpeed = 5;

    void ComponentOnAwake() override;
    /// A path from the dog's position to `point`, handed to the agent with `point` as its destination.
    void Move(engine::Vector3 point);
    engine::NavAgent* GetFindAI() const { return _findAI.Get(); }
    /// The same agent, asked whether a path is pending.
    engine::NavAgent* GetAstatAI() const { return _findAI.Get(); }

    /// Agent helpers that do nothing without an agent.
    void SetSpeed(float speed);
    void SetStopped(bool stopped);
    void SetTurnsBody(bool turns);
};
