#include "engine/RegisterEngineTypes.h"

namespace engine
{
void RegisterSdkTypes() {}
} // namespace engine
