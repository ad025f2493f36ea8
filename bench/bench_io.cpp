// The MS-NRBF codec on a save-file-sized graph: a 100-slot backpack full of items of every class and a stash a
// third full (about 12 KB), through the binding (objects to bytes and back: the reader builds the objects straight
// from the bytes; BM_BindingReadThroughGraph is its fallback route, bytes to generic graph to objects) and the bare
// codec (graph to bytes and back). A read's time includes dropping the objects it made. BM_AgainstMono times the
// same graph through the .NET BinaryFormatter under Mono in the same run and reports the ratios (skipped when mcs
// or mono is missing).
#include "bench/BenchSupport.h"
#include "tests/engine/io/NrbfLookAlike.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace
{
struct Fixture
{
    engine::nrbf::Binding binding{lookalike::Library};
    lookalike::Bag bag;
    std::vector<std::uint8_t> bytes;
    engine::nrbf::Graph graph;

    Fixture()
    {
        lookalike::Bind(binding);
        bag = lookalike::MakeBag("bench");
        bytes = binding.Write(bag);
        graph = engine::nrbf::Read(bytes);
    }
};

Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

/// Heap allocations per iteration of the benchmark loop that follows a call.
class Allocations
{
public:
    explicit Allocations(benchmark::State& state) : m_state(state), m_start(benchsupport::AllocationCount()) {}
    ~Allocations()
    {
        m_state.counters["allocs"] = static_cast<double>(benchsupport::AllocationCount() - m_start) /
                                     static_cast<double>(std::max<benchmark::IterationCount>(m_state.iterations(), 1));
    }

private:
    benchmark::State& m_state;
    std::uint64_t m_start;
};

void BM_BindingWrite(benchmark::State& state)
{
    Fixture& f = Shared();
    std::vector<std::uint8_t> out;
    f.binding.Write(f.bag, out);
    Allocations allocations(state);
    for (auto _ : state)
    {
        out.clear();
        f.binding.Write(f.bag, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_BindingWrite)->Unit(benchmark::kMicrosecond);

void BM_BindingRead(benchmark::State& state)
{
    Fixture& f = Shared();
    Allocations allocations(state);
    for (auto _ : state)
    {
        auto bag = f.binding.Read<lookalike::Bag>(f.bytes);
        benchmark::DoNotOptimize(bag.get());
    }
}
BENCHMARK(BM_BindingRead)->Unit(benchmark::kMicrosecond);

void BM_BindingReadThroughGraph(benchmark::State& state)
{
    Fixture& f = Shared();
    engine::nrbf::Graph graph;
    Allocations allocations(state);
    for (auto _ : state)
    {
        engine::nrbf::Read(f.bytes, graph);
        auto bag = f.binding.FromGraph<lookalike::Bag>(graph);
        benchmark::DoNotOptimize(bag.get());
    }
}
BENCHMARK(BM_BindingReadThroughGraph)->Unit(benchmark::kMicrosecond);

void BM_GraphWrite(benchmark::State& state)
{
    Fixture& f = Shared();
    std::vector<std::uint8_t> out;
    for (auto _ : state)
    {
        out.clear();
        engine::nrbf::Write(f.graph, out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_GraphWrite)->Unit(benchmark::kMicrosecond);

void BM_GraphRead(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state)
    {
        auto graph = engine::nrbf::Read(f.bytes);
        benchmark::DoNotOptimize(graph.nodes.data());
    }
}
BENCHMARK(BM_GraphRead)->Unit(benchmark::kMicrosecond);

std::string Run(const std::string& command, int& status)
{
    std::string output;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
    {
        status = -1;
        return {};
    }
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        output.append(buffer.data(), n);
    status = pclose(pipe);
    return output;
}

/// Mean microseconds per call of `f` over `n` calls.
template <typename F>
double MeanMicroseconds(int n, F f)
{
    for (int i = 0; i < n / 10; ++i)
        f();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i)
        f();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / n;
}

void BM_AgainstMono(benchmark::State& state)
{
    Fixture& f = Shared();
    int status = 0;
    Run("command -v mcs && command -v mono", status);
    if (status != 0)
        return state.SkipWithError("mcs or mono is not installed");
    const auto dir = std::filesystem::temp_directory_path() / ("blightgate-bench-io-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const auto exe = dir / "LookAlike.exe";
    const auto source =
        std::filesystem::path(BLIGHTGATE_ASSETS_DIR).parent_path() / "tests/engine/io/interop/NrbfInterop.cs";
    Run("mcs -nowarn:414 -out:'" + exe.string() + "' '" + source.string() + "'", status);
    std::string mono = status == 0 ? Run("mono '" + exe.string() + "' bench bench 500", status) : "";
    std::filesystem::remove_all(dir);
    double monoWrite = 0, monoRead = 0;
    int monoBytes = 0;
    if (status != 0 ||
        std::sscanf(mono.c_str(), "write_us=%lf read_us=%lf bytes=%d", &monoWrite, &monoRead, &monoBytes) != 3)
        return state.SkipWithError(("the Mono program failed: " + mono).c_str());
    double write = 0, read = 0;
    for (auto _ : state)
    {
        std::vector<std::uint8_t> out;
        write = MeanMicroseconds(5000,
                                 [&]
                                 {
                                     out.clear();
                                     f.binding.Write(f.bag, out);
                                 });
        read = MeanMicroseconds(5000, [&] { benchmark::DoNotOptimize(f.binding.Read<lookalike::Bag>(f.bytes)); });
    }
    state.counters["bytes"] = static_cast<double>(f.bytes.size());
    state.counters["mono_bytes"] = monoBytes;
    state.counters["write_us"] = write;
    state.counters["read_us"] = read;
    state.counters["mono_write_us"] = monoWrite;
    state.counters["mono_read_us"] = monoRead;
    state.counters["write_x_faster"] = monoWrite / write;
    state.counters["read_x_faster"] = monoRead / read;
}
BENCHMARK(BM_AgainstMono)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace
