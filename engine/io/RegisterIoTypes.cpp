#include "engine/RegisterEngineTypes.h"
#include "engine/core/RunOnce.h"
#include "engine/io/Bundle.h"

namespace engine
{
void RegisterIoTypes()
{
    RunOnce(
        []
        {
            RegisterCoreTypes();
            RegisterMathTypes();
            TypeRegistry::Register<DataAsset>();
            TypeRegistry::Register<BundleManifest>();
        });
}
} // namespace engine
