#pragma once

#include "engine/core/TypeRegistry.h"

/// A start-up hook: World::InitializeData makes one instance of every registered concrete subclass, in registration
/// order, and calls its Initialize once. Subclasses declare themselves with ENGINE_TYPE(Class, WorldInitialize) and
/// are registered in the type registry by their subsystem's registration list.
class WorldInitialize
{
    ENGINE_ROOT_TYPE(WorldInitialize)
public:
    virtual ~WorldInitialize() = default;
    virtual void Initialize() = 0;
};
