/*
 * Overrides registration so that a manager joins the world's manager list, with a membership test
 * that keeps repeated calls from adding it twice.
 */
#include "framework/world/ManagerBase.h"

#include "framework/world/World.h"

void ManagerBase::EntityOnInitialize()
{
    World& world = World::Current();
    if (!World::Contains(world.managerEntities, this))
        world.managerEntities.emplace_back(this);
}
