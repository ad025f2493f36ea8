/*
 * Runs the engine, framework, gameplay, screen and services registration lists in that order under
 * one RunOnce, so lower layers are known before the classes built on them.
 */
#include "game/RegisterGameTypes.h"

#include "engine/RegisterEngineTypes.h"
#include "engine/core/RunOnce.h"
#include "framework/RegisterFrameworkTypes.h"
#include "gameplay/RegisterGameplayTypes.h"
#include "services/RegisterServicesTypes.h"
#include "ui/RegisterUiScreens.h"

void RegisterGameTypes()
{
    engine::RunOnce(
        []
        {
            engine::RegisterEngineTypes();
            RegisterFrameworkTypes();
            RegisterGameplayTypes();
            RegisterUiScreens();
            RegisterServicesTypes();
        });
}
