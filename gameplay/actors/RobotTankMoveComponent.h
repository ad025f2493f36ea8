#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavPathSearcher.h"
#include "framework/world/ComponentBase.h"

class Robot;
class Tank;

/// A soldier's drive of a tank: the tank's own path agent follows the soldier's route; the tracks run meanwhile.
class RobotTankMoveComponent : public ComponentBase
{
    ENGINE_TYPE(RobotTankMoveComponent, ComponentBase)
public:
    engine::Ref<Robot> _robot;
    engine::Ref<Tank> _tank;
    engine::Ref<engine::NavPathSearcher> _seeker;
    engine::Ref<engine::NavAgent> _findAI;

    void ComponentOnAwake() override;
    /// Stores the tank (none clears it) and finds its seeker and agent.
    void SetTank(Tank* tank);
    /// The agent heads for `target`, searching its path at once.
    void SetPath(engine::Vector3 target);
    /// The engine's driving sound and both tracks forward.
    void Move();
    engine::NavAgent* GetFindAI() const { return _findAI.Get(); }
};
