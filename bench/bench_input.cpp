// Input frames in steady state: touches moving, keys and buttons changing, axes read. Reports the heap
// allocations per frame (expected 0).
#include "bench/BenchSupport.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
using engine::Input;
using engine::Key;
using engine::Vector2;

// Feeds made-up input, either through direct calls or from a parsed script, and counts heap
// allocations per input frame. In both benchmarks the events go in first and BeginFrame follows,
// and values are read only after that. Input's state is static, so each benchmark resets it before
// and after its run.
void FeedOneFrame(int frame)
{
    // Runs from 0 to 499 and wraps, while touch 1 mirrors it from 500 down to 1.
    float x = static_cast<float>(frame % 500);
    Input::MoveTouch(0, {x, 100});
    Input::MoveTouch(1, {500 - x, 300});
    if (frame % 2 == 0)
        Input::PressKey(Key::W);
    else
        Input::ReleaseKey(Key::W);
    // A third touch begins and ends within one frame, on frames 0, 30, 60 and so on.
    if (frame % 30 == 0)
    {
        Input::BeginTouch(2, {x, x});
        Input::EndTouch(2);
    }
    Input::PressMouseButton(0);
    Input::ReleaseMouseButton(0);
    Input::SetMousePosition({x, 2 * x});
}

void BM_InputFrame(benchmark::State& state)
{
    Input::Reset();
    // Fingers 0 and 1 go down here because FeedOneFrame only moves them.
    Input::BeginTouch(0, {0, 100});
    Input::BeginTouch(1, {500, 300});
    Input::BeginFrame();
    int frame = 0;
    // Warm up: the queues reach their working size.
    for (; frame < 64; ++frame)
    {
        FeedOneFrame(frame);
        Input::BeginFrame();
    }
    std::uint64_t before = benchsupport::AllocationCount();
    float sink = 0;
    for (auto _ : state)
    {
        FeedOneFrame(frame++);
        Input::BeginFrame();
        sink += Input::AxisValue("Horizontal") + Input::AxisValue("Mouse X") + static_cast<float>(Input::TouchCount());
        benchmark::DoNotOptimize(sink);
    }
    state.counters["allocs/frame"] =
        static_cast<double>(benchsupport::AllocationCount() - before) / static_cast<double>(state.iterations());
    Input::Reset();
}
BENCHMARK(BM_InputFrame);

// A script with a long drag and periodic key presses, advanced at 1/64 s a frame.
void BM_InputScriptFrame(benchmark::State& state)
{
    Input::Reset();
    // At 1/64 s a frame the drag would need 64 billion frames to end, so it stays active
    // throughout.
    std::string events = R"({"time": 0, "touch": {"finger": 0, "from": [0, 0], "to": [1000, 500], "duration": 1e9}})";
    // Key events fall every 0.5 s, or 32 frames, the last at 999.5 s.
    for (int i = 0; i < 2000; ++i)
        events += R"(, {"time": )" + std::to_string(i * 0.5) + R"(, "key": "B"})";
    auto script = engine::InputScript::Parse("{\"events\": [" + events + "]}", "bench");
    // One second of script time, which takes in the drag's start and the key events at 0 and 0.5
    // s.
    for (int i = 0; i < 64; ++i)
    {
        script->Advance(1.0f / 64);
        Input::BeginFrame();
    }
    std::uint64_t before = benchsupport::AllocationCount();
    for (auto _ : state)
    {
        script->Advance(1.0f / 64);
        Input::BeginFrame();
        benchmark::DoNotOptimize(Input::TouchCount());
    }
    state.counters["allocs/frame"] =
        static_cast<double>(benchsupport::AllocationCount() - before) / static_cast<double>(state.iterations());
    Input::Reset();
}
BENCHMARK(BM_InputScriptFrame);
} // namespace
