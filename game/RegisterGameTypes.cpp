#include "game/RegisterGameTypes.h"

#include "engine/RegisterEngineTypes.h"
#include "framework/RegisterFrameworkTypes.h"
#include "gameplay/RegisterGameplayTypes.h"
#include "services/RegisterServicesTypes.h"
#include "ui/RegisterUiScreens.h"

void RegisterGameTypes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    engine::RegisterEngineTypes();
    RegisterFrameworkTypes();
    RegisterGameplayTypes();
    RegisterUiScreens();
    RegisterServicesTypes();
}
