// Frame cost over many scripts, Instantiate of a template, and allocations per frame in steady state.
#include "bench/BenchSupport.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Script.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

using namespace engine;

namespace
{
// Measures the engine's own overhead: the time and heap allocations of a frame over 10,000
// scripts, and the time to clone and destroy a 50-object template. EmptyScript's update does
// nothing, so the frame figure is the cost of running scripts, not of their work. Each benchmark
// registers that type, boots into an empty scene through BootEmpty, runs its loop and then shuts
// the engine down.
class EmptyScript : public Script
{
    ENGINE_COMPONENT(EmptyScript, Script)
public:
    void OnUpdate() override {}
};

void BootEmpty()
{
    EngineConfig config;
    config.persistentPath = (std::filesystem::temp_directory_path() / "blightgate-bench").string();
    Engine::Boot(config);
    Log::SetConsole(false);
    SceneManager::CreateEmpty("Bench");
}

void BM_FrameOf10000Scripts(benchmark::State& state)
{
    TypeRegistry::Register<EmptyScript>();
    BootEmpty();
    for (int i = 0; i < 10000; ++i)
        SceneObject::Create(benchsupport::Numbered("S", i))->AddComponent<EmptyScript>();
    // These frames run before the count and the timing start, so one-time work of the first frames
    // stays out of both results.
    for (int i = 0; i < 3; ++i)
        Engine::Frame(1.0f / 64);
    std::uint64_t before = benchsupport::AllocationCount();
    std::uint64_t frames = 0;
    for (auto _ : state)
    {
        Engine::Frame(1.0f / 64);
        ++frames;
    }
    // Read before Shutdown, so teardown cannot add to the count; 500 allocations over 250 frames
    // would give 2.
    state.counters["allocs_per_frame"] =
        static_cast<double>(benchsupport::AllocationCount() - before) / static_cast<double>(frames);
    Engine::Shutdown();
}
BENCHMARK(BM_FrameOf10000Scripts)->Unit(benchmark::kMicrosecond);

std::string FiftyObjectTemplate()
{
    // A root with 7 children of 6 grandchildren each: 50 objects, each with a script.
    std::string children;
    for (int c = 0; c < 7; ++c)
    {
        std::string grand;
        // The comma goes before each entry except the first, since JSON allows no trailing comma.
        for (int g = 0; g < 6; ++g)
            grand += std::string(g ? "," : "") + R"({"name": "G)" + std::to_string(g) +
                     R"(", "position": [1, 2, 3], "components": [{"type": "EmptyScript"}]})";
        children += std::string(c ? "," : "") + R"({"name": "C)" + std::to_string(c) +
                    R"(", "components": [{"type": "EmptyScript"}], "children": [)" + grand + "]}";
    }
    return R"({"format": 1, "objects": [{"name": "Root", "components": [{"type": "EmptyScript"}], "children": [)" +
           children + "]}]}";
}

void BM_Instantiate50ObjectTemplate(benchmark::State& state)
{
    TypeRegistry::Register<EmptyScript>();
    BootEmpty();
    // Registered with the .json extension but loaded without it.
    Assets::RegisterText("Bench/Fifty.json", FiftyObjectTemplate());
    SceneObject* prototype = Assets::LoadTemplate("Bench/Fifty");
    if (!prototype)
    {
        state.SkipWithError("template did not load");
        return;
    }
    int made = 0;
    for (auto _ : state)
    {
        SceneObject* copy = Instantiate(prototype);
        benchmark::DoNotOptimize(copy);
        Destroy(copy);
        // The first untimed frame comes after the 64th copy, so at most 64 destroyed copies (3,200
        // objects) wait to be freed.
        if (++made % 64 == 0)
        {
            state.PauseTiming();
            Engine::Frame(1.0f / 64); // frees the destroyed copies
            state.ResumeTiming();
        }
    }
    Engine::Shutdown();
}
BENCHMARK(BM_Instantiate50ObjectTemplate)->Unit(benchmark::kMicrosecond);
} // namespace
