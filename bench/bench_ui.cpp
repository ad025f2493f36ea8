// The UI toolkit: a pointer ray cast over 500 graphics (target: under 20 us), the layout of a 100-slot grid in a
// scroll view (target: under 100 us a full layout), and a whole engine frame over 801 graphics of which nothing
// changes (target: under 20 us and no allocation: nothing is laid out or hit-tested again).
#include "bench/BenchSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ClipRect.h"
#include "engine/ui/FitToContent.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvents.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UIRect.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace engine;

namespace
{
constexpr float Step = 1.0f / 60;

void Boot()
{
    EngineConfig config;
    config.persistentPath = (std::filesystem::temp_directory_path() / "blightgate-bench").string();
    Engine::Boot(config);
    Log::SetConsole(false);
    SceneManager::CreateEmpty("Bench");
    Screen::SetSize(1920, 1080);
}

UIRect* AddRect(SceneObject* o, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 position, Vector2 size)
{
    auto* r = o->AddComponent<UIRect>();
    r->SetAnchors(anchorMin, anchorMax);
    r->SetPivot(pivot);
    r->SetAnchorOffset(position);
    r->SetSizeOffset(size);
    return r;
}

SceneObject* NewCanvas()
{
    SceneObject* canvas = SceneObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    return canvas;
}

/// 10 panels of 50 images each (a 10 x 5 grid of 70 x 40 cells), 500 graphics in all, some overlapping.
void BuildWall(SceneObject* canvas)
{
    for (int p = 0; p < 10; ++p)
    {
        SceneObject* panel = SceneObject::Create("Panel" + std::to_string(p), canvas);
        float x = static_cast<float>(p % 5) * 380 + 20;
        float y = static_cast<float>(p / 5) * 500 + 30;
        AddRect(panel, {0, 0}, {0, 0}, {0, 0}, {x, y}, {400, 520}); // neighbours overlap by 20 pixels
        for (int i = 0; i < 50; ++i)
        {
            SceneObject* cell = SceneObject::Create("Cell" + std::to_string(i), panel);
            AddRect(cell, {0, 0}, {0, 0}, {0, 0}, {static_cast<float>(i % 5) * 80, static_cast<float>(i / 5) * 52},
                    {70, 40});
            cell->AddComponent<Image>();
        }
    }
}

/// Slot boxes in a grid in a scroll view, as the backpack builds them: an icon and a count text each.
SceneObject* BuildBackpack(SceneObject* canvas, int slots)
{
    SceneObject* viewport = SceneObject::Create("Viewport", canvas);
    AddRect(viewport, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {560, 600});
    viewport->AddComponent<Image>();
    viewport->AddComponent<ClipRect>();
    auto* scroll = viewport->AddComponent<ScrollView>();
    SceneObject* content = SceneObject::Create("Content", viewport);
    UIRect* contentRect = AddRect(content, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
    auto* grid = content->AddComponent<GridLayout>();
    grid->SetCellSize({100, 100});
    grid->SetSpacing({10, 10});
    grid->SetPadding({5, 5, 5, 5});
    grid->SetConstraint(GridLimit::Columns);
    grid->SetLimitCount(5);
    content->AddComponent<FitToContent>()->SetHeightFit(FitMode::Preferred);
    scroll->SetContent(contentRect);
    scroll->SetMovement(ScrollMovement::Clamped);
    for (int i = 0; i < slots; ++i)
    {
        SceneObject* box = SceneObject::Create("Box" + std::to_string(i), content);
        AddRect(box, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
        box->AddComponent<Image>();
        SceneObject* icon = SceneObject::Create("BackpackItem", box);
        AddRect(icon, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-10, -10});
        icon->AddComponent<Image>();
        SceneObject* count = SceneObject::Create("Count", box);
        AddRect(count, {1, 0}, {1, 0}, {1, 0}, {-4, 4}, {60, 24});
        auto* text = count->AddComponent<Text>();
        text->SetText(std::to_string(i % 30 + 1));
        text->SetHitTestable(false);
    }
    return content;
}

/// Points spread over the wall, some in gaps, some where panels overlap.
std::vector<Vector2> Points()
{
    std::vector<Vector2> points;
    for (int i = 0; i < 97; ++i)
        points.push_back({static_cast<float>((i * 389) % 1920), static_cast<float>((i * 233) % 1080)});
    return points;
}

void BM_RaycastAll500Graphics(benchmark::State& state)
{
    Boot();
    BuildWall(NewCanvas());
    UILayout::Rebuild();
    std::vector<Vector2> points = Points();
    std::vector<UIHit> hits;
    hits.reserve(16);
    std::size_t k = 0, found = 0;
    const std::uint64_t before = benchsupport::AllocationCount();
    for (auto _ : state)
    {
        UILayout::HitTestAll(points[k++ % points.size()], hits);
        found += hits.size();
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["allocs_per_cast"] = benchmark::Counter(
        static_cast<double>(benchsupport::AllocationCount() - before), benchmark::Counter::kAvgIterations);
    state.counters["hits_per_cast"] =
        benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
    state.counters["graphics"] = static_cast<double>(UILayout::DrawList().size());
    Engine::Shutdown();
}
BENCHMARK(BM_RaycastAll500Graphics)->Unit(benchmark::kMicrosecond);

void BM_RaycastTop500Graphics(benchmark::State& state)
{
    Boot();
    BuildWall(NewCanvas());
    UILayout::Rebuild();
    std::vector<Vector2> points = Points();
    std::size_t k = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(UILayout::HitTestTop(points[k++ % points.size()]).depth);
    Engine::Shutdown();
}
BENCHMARK(BM_RaycastTop500Graphics)->Unit(benchmark::kMicrosecond);

/// A full layout pass over the scroll view: every rectangle placed, the grid arranging all slots.
void BM_LayoutGrid100InScrollView(benchmark::State& state)
{
    Boot();
    BuildBackpack(NewCanvas(), 100);
    UILayout::Rebuild();
    const std::uint64_t before = benchsupport::AllocationCount();
    for (auto _ : state)
        UILayout::Rebuild();
    state.counters["allocs_per_pass"] = benchmark::Counter(
        static_cast<double>(benchsupport::AllocationCount() - before), benchmark::Counter::kAvgIterations);
    state.counters["graphics"] = static_cast<double>(UILayout::DrawList().size());
    Engine::Shutdown();
}
BENCHMARK(BM_LayoutGrid100InScrollView)->Unit(benchmark::kMicrosecond);

/// The same, with the viewport resized each time: every slot moves, the content is refitted, and the pass runs
/// again until it settles.
void BM_RelayoutGrid100AfterResize(benchmark::State& state)
{
    Boot();
    SceneObject* content = BuildBackpack(NewCanvas(), 100);
    UIRect* viewport = content->Parent()->GetComponent<UIRect>();
    UILayout::Rebuild();
    int i = 0;
    for (auto _ : state)
    {
        viewport->SetSizeOffset({(++i % 2) ? 450.0f : 560.0f, 600});
        UILayout::Rebuild();
    }
    Engine::Shutdown();
}
BENCHMARK(BM_RelayoutGrid100AfterResize)->Unit(benchmark::kMicrosecond);

/// Whole engine frames over both screens with a finger held on a slot: what is left is checking that the tree is
/// the one laid out last, twice a frame.
void BM_EngineFrameUiNothingChanges(benchmark::State& state)
{
    Boot();
    SceneObject* canvas = NewCanvas();
    BuildWall(canvas);
    BuildBackpack(canvas, 100);
    Input::BeginTouch(0, {960, 540});
    for (int i = 0; i < 60; ++i)
        Engine::Frame(Step);
    const std::uint64_t before = benchsupport::AllocationCount();
    for (auto _ : state)
        Engine::Frame(Step);
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(benchsupport::AllocationCount() - before), benchmark::Counter::kAvgIterations);
    state.counters["graphics"] = static_cast<double>(UILayout::DrawList().size());
    Engine::Shutdown();
}
BENCHMARK(BM_EngineFrameUiNothingChanges)->Unit(benchmark::kMicrosecond);
} // namespace
