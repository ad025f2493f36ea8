// The animator component on the frame: clip events as messages, scene files, overrides, time and lifecycle.
#include "engine/animation/Animator.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/AnimatorGraph.h"
#include "engine/core/Assets.h"
#include "engine/core/Find.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Script.h"
#include "engine/core/Time.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using testsupport::EngineHarness;

namespace
{
// Records the messages that arrive at its object as plain strings, so a test can compare a whole
// run of clip events, order included, with one list. It hears nothing until Listen names a
// message.
class AnimEventProbe : public Script
{
    ENGINE_COMPONENT(AnimEventProbe, Script)
public:
    std::vector<std::string> heard;
    std::string destroyOn;
    // A handler that destroys the object takes heard with it, so a test that does this reads the
    // copy kept here.
    std::vector<std::string>* sink = nullptr; // outlives the probe
    void Listen(const std::string& name)
    {
        // name is captured by value because the reference parameter ends with this call, while the
        // handler runs on later frames.
        OnMessage(name,
                  [this, name](const MessageArgument& arg)
                  {
                      // An int argument goes in brackets and any other kind is dropped: Foot with
                      // 1 becomes "Foot(1)", Bang without an argument stays "Bang".
                      heard.push_back(name + (std::holds_alternative<int>(arg)
                                                  ? "(" + std::to_string(std::get<int>(arg)) + ")"
                                                  : std::string()));
                      if (sink)
                          sink->push_back(heard.back());
                      if (name == destroyOn)
                          Destroy(GetSceneObject());
                  });
    }
};

// The event times are sums of powers of two, so floats hold them exactly and a step can land right
// on an event. No default state is named; the tests expect the layer to begin in Walk, the first
// one listed.
const char* const Controller = R"({
  "parameters": [{"name": "Shoot", "type": "trigger"}],
  "clips": [
    {"name": "Walk", "length": 1, "loop": true,
     "events": [{"time": 0.125, "function": "Foot", "argument": 1}, {"time": 0.625, "function": "Foot", "argument": 2}]},
    {"name": "Fire", "length": 0.5, "events": [{"time": 0.25, "function": "Bang"}]}
  ],
  "layers": [{"name": "Base", "states": [
    {"name": "Walk", "clip": "Walk",
     "transitions": [{"to": "Fire", "conditions": [{"parameter": "Shoot"}], "duration": 0}]},
    {"name": "Fire", "clip": "Fire", "transitions": [{"to": "Walk", "exitTime": 1, "duration": 0}]}
  ]}]
})";

struct Rig
{
    SceneObject* object;
    Animator* animator;
    AnimEventProbe* probe;
};

Rig MakeRig(EngineHarness& harness)
{
    Assets::RegisterText("Anim/Soldier.json", Controller);
    SceneObject* o = harness.Create("Soldier");
    auto* probe = o->AddComponent<AnimEventProbe>();
    probe->Listen("Foot");
    probe->Listen("Bang");
    auto* animator = o->AddComponent<Animator>();
    animator->SetController(Assets::Load<AnimatorGraph>("Anim/Soldier"));
    return {o, animator, probe};
}
} // namespace

// The first step ends at 0.0625 s, short of the event at 0.125. The second runs on to 0.6875 s and
// passes 0.125 and 0.625. Walk lasts 1 s, so its normalized time equals seconds here.
TEST(Animator, clip_events_reach_the_object_as_messages_in_order)
{
    EngineHarness harness;
    Rig rig = MakeRig(harness);
    ASSERT_NE(rig.animator->Controller(), nullptr);
    harness.Frame(0.0625f);
    EXPECT_TRUE(rig.probe->heard.empty());
    // One long frame passes both footsteps.
    harness.Frame(0.625f);
    EXPECT_EQ(rig.probe->heard, (std::vector<std::string>{"Foot(1)", "Foot(2)"}));
    EXPECT_FLOAT_EQ(rig.animator->CurrentState(0).normalizedTime, 0.6875f);
}

