/*
 * Runs the core and math registrations, then registers two io types; calls after the first return
 * at once.
 */
#include "engine/RegisterEngineTypes.h"
#include "engine/io/Bundle.h"

namespace engine
{
void RegisterIoTypes()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    RegisterCoreTypes();
    RegisterMathTypes();
    TypeRegistry::Register<DataAsset>();
    TypeRegistry::Register<BundleManifest>();
}
} // namespace engine
