#include "framework/RegisterGameTypes.h"

#include "engine/RegisterEngineTypes.h"
#include "engine/core/TypeRegistry.h"

void RegisterUiScreens()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    engine::RegisterEngineTypes();
    RegisterFrameworkTypes();
}
