#include "engine/RegisterEngineTypes.h"

namespace engine
{
void RegisterUiTypes() {}
} // namespace engine