// A frame adds frame time x time scale x speed: 0.25 x 1 x 2 gives 0.5, scale 0 adds nothing, and
// 0.25 x 0.5 x 2 brings it to 0.75.
TEST(Animator, follows_scaled_time_and_its_speed)
{
    EngineHarness harness;
    Rig rig = MakeRig(harness);
    rig.animator->SetSpeed(2);
    harness.Frame(0.25f);
    EXPECT_FLOAT_EQ(rig.animator->CurrentState(0).normalizedTime, 0.5f);
    Time::SetTimeScale(0);
    harness.Frame(0.25f);
    EXPECT_FLOAT_EQ(rig.animator->CurrentState(0).normalizedTime, 0.5f);
    Time::SetTimeScale(0.5f);
    harness.Frame(0.25f);
    EXPECT_FLOAT_EQ(rig.animator->CurrentState(0).normalizedTime, 0.75f);
}

TEST(Animator, a_trigger_plays_a_one_shot_state_that_returns_at_its_exit_time)
{
    EngineHarness harness;
    Rig rig = MakeRig(harness);
    rig.animator->RaiseTrigger("Shoot");
    harness.Frame(1.0f / 64);
    EXPECT_TRUE(rig.animator->CurrentState(0).IsName("Fire"));
    // Taking the transition uses up the trigger. Were it still set, the return to Walk would lead
    // straight back into Fire.
    EXPECT_FALSE(rig.animator->GetBool("Shoot"));
    harness.Frames(32);
    // Fire passes its event at 0.25 s and leaves at 0.5 s. No Foot is expected, so the resumed
    // Walk must still be short of 0.125 s when the frames end.
    EXPECT_EQ(rig.probe->heard, (std::vector<std::string>{"Bang"}));
    EXPECT_TRUE(rig.animator->CurrentState(0).IsName("Walk"));
}

TEST(Animator, destroying_the_object_in_an_event_stops_the_remaining_events)
{
    EngineHarness harness;
    Rig rig = MakeRig(harness);
    std::vector<std::string> heard;
    rig.probe->sink = &heard;
    rig.probe->destroyOn = "Foot";
    // Both footsteps are due in this one frame. The handler of the first destroys the object, and
    // the second must then be dropped.
    harness.Frame(0.75f);
    EXPECT_EQ(heard, (std::vector<std::string>{"Foot(1)"}));
    harness.Frame();
    EXPECT_EQ(AnimationSystem::ActiveCount(), 0u);
}

TEST(Animator, starts_again_from_its_defaults_when_enabled_again)
{
    EngineHarness harness;
    Rig rig = MakeRig(harness);
    // Fire is not the state the layer starts in, so finding Walk afterwards proves a reset and not
    // a state that was kept.
    rig.animator->Play("Fire", 0, 0.5f);
    rig.object->SetActive(false);
    harness.Frame();
    rig.object->SetActive(true);
    EXPECT_TRUE(rig.animator->CurrentState(0).IsName("Walk"));
    EXPECT_FLOAT_EQ(rig.animator->CurrentState(0).normalizedTime, 0);
}

TEST(Animator, an_unknown_state_is_a_warning_and_changes_nothing)
{
    EngineHarness harness;
    Rig rig = MakeRig(harness);
    EXPECT_FALSE(rig.animator->Play("Swim"));
    EXPECT_TRUE(rig.animator->CurrentState(0).IsName("Walk"));
    EXPECT_EQ(EngineHarness::LogCount(LogKind::Warning), 1);
}

TEST(Animator, an_override_made_at_run_time_swaps_a_clip_and_the_state_reports_its_length)
{
    EngineHarness harness;
    Rig rig = MakeRig(harness);
    harness.Frame(0.25f);
    ClipOverrideController overrides(rig.animator->Controller());
    rig.animator->SetController(&overrides);
    EXPECT_FLOAT_EQ(rig.animator->CurrentState(0).normalizedTime, 0.25f); // same graph: the state goes on
    // Twice as long as the clip it replaces. The animator ends up pointing at this local, so it
    // must stay alive while frames run.
    AnimationClip march("Walk", 2, true);
    // This is a copy, so editing its entries changes nothing until ApplyOverrides hands them back.
    std::vector<ClipOverride> pairs = overrides.Overrides();
    for (ClipOverride& p : pairs)
        if (p.original->Name() == "Walk")
            p.replacement = &march;
    overrides.ApplyOverrides(pairs);
    EXPECT_FLOAT_EQ(rig.animator->CurrentState(0).length, 2);
    ASSERT_EQ(rig.animator->CurrentClips(0).size(), 1u);
    EXPECT_EQ(rig.animator->CurrentClips(0)[0].clip, &march);
    harness.Frame(0.5f);
    // The state stood at 0.25 and the new clip lasts 2 s, so 0.5 s adds 0.25. With the old length
    // of 1 s it would read 0.75.
    EXPECT_FLOAT_EQ(rig.animator->CurrentState(0).normalizedTime, 0.5f);
}

