// Grid path search between opposite corners: on grids with 30 % random walls and on open grids, 128² to 1024².
// Counters: the path's length, the bytes the grid holds after the search (cells, search records, open list) and per
// cell, and heap allocations per search (the result list only, once the working storage has grown).
#include "bench/BenchSupport.h"
#include "framework/util/Grid.h"

#include <benchmark/benchmark.h>

#include <random>

namespace
{
/// A grid of `size`² with `density` of its cells blocked at random, the two corners kept open. The seed is moved on
/// until the corners are joined, so every run measures a search that finds its path.
Grid MakeGrid(int size, double density)
{
    for (unsigned seed = 1;; ++seed)
    {
        Grid grid(size, size);
        std::mt19937 random(seed);
        std::bernoulli_distribution wall(density);
        for (int x = 0; x < size; ++x)
            for (int y = 0; y < size; ++y)
                if (wall(random))
                    grid.SetNodeType(x, y, 1);
        grid.SetNodeType(0, 0, 0);
        grid.SetNodeType(size - 1, size - 1, 0);
        const float far = static_cast<float>(size - 1);
        if (density == 0 || grid.FindPath({0, 0, 0}, {far, 0, far}))
            return grid;
    }
}

void Search(benchmark::State& state, double density)
{
    const int size = static_cast<int>(state.range(0));
    Grid grid = MakeGrid(size, density);
    const float far = static_cast<float>(size - 1);
    const engine::Vector3 from{0, 0, 0};
    const engine::Vector3 to{far, 0, far};
    std::size_t length = grid.FindPath(from, to)->size();
    const std::uint64_t before = benchsupport::AllocationCount();
    std::uint64_t searches = 0;
    for (auto _ : state)
    {
        auto path = grid.FindPath(from, to);
        benchmark::DoNotOptimize(path);
        length = path ? path->size() : 0;
        ++searches;
    }
    const double cells = static_cast<double>(size) * size;
    state.counters["path"] = static_cast<double>(length);
    state.counters["bytes"] = static_cast<double>(grid.MemoryBytes());
    state.counters["bytes_per_cell"] = static_cast<double>(grid.MemoryBytes()) / cells;
    state.counters["allocs_per_search"] =
        static_cast<double>(benchsupport::AllocationCount() - before) / static_cast<double>(searches);
}

void BM_GridPathWalled(benchmark::State& state)
{
    Search(state, 0.3);
}
BENCHMARK(BM_GridPathWalled)->RangeMultiplier(2)->Range(128, 1024)->Unit(benchmark::kMillisecond);

void BM_GridPathOpen(benchmark::State& state)
{
    Search(state, 0.0);
}
BENCHMARK(BM_GridPathOpen)->RangeMultiplier(2)->Range(128, 1024)->Unit(benchmark::kMillisecond);
} // namespace
