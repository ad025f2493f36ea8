/*
 * Moves its object to a point, activates it and starts a routine that deactivates it 2 seconds
 * later.
 */
#include "gameplay/world/Explore.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

void Explore::Show(engine::Vector3 pos)
{
    GetTransform()->SetPosition(pos);
    GetSceneObject()->SetActive(true);
    StartRoutine(Hide());
}

engine::Routine Explore::Hide()
{
    co_await engine::Wait(2);
    GetSceneObject()->SetActive(false);
}
