/*
 * Registers the service components once and hooks their shared state into the engine's reset.
 */
#include "services/RegisterServicesTypes.h"

#include "engine/core/Engine.h"
#include "engine/core/RunOnce.h"
#include "engine/core/TypeRegistry.h"
#include "framework/RegisterFrameworkTypes.h"
#include "services/ads/AdsManager.h"
#include "services/antiaddiction/AntiAddictionService.h"
#include "services/device/DeviceIDHelper.h"
#include "services/device/DeviceIDHelperObject.h"
#include "services/device/NewBehaviourScript.h"

void RegisterServicesTypes()
{
    engine::RunOnce(
        []
        {
            // The framework's types go first, as the components registered below build on them.
            RegisterFrameworkTypes();
            using engine::TypeRegistry;
            TypeRegistry::Register<AdsManager>();
            TypeRegistry::Register<DeviceIDHelperObject>();
            TypeRegistry::Register<NewBehaviourScript>();
            // Both services keep state outside any component, so the handler has to clear it
            // explicitly; adding it inside RunOnce keeps it from being added twice.
            engine::Engine::AddResetHandler(
                []
                {
                    AntiAddictionService::Reset();
                    DeviceIDHelper::Reset();
                });
        });
}
