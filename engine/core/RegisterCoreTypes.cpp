/*
 * Registers the math types and then the object, component and script classes with the type
 * registry, inside a RunOnce guard, so that repeated calls add nothing twice.
 */
#include "engine/RegisterEngineTypes.h"
#include "engine/core/Component.h"
#include "engine/core/RunOnce.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Script.h"
#include "engine/core/Transform.h"

namespace engine
{
void RegisterCoreTypes()
{
    RunOnce(
        []
        {
            RegisterMathTypes();
            TypeRegistry::Register<Object>();
            TypeRegistry::Register<SceneObject>();
            TypeRegistry::Register<Component>();
            TypeRegistry::Register<Transform>();
            TypeRegistry::Register<Script>();
        });
}
} // namespace engine
