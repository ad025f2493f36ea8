#include "engine/RegisterEngineTypes.h"

namespace engine
{
void RegisterRenderTypes() {}
} // namespace engine
