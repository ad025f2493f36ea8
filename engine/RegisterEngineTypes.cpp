/*
 * Fills the type registry by running the registration lists of the modules one after another, math
 * and core first, the rest after them.
 */
#include "engine/RegisterEngineTypes.h"

namespace engine
{
void RegisterEngineTypes()
{
    RegisterMathTypes();
    RegisterCoreTypes();
    RegisterInputTypes();
    RegisterRenderTypes();
    RegisterUiTypes();
    RegisterPhysicsTypes();
    RegisterNavigationTypes();
    RegisterAnimationTypes();
    RegisterAudioTypes();
    RegisterIkTypes();
    RegisterCameraTypes();
    RegisterTweenTypes();
    RegisterIoTypes();
    RegisterSdkTypes();
}
} // namespace engine
