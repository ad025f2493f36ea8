#include "engine/RegisterEngineTypes.h"

namespace engine
{
void RegisterCoreTypes() {}
} // namespace engine
