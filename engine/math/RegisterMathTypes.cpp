#include "engine/RegisterEngineTypes.h"

namespace engine
{
void RegisterMathTypes() {}
} // namespace engine
