/*
 * Runs the registration lists of the engine, framework, gameplay, screens and services in that
 * order, at most once per process.
 */
#include "framework/RegisterGameTypes.h"

#include "engine/RegisterEngineTypes.h"
#include "framework/RegisterFrameworkPeriphery.h"
#include "gameplay/RegisterGameplayTypes.h"
#include "services/RegisterServicesTypes.h"

void RegisterGameTypes()
{
    static bool done = false;
    if (done)
        return;
    // Set before the lists run, so a call made from inside one of them returns at once.
    done = true;
    engine::RegisterEngineTypes();
    RegisterFrameworkTypes();
    RegisterFrameworkPeriphery();
    RegisterGameplayTypes();
    RegisterUiScreens();
    RegisterServicesTypes();
}
