/*
 * Steers a tank for the soldier driving it, through the path agent and searcher on the tank
 * itself. `SetTank` must come first; without a tank, or with a destroyed one, the driving calls do
 * nothing.
 */
#include "gameplay/actors/RobotTankMoveComponent.h"

#include "engine/core/SceneObject.h"
#include "gameplay/actors/Robot.h"
#include "gameplay/combat/Tank.h"

void RobotTankMoveComponent::ComponentOnAwake()
{
    _robot = dynamic_cast<Robot*>(entity.Get());
}

void RobotTankMoveComponent::SetTank(Tank* tank)
{
    _tank = tank;
    // Looked up again for each tank, so a cleared tank also drops its searcher and agent.
    _seeker = tank ? tank->GetSceneObject()->GetComponent<engine::NavPathSearcher>() : nullptr;
    _findAI = tank ? tank->GetSceneObject()->GetComponent<engine::NavAgent>() : nullptr;
}

void RobotTankMoveComponent::SetPath(engine::Vector3 target)
{
    Tank* tank = _tank.Get();
    // A wreck stays where it stands.
    if (!tank || tank->IsDestroyed())
        return;
    if (engine::NavAgent* agent = _findAI.Get())
        agent->SetDestination(target);
    if (engine::NavPathSearcher* seeker = _seeker.Get())
        seeker->SearchPath(target);
}

void RobotTankMoveComponent::Move()
{
    Tank* tank = _tank.Get();
    if (!tank || tank->IsDestroyed())
        return;
    // Changes no position: the agent moves the tank, and this supplies sound and track motion.
    tank->PlayClip(tank->moveClip);
    tank->UpdataLeftCateroillar(1);
    tank->UpdataRightCateroillar(1);
}
