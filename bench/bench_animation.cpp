// One animation step of 200 animators with 3 layers each (target: under 0.5 ms, no allocation per frame).
#include "bench/BenchSupport.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorGraph.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace engine;

namespace
{
// A humanoid: a movement blend with footstep events on the base layer, weapon states on an arms layer, a
// posture layer; triggers and bools drive the transitions.
const char* const Humanoid = R"({
  "parameters": [{"name": "Move", "type": "float"}, {"name": "Gun", "type": "bool"},
                 {"name": "Jump", "type": "trigger"}, {"name": "Up", "type": "trigger"},
                 {"name": "Squat", "type": "bool"}],
  "clips": [
    {"name": "Idle", "length": 2, "loop": true},
    {"name": "Walk", "length": 1.1, "loop": true,
     "events": [{"time": 0.11, "function": "WalkAudio"}, {"time": 0.66, "function": "WalkAudio"}]},
    {"name": "Run", "length": 0.7, "loop": true,
     "events": [{"time": 0.07, "function": "RunAudio"}, {"time": 0.42, "function": "RunAudio"}]},
    {"name": "Jump", "length": 0.9}, {"name": "Up", "length": 0.6}, {"name": "Down", "length": 0.5},
    {"name": "Aim", "length": 1.5, "loop": true}, {"name": "Stand", "length": 3, "loop": true},
    {"name": "Crouch", "length": 3, "loop": true}
  ],
  "layers": [
    {"name": "Base", "default": "Move", "states": [
      {"name": "Move", "blend": "Move", "clips": [{"clip": "Idle", "threshold": 0}, {"clip": "Walk", "threshold": 1},
                                                  {"clip": "Run", "threshold": 2}],
       "transitions": [{"to": "Jump", "conditions": [{"parameter": "Jump"}], "duration": 0.1}]},
      {"name": "Jump", "clip": "Jump", "transitions": [{"to": "Move", "exitTime": 0.95, "duration": 0.15}]}
    ]},
    {"name": "Arms", "weight": 1, "default": "Empty", "states": [
      {"name": "Empty", "transitions": [{"to": "Up", "conditions": [{"parameter": "Up"}], "duration": 0.1}]},
      {"name": "Up", "clip": "Up", "transitions": [{"to": "Down", "exitTime": 1, "duration": 0.1}]},
      {"name": "Down", "clip": "Down", "transitions": [
        {"to": "Aim", "exitTime": 1, "duration": 0.1, "conditions": [{"parameter": "Gun"}]},
        {"to": "Empty", "exitTime": 1, "duration": 0.1, "conditions": [{"parameter": "Gun", "mode": "isClear"}]}]},
      {"name": "Aim", "clip": "Aim", "transitions": [
        {"to": "Up", "conditions": [{"parameter": "Up"}], "duration": 0.1}]}
    ]},
    {"name": "Posture", "weight": 0.5, "default": "Stand", "states": [
      {"name": "Stand", "clip": "Stand",
       "transitions": [{"to": "Crouch", "conditions": [{"parameter": "Squat"}], "duration": 0.2}]},
      {"name": "Crouch", "clip": "Crouch",
       "transitions": [{"to": "Stand", "conditions": [{"parameter": "Squat", "mode": "isClear"}], "duration": 0.2}]}
    ]}
  ]
})";

constexpr int Animators = 200;
constexpr float Step = 1.0f / 60;

// Boots a fresh engine and fills an empty scene with the animators. The benchmark library may call
// a benchmark function several times while it looks for an iteration count, so each call boots
// here and must end with Engine::Shutdown. The returned pointers are only borrowed.
std::vector<Animator*> BootCrowd()
{
    EngineConfig config;
    // A folder of its own under the temporary directory keeps the bench away from real saves.
    config.persistentPath = (std::filesystem::temp_directory_path() / "blightgate-bench").string();
    Engine::Boot(config);
    // Silences the console so that printing does not count in the measured time.
    Log::SetConsole(false);
    SceneManager::CreateEmpty("Bench");
    Assets::RegisterText("Bench/Humanoid.json", Humanoid);
    // One graph, built from the text above, is shared by all the animators.
    AnimatorGraph* controller = Assets::Load<AnimatorGraph>("Bench/Humanoid");
    std::vector<Animator*> crowd;
    for (int i = 0; i < Animators; ++i)
    {
        auto* a = SceneObject::Create("Actor" + std::to_string(i))->AddComponent<Animator>();
        a->SetController(controller);
        // Actors 0 to 5 get 0, 1.5, 2, 0.5, 1 and 2.5, then the pattern repeats. With thresholds
        // at 0, 1 and 2 this gives values on a clip, between two clips and past the last one.
        a->SetFloat("Move", static_cast<float>(i % 3) + 0.5f * static_cast<float>(i % 2));
        // Even actors go on from Down to Aim, odd ones back to Empty, so both exits of that state
        // are used.
        a->SetBool("Gun", i % 2 == 0);
        // The start values spread from 0 to 0.995, so the loops and footstep events of the crowd
        // do not all fall in the same frame.
        a->Play("Move", 0, static_cast<float>(i) / Animators);
        crowd.push_back(a);
    }
    return crowd;
}

