/*
 * Registers the engine's and framework's types before this module's screen; `done` makes repeated
 * calls return at once.
 */
#include "framework/RegisterGameTypes.h"

#include "engine/RegisterEngineTypes.h"
#include "engine/core/TypeRegistry.h"
#include "ui/popups/UIError.h"

void RegisterUiScreens()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    engine::RegisterEngineTypes();
    RegisterFrameworkTypes();
    using engine::TypeRegistry;
    TypeRegistry::Register<UIError>();
}
