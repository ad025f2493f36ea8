/*
 * Passes movement orders to the path agent found once at awake; without an agent each order does
 * nothing.
 */
#include "gameplay/actors/ZombieMoveComponent.h"

#include "engine/core/SceneObject.h"
#include "gameplay/actors/Zombie.h"

void ZombieMoveComponent::ComponentOnAwake()
{
    _zombie = dynamic_cast<Zombie*>(entity.Get());
    if (WorldEntity* owner = entity.Get())
        _findAI = owner->GetSceneObject()->GetComponent<engine::NavAgent>();
}

void ZombieMoveComponent::Move(engine::Vector3 point)
{
    engine::NavAgent* agent = _findAI.Get();
    if (!agent)
        return;
    // When no path to the point is found, SetPath is skipped, so the agent keeps whatever course
    // it was given before.
    if (agent->PathTo(point, m_path))
        agent->SetPath(m_path, point);
}

void ZombieMoveComponent::SetSpeed(float speed)
{
    if (engine::NavAgent* agent = _findAI.Get())
        agent->SetSpeed(speed);
}

void ZombieMoveComponent::Stop()
{
    if (engine::NavAgent* agent = _findAI.Get())
        agent->SetStopped(true);
}

void ZombieMoveComponent::Release()
{
    if (engine::NavAgent* agent = _findAI.Get())
        agent->SetStopped(false);
}
