#pragma once

#include "engine/core/Routine.h"
#include "framework/world/SingletonManager.h"

/// Runs timed routines on its own object (kept across scene changes), so that a routine started by a projectile or
/// a weapon keeps running after its starter has been deactivated, returned to a pool or destroyed. Every routine
/// still running is stopped when a scene has been unloaded.
class CoroutineManager : public SingletonManager<CoroutineManager>
{
    ENGINE_COMPONENT(CoroutineManager, ManagerBase)
public:
    /// Starts `enumerator` on the manager's object: it runs at once up to its first wait.
    engine::RoutineHandle Coroutine(engine::Routine enumerator);
    /// Stops every routine running on the manager.
    void Release() override;
};
