#include "engine/RegisterEngineTypes.h"

namespace engine
{
void RegisterInputTypes() {}
} // namespace engine
