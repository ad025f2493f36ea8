#include "engine/RegisterEngineTypes.h"

namespace engine
{
void RegisterAudioTypes() {}
} // namespace engine
