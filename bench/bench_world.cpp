// The world's per-frame and late-frame walks over 1000 entities with 3 components each, 30 screens and 10 managers
// (target: no allocation per frame).
#include "bench/BenchSupport.h"
#include "engine/RegisterEngineTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "framework/managers/UIBase.h"
#include "framework/world/ComponentBase.h"
#include "framework/world/ManagerBase.h"
#include "framework/world/World.h"
#include "game/RegisterGameTypes.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace
{
// Times the world's update and late-update walks by calling them directly, without an engine frame
// around them. Boot builds the whole population and returns the world, which the benchmark then
// drives until it shuts the engine down. The overrides of the two bench classes just raise one
// shared counter, so they add little to the cost of the walks.
int g_sink = 0;

class BenchEntity : public WorldEntity
{
    ENGINE_COMPONENT(BenchEntity, WorldEntity)
public:
    void EntityOnUpdate() override { ++g_sink; }
    void EntityOnLateUpdate() override { ++g_sink; }
};

class BenchComponent : public ComponentBase
{
    ENGINE_TYPE(BenchComponent, ComponentBase)
public:
    void ComponentOnUpdate() override { ++g_sink; }
    void ComponentOnLastUpdate() override { ++g_sink; }
};

World* Boot()
{
    engine::RegisterEngineTypes();
    RegisterGameTypes();
    // The entities below name their components by string, so the bench types are registered before
    // any entity is created.
    engine::TypeRegistry::Register<BenchEntity>();
    engine::TypeRegistry::Register<BenchComponent>();
    engine::EngineConfig config;
    config.persistentPath = (std::filesystem::temp_directory_path() / "blightgate-bench").string();
    engine::Engine::Boot(config);
    engine::Log::SetConsole(false);
    engine::SceneManager::CreateEmpty("Bench");
    for (int i = 0; i < 1000; ++i)
    {
        auto* e = engine::SceneObject::Create(benchsupport::Numbered("E", i))->AddComponent<BenchEntity>();
        e->components = {"BenchComponent", "BenchComponent", "BenchComponent"};
    }
    for (int i = 0; i < 30; ++i)
        engine::SceneObject::Create(benchsupport::Numbered("S", i))->AddComponent<UIBase>();
    // Must come before the managers are created, because they are parented to the object of
    // World::instance.
    World::RuntimeInitializeInitialize();
    for (int i = 0; i < 10; ++i)
        engine::SceneObject::Create(benchsupport::Numbered("M", i), World::instance->GetSceneObject())
            ->AddComponent<ManagerBase>()
            ->IsInit();
    return World::instance.Get();
}

void BM_WorldWalks1000Entities(benchmark::State& state)
{
    World* world = Boot();
    // Taken after Boot, so setup is not counted. There are no warm-up walks, so allocations of the
    // first walk do count: 50 of them over 1000 frames would show as 0.05 per frame.
    const std::uint64_t before = benchsupport::AllocationCount();
    std::uint64_t frames = 0;
    for (auto _ : state)
    {
        world->OnUpdate();
        world->OnLateUpdate();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(benchsupport::AllocationCount() - before) / static_cast<double>(frames);
    // Marks the counter as used, so the compiler keeps the increments.
    benchmark::DoNotOptimize(g_sink);
    engine::Engine::Shutdown();
}
BENCHMARK(BM_WorldWalks1000Entities)->Unit(benchmark::kMicrosecond);
} // namespace
