#include "engine/RegisterEngineTypes.h"

namespace engine
{
void RegisterIkTypes() {}
} // namespace engine
