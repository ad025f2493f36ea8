#pragma once

#include "gameplay/combat/InteractionItem.h"

/// A pick-up lying in the world (houses scatter them). Taking one comes with the inventory's interactables.
class WorldItem : public InteractionItem
{
    ENGINE_COMPONENT(WorldItem, InteractionItem)
};
