#include "engine/RegisterEngineTypes.h"

namespace engine
{
void RegisterPhysicsTypes() {}
} // namespace engine
