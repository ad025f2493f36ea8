// The menu scene: boot to its first frame (the game's registration, the engine's boot, the item tables and content,
// the three records and every screen of the menu woken and started; target 100 ms), on a first start and on a later
// one whose records are on disk; and an idle frame of the menu with every screen built (target 0.05 ms, no
// allocation).
#include "bench/BenchSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Screen.h"
#include "framework/managers/UIManager.h"
#include "framework/world/World.h"
#include "game/RegisterGameTypes.h"
#include "gameplay/data/GameData.h"
#include "gameplay/data/ResourceData.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

namespace
{
constexpr float Step = 1.0f / 120;
using Clock = std::chrono::steady_clock;

std::string Folder()
{
    return (std::filesystem::temp_directory_path() / "blightgate-bench-menu").string();
}

/// Seconds the game's type registration took; it runs once per process, in the first boot.
double Registration()
{
    static const double seconds = []
    {
        const auto start = Clock::now();
        RegisterGameTypes();
        return std::chrono::duration<double>(Clock::now() - start).count();
    }();
    return seconds;
}

/// Boots as the host does and runs the menu's first frame.
void BootToFirstFrame()
{
    engine::EngineConfig config;
    config.persistentPath = Folder();
    engine::Engine::Boot(config);
    engine::Log::SetConsole(false);
    engine::Screen::SetSize(1920, 1080);
    engine::SceneManager::LoadNow("Menu");
    World::RuntimeInitializeInitialize();
    engine::Engine::Frame(Step);
}

void Shutdown()
{
    ResourceData::Reset();
    GameData::Reset();
    engine::Engine::Shutdown();
}

/// Argument: 0 a first start (no records on disk), 1 a later start.
void BM_MenuBoot(benchmark::State& state)
{
    const bool later = state.range(0) != 0;
    const double registration = Registration();
    std::filesystem::remove_all(Folder());
    if (later)
    {
        BootToFirstFrame();
        Shutdown();
    }
    for (auto _ : state)
    {
        if (!later)
            std::filesystem::remove_all(Folder());
        const auto start = Clock::now();
        BootToFirstFrame();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count() + registration);
        state.PauseTiming();
        Shutdown();
        state.ResumeTiming();
    }
    state.counters["registration_ms"] = registration * 1000;
    std::filesystem::remove_all(Folder());
}
BENCHMARK(BM_MenuBoot)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("later")
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

/// The menu after its start with every screen built: the agreement answered, each closed screen opened once and
/// closed again, the store notice closed, and the tweens of the start run out.
void BM_MenuIdleFrame(benchmark::State& state)
{
    Registration();
    std::filesystem::remove_all(Folder());
    BootToFirstFrame();
    GameData::savaData->agreement = true;
    for (const char* name : {"Backpack", "Store", "Gift", "Privacy"})
    {
        UIBase* screen = UIManager::Instance()->Get(name);
        screen->EntityEnable();
        engine::Engine::Frame(Step);
        screen->EntityDisable();
    }
    for (int i = 0; i < 240; ++i)
        engine::Engine::Frame(Step);
    const std::uint64_t before = benchsupport::AllocationCount();
    for (auto _ : state)
        engine::Engine::Frame(Step);
    state.counters["allocations_per_frame"] =
        static_cast<double>(benchsupport::AllocationCount() - before) / static_cast<double>(state.iterations());
    Shutdown();
    std::filesystem::remove_all(Folder());
}
BENCHMARK(BM_MenuIdleFrame)->Unit(benchmark::kMicrosecond);
} // namespace