/// Every few frames some actors jump, switch weapons or crouch, so transitions run throughout.
void Stir(std::vector<Animator*>& crowd, std::uint64_t frame)
{
    // Touches every twentieth actor, 10 of the 200 in each frame, and each actor once in 20
    // frames.
    for (std::size_t i = frame % 20; i < crowd.size(); i += 20)
    {
        Animator* a = crowd[i];
        // frame / 20 grows by one each time an actor's turn comes round, so its action changes:
        // actor 7 gets Up at frame 7, Squat at 27 and Jump at 47. Neighbours in one frame differ
        // too, as 27 gets Jump at frame 7.
        switch ((frame / 20 + i) % 3)
        {
        case 0:
            a->RaiseTrigger("Jump");
            break;
        case 1:
            a->RaiseTrigger("Up");
            break;
        default:
            a->SetBool("Squat", !a->GetBool("Squat"));
        }
    }
}

void BM_AnimationStep200Animators3Layers(benchmark::State& state)
{
    std::vector<Animator*> crowd = BootCrowd();
    std::uint64_t frame = 0;
    // 600 frames are 10 s of animation; an actor's three actions take 60 frames, so each actor
    // goes through them ten times before timing starts.
    for (int i = 0; i < 600; ++i) // warm up: every buffer has grown, every transition has run
    {
        Stir(crowd, frame++);
        AnimationSystem::StepAll(Step);
    }
    // Each step meets parameters changed since the last one, changed untimed.
    Stir(crowd, frame++);
    // The second function runs untimed after a step and prepares the next one. It uses its own
    // counter, which carries on from the warm-up, so the pattern of actions does not start over.
    benchsupport::TimeFrames(
        state, [] { AnimationSystem::StepAll(Step); }, [&](std::uint64_t) { Stir(crowd, frame++); });
    // Read before the shutdown, so the report shows how many animators were really active.
    state.counters["animators"] = static_cast<double>(AnimationSystem::ActiveCount());
    Engine::Shutdown();
}
BENCHMARK(BM_AnimationStep200Animators3Layers)->Unit(benchmark::kMicrosecond);

/// The same step through the whole engine frame (every other module's step included, parameters set by name).
void BM_EngineFrame200Animators3Layers(benchmark::State& state)
{
    std::vector<Animator*> crowd = BootCrowd();
    std::uint64_t frame = 0;
    for (int i = 0; i < 600; ++i)
    {
        Stir(crowd, frame++);
        Engine::Frame(Step);
    }
    // Taken after the warm-up, so allocations made while buffers grow are not counted.
    const std::uint64_t before = benchsupport::AllocationCount();
    std::uint64_t frames = 0;
    for (auto _ : state)
    {
        // Writes each value back unchanged: the blend stays the same, but the frame pays for a
        // read and a write by name per actor. This part is timed and its allocations counted. Stir
        // is not called here, so no new actions start during the timed frames.
        for (Animator* a : crowd)
            a->SetFloat("Move", a->GetFloat("Move"));
        Engine::Frame(Step);
        ++frames;
    }
    // An average over the timed frames, read before the shutdown so that the teardown adds nothing
    // to it.
    state.counters["allocs_per_frame"] =
        static_cast<double>(benchsupport::AllocationCount() - before) / static_cast<double>(frames);
    Engine::Shutdown();
}
BENCHMARK(BM_EngineFrame200Animators3Layers)->Unit(benchmark::kMicrosecond);
} // namespace
