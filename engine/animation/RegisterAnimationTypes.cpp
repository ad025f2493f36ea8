/*
 * Hands the animation types, asset loaders, per-frame step and reset handler to the engine in one
 * lambda passed to RunOnce. RegisterCoreTypes comes first, ahead of the types registered here.
 */
#include "engine/RegisterEngineTypes.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorGraph.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/RunOnce.h"

namespace engine
{
void RegisterAnimationTypes()
{
    RunOnce(
        []
        {
            RegisterCoreTypes();
            TypeRegistry::Register<AnimationClip>();
            TypeRegistry::Register<AnimatorGraph>();
            TypeRegistry::Register<ClipOverrideController>();
            TypeRegistry::Register<Animator>();
            Assets::RegisterLoader<AnimationClip>(&AnimationClip::LoadListed, &AnimationClip::ListFolder);
            // Registered with a loader alone, whereas AnimationClip also supplies a function that
            // lists a folder's clips.
            Assets::RegisterLoader<AnimatorGraph>(&AnimatorGraph::Get);
            Engine::AddSystem(FrameSystem::Animators, "animators", &AnimationSystem::Step);
            Engine::AddResetHandler(&AnimationSystem::Reset);
        });
}
} // namespace engine