TEST(Animator, comes_from_a_scene_file_with_its_controller_by_path)
{
    EngineHarness harness("");
    // The scene text names the probe by its type, so the type must be registered before LoadNow.
    TypeRegistry::Register<AnimEventProbe>();
    Assets::RegisterText("Anim/Clips/animations.json", R"([{"name": "Sway", "length": 4, "loop": true,
        "events": [{"time": 1, "function": "Foot"}]}, {"name": "Sway2", "length": 8, "loop": true}])");
    Assets::RegisterText("Anim/Tree.json",
                         R"({"layers": [{"states": [{"name": "Idle", "clip": "Anim/Clips/Sway"}]}]})");
    // In an override the key is the bare name of the base's clip, while the value is the full
    // asset path of its replacement.
    Assets::RegisterText("Anim/TreeSlow.json", R"({"base": "Anim/Tree", "overrides": {"Sway": "Anim/Clips/Sway2"}})");
    SceneManager::RegisterSceneText("Forest", R"({"format": 1, "objects": [
      {"name": "Oak", "components": [{"type": "Animator", "controller": {"asset": "Anim/Tree"}, "speed": 2},
                                     {"type": "AnimEventProbe"}]},
      {"name": "Elm", "components": [{"type": "Animator", "controller": {"asset": "Anim/TreeSlow"}}]}]})");
    SceneManager::LoadNow("Forest");
    auto* oak = FindByPath("Oak")->GetComponent<Animator>();
    FindByPath("Oak")->GetComponent<AnimEventProbe>()->Listen("Foot");
    auto* elm = FindByPath("Elm")->GetComponent<Animator>();
    ASSERT_NE(oak->Controller(), nullptr);
    ASSERT_NE(elm->Controller(), nullptr);
    harness.Frame(0.5f);
    // Speed 2 turns 0.5 s into 1 s of the 4 s clip, which is 0.25. That lands exactly on the event
    // at 1 s, and an event the step just reaches counts as passed.
    EXPECT_FLOAT_EQ(oak->CurrentState(0).normalizedTime, 0.25f);
    EXPECT_EQ(FindByPath("Oak")->GetComponent<AnimEventProbe>()->heard, std::vector<std::string>{"Foot"});
    EXPECT_FLOAT_EQ(elm->CurrentState(0).length, 8);
    EXPECT_EQ(Assets::LoadFolder<AnimationClip>("Anim/Clips").size(), 2u);
}

TEST(Animator, damaged_controller_files_are_reported_with_their_place)
{
    EngineHarness harness;
    Assets::RegisterText("Anim/Broken.json", R"({"layers": [{"states": [{"name": "S", "clip": "Missing"}]}]})");
    Assets::RegisterText("Anim/LoopA.json", R"({"base": "Anim/LoopB"})");
    Assets::RegisterText("Anim/LoopB.json", R"({"base": "Anim/LoopA"})");
    // The repeated name costs the first entry too: loading A is expected to give null, not the
    // clip of length 1.
    Assets::RegisterText("Anim/BadList/animations.json", R"([{"name": "A", "length": 1}, {"name": "A", "length": 2}])");
    EXPECT_EQ(Assets::Load<AnimatorGraph>("Anim/Broken"), nullptr);
    EXPECT_EQ(Assets::Load<AnimatorGraph>("Anim/LoopA"), nullptr);
    EXPECT_EQ(Assets::Load<AnimationClip>("Anim/BadList/A"), nullptr);
    std::string all;
    for (const LogEntry& e : Log::Recent())
        all += e.text + "\n";
    EXPECT_NE(all.find("Anim/Broken.json, layer \"Layer 0\", state \"S\": unknown clip \"Missing\""), std::string::npos)
        << all;
    EXPECT_NE(all.find("chain comes back to itself"), std::string::npos) << all;
    EXPECT_NE(all.find("Anim/BadList/animations.json, entry 1: a second clip named \"A\""), std::string::npos) << all;
}
