#include "engine/RegisterEngineTypes.h"
#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"

namespace engine
{
void RegisterTweenTypes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterCoreTypes();
    RegisterRenderTypes();
    RegisterUiTypes();
    Engine::AddSystem(FrameSystem::Tweens, "tweens", &Tweens::Step);
    Engine::AddResetHandler(&Tweens::Reset);
}
} // namespace engine
