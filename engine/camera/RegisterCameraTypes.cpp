#include "engine/RegisterEngineTypes.h"

namespace engine
{
void RegisterCameraTypes() {}
} // namespace engine
