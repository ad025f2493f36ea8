/*
 * Registers the math types and then the core object types with the type registry, once per process
 * however often it is called.
 */
#include "engine/RegisterEngineTypes.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Script.h"
#include "engine/core/Transform.h"

namespace engine
{
void RegisterCoreTypes()
{
    static bool done = false;
    if (done)
        return;
    // Set before registering, so a nested call returns at once.
    done = true;
    RegisterMathTypes();
    TypeRegistry::Register<Object>();
    TypeRegistry::Register<SceneObject>();
    TypeRegistry::Register<Component>();
    TypeRegistry::Register<Transform>();
    TypeRegistry::Register<Script>();
}
} // namespace engine
