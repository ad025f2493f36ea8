#pragma once

#include "framework/world/ComponentBase.h"

/// The player's interaction step with the map's usable objects. It takes its place last in the player's component
/// order; finding and using interactables comes with the interactables themselves.
class PlayerInteractionComponent : public ComponentBase
{
    ENGINE_TYPE(PlayerInteractionComponent, ComponentBase)
};
