/*
 * Looks up the dog's agent and path searcher once at awake and forwards movement requests to them;
 * a request made while the handle it needs is empty is dropped, not queued.
 */
#include "gameplay/actors/DogMoveComponent.h"

#include "engine/core/SceneObject.h"
#include "gameplay/actors/Dog.h"

void DogMoveComponent::ComponentOnAwake()
{
    // The cast leaves `_dog` empty when the owning entity is not a Dog.
    _dog = dynamic_cast<Dog*>(entity.Get());
    if (WorldEntity* owner = entity.Get())
    {
        _findAI = owner->GetSceneObject()->GetComponent<engine::NavAgent>();
        _seeker = owner->GetSceneObject()->GetComponent<engine::NavPathSearcher>();
    }
}

void DogMoveComponent::Move(engine::Vector3 point)
{
    if (engine::NavPathSearcher* seeker = _seeker.Get())
        seeker->SearchPath(point);
}

void DogMoveComponent::SetSpeed(float speed)
{
    if (engine::NavAgent* agent = _findAI.Get())
        agent->SetSpeed(speed);
}

void DogMoveComponent::SetStopped(bool stopped)
{
    if (engine::NavAgent* agent = _findAI.Get())
        agent->SetStopped(stopped);
}

void DogMoveComponent::SetTurnsBody(bool turns)
{
    if (engine::NavAgent* agent = _findAI.Get())
        agent->SetTurnsBody(turns);
}
