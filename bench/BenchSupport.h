#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace benchsupport
{
/// Heap allocations made by the process so far (every operator new counts one).
std::uint64_t AllocationCount();

struct TimedFrames
{
    std::uint64_t allocations = 0;
    std::uint64_t frames = 0;
};

/// Times `frame` once an iteration and counts the heap allocations made inside it (the counter "allocs_per_frame");
/// `between(frames timed so far)` runs untimed after each frame.
template <class Frame, class Between>
TimedFrames TimeFrames(benchmark::State& state, Frame&& frame, Between&& between)
{
    TimedFrames timed;
    for (auto _ : state)
    {
        // One relaxed load: cheaper than pausing the timer around it.
        const std::uint64_t before = AllocationCount();
        frame();
        state.PauseTiming();
        timed.allocations += AllocationCount() - before;
        ++timed.frames;
        between(timed.frames);
        state.ResumeTiming();
    }
    state.counters["allocs_per_frame"] = static_cast<double>(timed.allocations) / static_cast<double>(timed.frames);
    return timed;
}

template <class Frame>
TimedFrames TimeFrames(benchmark::State& state, Frame&& frame)
{
    return TimeFrames(state, frame, [](std::uint64_t) {});
}

/// `prefix` followed by `n`, for object names. Built by appending: g++ 12 at -O3 reports a false overlap for
/// "literal" + std::to_string(n).
inline std::string Numbered(std::string_view prefix, int n)
{
    std::string name(prefix);
    name += std::to_string(n);
    return name;
}
} // namespace benchsupport
