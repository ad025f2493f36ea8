// One step of 1,000 running tweens (target: under 0.2 ms, no allocation per frame).
#include "bench/BenchSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace engine;

namespace
{
// Each benchmark starts the engine on an empty scene, creates its tweens through a callback, steps
// them untimed for a while and then times single steps of the whole set. Measure keeps that order,
// and the two benchmarks differ in the callback they hand it. The tweens repeat endlessly, so the
// load does not run out while it is being timed.
constexpr int Count = 1000;
constexpr float Step = 1.0f / 60;

void Boot()
{
    EngineConfig config;
    config.persistentPath = (std::filesystem::temp_directory_path() / "blightgate-bench").string();
    Engine::Boot(config);
    Log::SetConsole(false);
    SceneManager::CreateEmpty("Bench");
}

template <class Start>
void Measure(benchmark::State& state, Start start)
{
    Boot();
    start();
    // 120 steps of 1/60 s advance 2 s, more than the longest duration of 0.5 + 0.999 = 1.499 s, so
    // value tweens have already turned round at least once before timing starts.
    for (int i = 0; i < 120; ++i)
        Tweens::StepAll(Step, Step);
    benchsupport::TimeFrames(state, [] { Tweens::StepAll(Step, Step); });
    state.counters["running"] = static_cast<double>(Tweens::RunningCount());
    Engine::Shutdown();
}

/// Values through getters and setters, with step callbacks (endless ping-pong so they keep running).
void BM_Step1000ValueTweens(benchmark::State& state)
{
    // The getters and setters keep pointers to the elements, so this vector must not be resized
    // while the tweens run.
    static std::vector<float> values(Count);
    static int steps = 0;
    Measure(state,
            []
            {
                for (int i = 0; i < Count; ++i)
                {
                    float* v = &values[i];
                    // Durations spread from 0.5 s to 1.499 s, about 17 per 1/60 s step, so the
                    // ends do not all fall on the same step.
                    Tweens::Property([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.5f + 0.001f * i)
                        .Repeat(-1, RepeatMode::Bounce)
                        .EachStep([] { ++steps; });
                }
            });
}
BENCHMARK(BM_Step1000ValueTweens)->Unit(benchmark::kMicrosecond);

/// A mix on 1,000 transforms: world and local moves, turns, scales, position and rotation shakes, and chains.
void BM_Step1000TransformTweens(benchmark::State& state)
{
    Measure(state,
            []
            {
                for (int i = 0; i < Count; ++i)
                {
                    SceneObject* parent = SceneObject::Create(benchsupport::Numbered("P", i));
                    Transform* t = SceneObject::Create("T", parent)->GetTransform();
                    const float d = 0.5f + 0.001f * static_cast<float>(i);
                    // 1000 = 6 * 166 + 4, so cases 0 to 3 get 167 transforms each and the last two
                    // kinds 166.
                    switch (i % 6)
                    {
                    case 0:
                        Tweens::Glide(t, {1, 2, 3}, d).Repeat(-1, RepeatMode::Bounce);
                        break;
                    case 1:
                        Tweens::GlideLocal(t, {1, 2, 3}, d).Repeat(-1, RepeatMode::Bounce);
                        break;
                    case 2:
                        Tweens::TurnLocal(t, Quaternion::FromEuler(0, 90, 0), d).Repeat(-1, RepeatMode::Bounce);
                        break;
                    case 3:
                        Tweens::Resize(t, {2, 2, 2}, d).Repeat(-1, RepeatMode::Bounce);
                        break;
                    case 4:
                        Tweens::PositionShake(t, d, {0.1f, 0.1f, 0}).Repeat(-1);
                        break;
                    default:
                        // The repeat is set on the chain, not on its parts: for i = 5 one round is
                        // two parts of 0.505 s.
                        Tweens::Chain()
                            .Then(Tweens::GlideLocal(t, {0, 1, 0}, d))
                            .Then(Tweens::RotationShake(t, d, {0, 0, 5}))
                            .Repeat(-1);
                    }
                }
            });
}
BENCHMARK(BM_Step1000TransformTweens)->Unit(benchmark::kMicrosecond);
} // namespace
