// Behaviour components and pools: one frame of 1,000 state machines and of 1,000 utility AIs with five nodes each
// (target: under 0.2 ms a frame for each set), and 10,000 pool pops and pushes (target: under 50 ns each); none may
// allocate in steady state. Each set has a plain reference loop beside it (the same callbacks without the component).
#include "bench/BenchSupport.h"
#include "engine/RegisterEngineTypes.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "framework/components/FsmComponent.h"
#include "framework/components/UtilityAIComponent.h"
#include "framework/managers/Pool.h"
#include "game/RegisterGameTypes.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int Machines = 1000;
constexpr int PoolSize = 10000;
int g_sink = 0;

void Boot()
{
    engine::RegisterEngineTypes();
    RegisterGameTypes();
    engine::EngineConfig config;
    config.persistentPath = (std::filesystem::temp_directory_path() / "blightgate-bench").string();
    engine::Engine::Boot(config);
    engine::Log::SetConsole(false);
    engine::SceneManager::CreateEmpty("Bench");
    engine::Engine::Frame(1.0f / 64); // a frame time for the components to read
}

/// Five states, all linked to each other; each update requests the next state round the ring, so every frame
/// changes state through the request walk.
std::unique_ptr<FsmComponent> MakeMachine(int seed)
{
    auto fsm = std::make_unique<FsmComponent>();
    static const char* const keys[] = {"Idle", "Walk", "Run", "Attack", "Die"};
    std::vector<FsmState*> states;
    for (int i = 0; i < 5; ++i)
        states.push_back(fsm->CreateState(
            keys[i], [] { ++g_sink; }, nullptr, [] { ++g_sink; }));
    fsm->AddState(states);
    for (int i = 0; i < 5; ++i)
    {
        FsmState* next = states[(i + 1) % 5];
        states[i]->onUpdae = [next] { next->active = true; };
    }
    fsm->ForceChange(keys[seed % 5]);
    return fsm;
}

void BM_StateMachines1000(benchmark::State& state)
{
    Boot();
    std::vector<std::unique_ptr<FsmComponent>> machines;
    for (int i = 0; i < Machines; ++i)
        machines.push_back(MakeMachine(i));
    for (auto& m : machines) // warm up
        m->ComponentOnUpdate();
    const std::uint64_t before = benchsupport::AllocationCount();
    std::uint64_t frames = 0;
    for (auto _ : state)
    {
        for (auto& m : machines)
            m->ComponentOnUpdate();
        ++frames;
    }
    const double allocations = static_cast<double>(benchsupport::AllocationCount() - before);
    state.counters["allocs_per_frame"] = allocations / static_cast<double>(frames);
    benchmark::DoNotOptimize(g_sink);
    machines.clear();
    engine::Engine::Shutdown();
}
BENCHMARK(BM_StateMachines1000)->Unit(benchmark::kMicrosecond);

/// Five nodes whose scores change with the frame, deciding in every frame (the interval is 0): the worst case of
/// the decision cadence.
class BenchAI : public UtilityAIComponent
{
public:
    explicit BenchAI(int seed) : m_seed(seed)
    {
        interval = 0;
        for (int i = 0; i < 5; ++i)
            CreateUtilityNode([] { ++g_sink; }, [] { ++g_sink; }, [] { ++g_sink; });
    }
    void ComputeScore() override
    {
        ++m_seed;
        for (std::size_t i = 0; i < _utilityNodes.size(); ++i)
            if ((m_seed + static_cast<int>(i)) % 3 == 0)
                _utilityNodes[i]->score += static_cast<float>(i + 1);
    }

private:
    int m_seed;
};

void BM_UtilityAIs1000(benchmark::State& state)
{
    Boot();
    std::vector<std::unique_ptr<BenchAI>> ais;
    for (int i = 0; i < Machines; ++i)
        ais.push_back(std::make_unique<BenchAI>(i));
    for (auto& a : ais)
        a->ComponentOnUpdate();
    const std::uint64_t before = benchsupport::AllocationCount();
    std::uint64_t frames = 0;
    for (auto _ : state)
    {
        for (auto& a : ais)
            a->ComponentOnUpdate();
        ++frames;
    }
    const double allocations = static_cast<double>(benchsupport::AllocationCount() - before);
    state.counters["allocs_per_frame"] = allocations / static_cast<double>(frames);
    benchmark::DoNotOptimize(g_sink);
    ais.clear();
    engine::Engine::Shutdown();
}
BENCHMARK(BM_UtilityAIs1000)->Unit(benchmark::kMicrosecond);

/// Reference: the same callbacks called straight, 1,000 times five scores and two callbacks.
void BM_ReferenceCallbacks1000(benchmark::State& state)
{
    std::vector<std::function<void()>> callbacks(Machines * 3, [] { ++g_sink; });
    std::vector<float> scores(Machines * 5);
    for (auto _ : state)
    {
        for (auto& s : scores)
            s = static_cast<float>(g_sink % 3);
        for (auto& c : callbacks)
            c();
    }
    benchmark::DoNotOptimize(g_sink);
}
BENCHMARK(BM_ReferenceCallbacks1000)->Unit(benchmark::kMicrosecond);

/// 10,000 pops, then 10,000 pushes of the same copies: the pool at its largest size, its duplicate test at work.
void BM_PoolPopPush10000(benchmark::State& state)
{
    Boot();
    engine::Assets::RegisterText("Bench/Bullet.json", R"({"format": 1, "objects": [{"name": "Bullet"}]})");
    Pool<> pool(engine::Assets::Load<engine::SceneObject>("Bench/Bullet"), 0);
    std::vector<engine::SceneObject*> inUse(PoolSize);
    for (auto& o : inUse)
        o = pool.Pop();
    for (auto* o : inUse)
        pool.Push(o);
    const std::uint64_t before = benchsupport::AllocationCount();
    std::uint64_t rounds = 0;
    for (auto _ : state)
    {
        for (auto& o : inUse)
            o = pool.Pop();
        for (auto* o : inUse)
            pool.Push(o);
        ++rounds;
    }
    const double allocations = static_cast<double>(benchsupport::AllocationCount() - before);
    state.counters["allocs_per_round"] = allocations / static_cast<double>(rounds);
    state.counters["ns_per_op"] = benchmark::Counter(static_cast<double>(rounds) * 2 * PoolSize,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    engine::Engine::Shutdown();
}
BENCHMARK(BM_PoolPopPush10000)->Unit(benchmark::kMicrosecond);

/// Reference: a plain vector used as a stack, with the same 20,000 operations.
void BM_ReferenceVectorStack10000(benchmark::State& state)
{
    std::vector<int> items(PoolSize);
    std::vector<int*> stack;
    stack.reserve(PoolSize);
    std::vector<int*> inUse(PoolSize);
    for (auto& i : items)
        stack.push_back(&i);
    for (auto _ : state)
    {
        for (auto& o : inUse)
        {
            o = stack.back();
            stack.pop_back();
        }
        for (auto* o : inUse)
            stack.push_back(o);
        benchmark::DoNotOptimize(stack.data());
    }
}
BENCHMARK(BM_ReferenceVectorStack10000)->Unit(benchmark::kMicrosecond);
} // namespace
