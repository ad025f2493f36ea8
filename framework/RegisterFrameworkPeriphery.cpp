#include "framework/RegisterFrameworkPeriphery.h"

#include "engine/core/TypeRegistry.h"
#include "framework/RegisterGameTypes.h"
#include "framework/managers/EventManager.h"

void RegisterFrameworkPeriphery()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterFrameworkTypes();
    using engine::TypeRegistry;
    TypeRegistry::Register<EventManager>();
}
