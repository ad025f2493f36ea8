// The backpack screen in the arena with a full 100-slot backpack and a full 100-slot stash: opening the screen with
// the stash shown (target: under 1 ms, every box drawn), one drag from the backpack to the stash and back (target:
// under 0.1 ms), and whole frames while the screen is open and nothing changes (target: no allocation). A closed
// screen's arena frame is the baseline the opening is measured against.
#include "bench/BenchSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Screen.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UIRect.h"
#include "framework/managers/ScenesManager.h"
#include "framework/world/World.h"
#include "game/RegisterGameTypes.h"
#include "gameplay/data/GameData.h"
#include "gameplay/data/ItemRecords.h"
#include "gameplay/data/ResourceData.h"
#include "ui/inventory/UIBackpack.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace
{
constexpr float Step = 1.0f / 64;

/// 100 slots each, every slot holding a stack of rounds (a kind that does not merge with its neighbours' drops).
void Fill(SavaData& sava)
{
    for (BackpackItems* items : {&sava.backpackItems, &sava.stachItems})
    {
        *items = MakeBackpackItems(UIBackpack::FullSize);
        for (auto& entry : **items)
        {
            auto rounds = ItemRecords::FromRow(ResourceData::Instance()->bulletDataDic->At("Bullet9"));
            rounds->curNum = rounds->maxNum;
            entry = rounds;
        }
    }
    sava.backpackCount = UIBackpack::FullSize;
    sava.stachCount = UIBackpack::FullSize;
}

/// The arena with the full backpack; the screen closed, its stash panel shown once the screen opens.
UIBackpack* Boot()
{
    RegisterGameTypes();
    GameData::Reset();
    ResourceData::Reset();
    engine::EngineConfig config;
    config.assetsPath = BLIGHTGATE_ASSETS_DIR;
    const auto folder = std::filesystem::temp_directory_path() / "blightgate-bench-inventory";
    std::filesystem::remove_all(folder);
    config.persistentPath = folder.string();
    engine::Engine::Boot(config);
    engine::Log::SetConsole(false);
    engine::Screen::SetSize(1920, 1080);
    engine::SceneManager::CreateEmpty("Boot");
    World::RuntimeInitializeInitialize();
    ScenesManager::Instance();
    ResourceData::Instance()->Init();
    GameData::Init();
    Fill(*GameData::savaData);
    engine::SceneManager::LoadNow("Arena");
    for (int i = 0; i < 4; ++i)
        engine::Engine::Frame(Step);
    UIBackpack* backpack = UIBackpack::Instance();
    backpack->GetSceneObject()->FindChild("Stash")->SetActive(true);
    return backpack;
}

void Shutdown()
{
    ResourceData::Reset();
    GameData::Reset();
    engine::Engine::Shutdown();
}

engine::Vector2 Centre(engine::Transform* grid, int slot)
{
    engine::SceneObject* icon = grid->Child(static_cast<std::size_t>(slot))->GetSceneObject()->Child(0);
    return icon->GetComponent<engine::UIRect>()->ScreenRect().Center();
}

/// Idle arena frames with the screen open or closed, after 60 frames to settle, with their allocations.
void IdleFrames(benchmark::State& state, bool open)
{
    UIBackpack* backpack = Boot();
    if (open)
        backpack->EntityEnable();
    else
        backpack->EntityDisable();
    for (int i = 0; i < 60; ++i)
        engine::Engine::Frame(Step);
    const std::uint64_t before = benchsupport::AllocationCount();
    for (auto _ : state)
        engine::Engine::Frame(Step);
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(benchsupport::AllocationCount() - before), benchmark::Counter::kAvgIterations);
    Shutdown();
}

void BM_ArenaFrameBackpackClosed(benchmark::State& state)
{
    IdleFrames(state, false);
}
BENCHMARK(BM_ArenaFrameBackpackClosed)->Unit(benchmark::kMicrosecond);

/// One iteration: the screen opens and the frame that draws it runs (closing it again is not timed).
void BM_OpenBackpack100FullWithStash(benchmark::State& state)
{
    UIBackpack* backpack = Boot();
    for (auto _ : state)
    {
        state.PauseTiming();
        backpack->EntityDisable();
        engine::Engine::Frame(Step);
        state.ResumeTiming();
        backpack->EntityEnable();
        engine::Engine::Frame(Step);
    }
    state.counters["graphics"] = static_cast<double>(engine::UILayout::DrawList().size());
    Shutdown();
}
BENCHMARK(BM_OpenBackpack100FullWithStash)->Unit(benchmark::kMicrosecond);

/// One iteration: a press on backpack slot 40, a release on stash slot 60 (the two full stacks swap), and back.
void BM_DragBackpackToStashAndBack(benchmark::State& state)
{
    UIBackpack* backpack = Boot();
    backpack->EntityEnable();
    for (int i = 0; i < 4; ++i)
        engine::Engine::Frame(Step);
    const engine::Vector2 from = Centre(backpack->backpackParent.Get(), 40);
    const engine::Vector2 to = Centre(backpack->stachParent.Get(), 60);
    const BackpackItem* moved = (*backpack->_items[0])[40].get();
    for (auto _ : state)
    {
        backpack->DownItem(from);
        backpack->UpItem(to);
        backpack->DownItem(to);
        backpack->UpItem(from);
    }
    if ((*backpack->_items[0])[40].get() != moved)
        state.SkipWithError("the drag did not bring the stack back");
    Shutdown();
}
BENCHMARK(BM_DragBackpackToStashAndBack)->Unit(benchmark::kMicrosecond);

void BM_ArenaFrameBackpackOpenNothingChanges(benchmark::State& state)
{
    IdleFrames(state, true);
}
BENCHMARK(BM_ArenaFrameBackpackOpenNothingChanges)->Unit(benchmark::kMicrosecond);
} // namespace
