#include "engine/RegisterEngineTypes.h"

namespace engine
{
void RegisterIoTypes() {}
} // namespace engine
