#include "engine/RegisterEngineTypes.h"

namespace engine
{
void RegisterAnimationTypes() {}
} // namespace engine
