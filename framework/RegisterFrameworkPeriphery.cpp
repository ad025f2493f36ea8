/*
 * Adds the managers, buff component and tree view to the type registry once, after making sure
 * RegisterFrameworkTypes has run.
 */
#include "framework/RegisterFrameworkPeriphery.h"

#include "engine/core/TypeRegistry.h"
#include "framework/RegisterGameTypes.h"
#include "framework/components/BuffComponent.h"
#include "framework/managers/EventManager.h"
#include "framework/managers/TaskManager.h"
#include "framework/managers/TimerManager.h"
#include "framework/managers/TweenManager.h"
#include "framework/util/MonoUITree.h"

void RegisterFrameworkPeriphery()
{
    static bool done = false;
    if (done)
        return;
    // Set before the work, so a call that comes back here during registration returns at once.
    done = true;
    // Costs only a flag check when RegisterGameTypes has already called it.
    RegisterFrameworkTypes();
    using engine::TypeRegistry;
    TypeRegistry::Register<EventManager>();
    TypeRegistry::Register<TaskManager>();
    TypeRegistry::Register<TimerManager>();
    TypeRegistry::Register<TweenManager>();
    TypeRegistry::Register<BuffComponent>();
    TypeRegistry::Register<MonoUITree>();
}
