#include "engine/RegisterEngineTypes.h"

namespace engine
{
void RegisterNavigationTypes() {}
} // namespace engine
