/*
 * Hooks tweens into the engine through RunOnce: registers the core, render and UI types, then adds
 * Tweens::Step as a frame system and Tweens::Reset as a reset handler.
 */
#include "engine/RegisterEngineTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/RunOnce.h"
#include "engine/tween/Tweens.h"

namespace engine
{
void RegisterTweenTypes()
{
    RunOnce(
        []
        {
            RegisterCoreTypes();
            RegisterRenderTypes();
            RegisterUiTypes();
            Engine::AddSystem(FrameSystem::Tweens, "tweens", &Tweens::Step);
            Engine::AddResetHandler(&Tweens::Reset);
        });
}
} // namespace engine
