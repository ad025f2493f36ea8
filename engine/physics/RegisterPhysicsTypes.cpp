#include "engine/RegisterEngineTypes.h"

#include "engine/core/Engine.h"
#include "engine/core/RunOnce.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/HeightFieldCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/VehicleWheel.h"

#include <cmath>

namespace engine
{
namespace
{
constexpr int kMaxStepsPerFrame = 16;
double g_accumulator = 0;

/// As many fixed steps as the frame's scaled time needs (at most 16), each followed by its contact events.
void RunFixedSteps()
{
    const double fixed = Time::FixedStep();
    if (!(fixed > 0))
        return;
    g_accumulator += Time::DeltaTime();
    int steps = 0;
    while (g_accumulator >= fixed && steps < kMaxStepsPerFrame)
    {
        g_accumulator -= fixed;
        ++steps;
        Time::SetInFixedStep(true);
        detail::PhysicsWorldImpl* worlds[2];
        int count = detail::QueryWorlds(worlds);
        for (int w = 0; w < count; ++w)
            worlds[w]->Step(static_cast<float>(fixed));
        for (int w = 0; w < count; ++w)
            worlds[w]->DeliverEvents();
        Time::SetInFixedStep(false);
    }
    // A frame longer than 16 steps drops the rest, keeping the phase of the step.
    if (g_accumulator >= fixed)
        g_accumulator = std::fmod(g_accumulator, fixed);
}

/// Colliders destroyed since the last step are freed at the end of this frame: their touches' ends go out now.
void DeliverEndsOfDestroyed()
{
    // Empty worlds too: the last members may have been the ones destroyed.
    detail::PhysicsWorldImpl* active = detail::FindWorld(SceneManager::ActiveScene());
    detail::PhysicsWorldImpl* kept = detail::FindWorld(SceneManager::KeptScene());
    if (active)
        active->Contacts().DeliverEndsOfDestroyed();
    if (kept && kept != active)
        kept->Contacts().DeliverEndsOfDestroyed();
}
} // namespace

void RegisterPhysicsTypes()
{
    RunOnce(
        []
        {
            RegisterMathTypes();
            RegisterCoreTypes();
            TypeRegistry::Register<Collider>();
            TypeRegistry::Register<BoxCollider>();
            TypeRegistry::Register<SphereCollider>();
            TypeRegistry::Register<CapsuleCollider>();
            TypeRegistry::Register<MeshCollider>();
            TypeRegistry::Register<HeightFieldCollider>();
            TypeRegistry::Register<CharacterController>();
            TypeRegistry::Register<RigidBody>();
            TypeRegistry::Register<VehicleWheel>();
            Engine::AddSystem(FrameSystem::Physics, "physics", &RunFixedSteps);
            Engine::AddSystem(FrameSystem::PhysicsEndsOfDestroyed, "physics ends of destroyed colliders",
                              &DeliverEndsOfDestroyed);
            Engine::AddResetHandler(
                []
                {
                    g_accumulator = 0;
                    Physics::ResetSettings();
                });
        });
}
} // namespace engine
