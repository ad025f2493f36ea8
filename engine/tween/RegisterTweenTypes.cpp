#include "engine/RegisterEngineTypes.h"

namespace engine
{
void RegisterTweenTypes() {}
} // namespace engine
