#include "framework/RegisterGameTypes.h"

#include "engine/RegisterEngineTypes.h"

void RegisterGameTypes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    engine::RegisterEngineTypes();
    RegisterFrameworkTypes();
    RegisterUiScreens();
}
