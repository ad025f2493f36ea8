#pragma once

#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "framework/world/WorldEntity.h"

/// The marker shown for 2 seconds where the player sends the dog.
class Explore : public WorldEntity
{
    ENGINE_COMPONENT(Explore, WorldEntity)
public:
    /// Shows the marker at `pos` and hides it 2 seconds later (every call has its own routine).
    void Show(engine::Vector3 pos);

private:
    engine::Routine Hide();
};
