#include "engine/RegisterEngineTypes.h"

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
}
} // namespace engine
