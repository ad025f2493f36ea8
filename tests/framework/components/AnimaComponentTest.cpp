#include "framework/components/AnimaComponent.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorGraph.h"
#include "tests/framework/ClosureWatch.h"
#include "tests/framework/FrameworkProbes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// "Run" loops over a clip of 1 s named "RunClip"; "Attack" plays once; layer 1 has "Up".
const char* Controller = R"({
  "clips": [{"name": "RunClip", "length": 1, "loop": true}, {"name": "AttackClip", "length": 1},
            {"name": "UpClip", "length": 1, "loop": true}],
  "layers": [{"name": "Base", "default": "Run",
              "states": [{"name": "Run", "clip": "RunClip"}, {"name": "Attack", "clip": "AttackClip"},
                         {"name": "Idle", "clip": "RunClip"}]},
             {"name": "Arms", "default": "Up", "states": [{"name": "Up", "clip": "UpClip"},
                                                          {"name": "Lower", "clip": "AttackClip"}]}]})";

/// An actor with an animator and an AnimaComponent taken at its awake; the test sets the state's normalised time
/// before each step.
class AnimaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        controller = engine::AnimatorGraph::FromJsonText(Controller, "Test/Actor");
        entity = harness.Add<probes::WorldProbe>("Actor");
        engine::SceneObject* model = harness.Create("Model", entity->GetSceneObject());
        animator = model->AddComponent<engine::Animator>();
        animator->SetController(controller.get());
        anima = entity->EntityAddComponent<AnimaComponent>();
        harness.Start();
    }

    /// Adds an event on "Run" whose callbacks write S, A and E into the frame's letters.
    AnimaEvent* Add(float start, float end, bool delect = false, const std::string& state = "Run", int layer = 0)
    {
        return anima->AddEvent(
            state, layer, start, end, [this] { letters += "S"; }, [this] { letters += "A"; },
            [this] { letters += "E"; }, delect);
    }
    /// Steps once at each normalised time ("Idle:0.2" puts the layer in another state) and gives each step's letters
    /// ("-" when nothing ran).
    std::vector<std::string> Run(const std::vector<std::string>& times)
    {
        std::vector<std::string> out;
        for (const std::string& t : times)
        {
            std::size_t colon = t.find(':');
            std::string state = colon == std::string::npos ? "Run" : t.substr(0, colon);
            float time = std::stof(colon == std::string::npos ? t : t.substr(colon + 1));
            animator->Play(state, 0, time);
            letters.clear();
            anima->ComponentOnUpdate();
            out.push_back(letters.empty() ? "-" : letters);
        }
        return out;
    }

    probes::WorldHarness harness;
    std::unique_ptr<engine::AnimatorGraph> controller;
    probes::WorldProbe* entity = nullptr;
    engine::Animator* animator = nullptr;
    AnimaComponent* anima = nullptr;
    std::string letters;
};

struct EventCase
{
    const char* what;
    float start, end;
    bool delect;
    std::vector<std::string> times;
    std::vector<std::string> expected;
};

class AnimaEventTest : public AnimaTest, public ::testing::WithParamInterface<EventCase>
{
};
} // namespace

TEST_F(AnimaTest, the_component_takes_the_animator_of_its_entity_or_below_at_awake)
{
    EXPECT_EQ(anima->animator.Get(), animator);
}

TEST_P(AnimaEventTest, every_point_passed_over_fires_once_in_order)
{
    const EventCase& c = GetParam();
    Add(c.start, c.end, c.delect);
    EXPECT_EQ(Run(c.times), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnimaEventTest,
    ::testing::Values(
        // Equal start and end: the end fires one frame after the start, and both again in the next loop.
        EventCase{"equal_times_on_a_loop",
                  0.5f,
                  0.5f,
                  false,
                  {"0.2", "0.5", "0.6", "0.9", "1.2", "1.5", "1.6"},
                  {"-", "S", "E", "-", "-", "S", "E"}},
        EventCase{
            "removed_after_its_end", 0.7f, 0.7f, true, {"0.6", "0.75", "0.8", "1.7", "1.8"}, {"-", "S", "E", "-", "-"}},
        EventCase{"action_strictly_between",
                  0.2f,
                  0.8f,
                  false,
                  {"0.1", "0.3", "0.5", "0.7", "0.9", "0.95"},
                  {"-", "S", "A", "A", "E", "-"}},
        // A long frame passing the start, the end and the wrap fires both, then re-arms for the next loop.
        EventCase{"long_frame_over_start_end_and_wrap",
                  0.2f,
                  0.8f,
                  false,
                  {"0.1", "1.05", "1.3", "1.9"},
                  {"-", "SE", "S", "E"}},
        EventCase{"long_frame_over_end_wrap_and_start", 0.2f, 0.8f, false, {"0.3", "1.25", "1.5"}, {"S", "ES", "A"}},
        EventCase{"a_frame_over_two_wraps", 0.2f, 0.8f, false, {"0.1", "2.5", "2.9"}, {"-", "SESES", "E"}},
        EventCase{"a_long_frame_before_removal", 0.2f, 0.8f, true, {"0.1", "1.5", "1.9"}, {"-", "SE", "-"}},
        // Interrupted after its start: entering again does not fire the start again before a wrap.
        EventCase{"interrupted_after_the_start",
                  0.2f,
                  0.8f,
                  false,
                  {"0.3", "Idle:0.5", "0.1", "0.5", "0.9"},
                  {"S", "-", "A", "A", "E"}},
        // The state starting over abandons its pass: a span it opened gets its end, then the new play begins.
        EventCase{"the_state_starting_over", 0.2f, 0.8f, false, {"0.3", "0.5", "0.1", "0.3"}, {"S", "A", "E", "S"}},
        // Started over before reaching its start: a point the animation never reached does not fire.
        EventCase{"started_over_before_the_start",
                  0.5f,
                  0.5f,
                  false,
                  {"0.1", "0.3", "0.05", "0.4", "0.5", "0.6"},
                  {"-", "-", "-", "-", "S", "E"}},
        // Replayed in the frame after it wrapped: the wrap closed the pass, the replay is no pass of its own.
        EventCase{"replayed_just_after_its_end",
                  0.3f,
                  0.3f,
                  false,
                  {"0.2", "0.35", "0.4", "1.01", "0.02", "0.3", "0.35", "1.05", "0.01", "0.31"},
                  {"-", "S", "E", "-", "-", "S", "E", "-", "-", "S"}},
        // A long frame after a replay: the new play's own passes still count.
        EventCase{"a_long_frame_after_a_replay", 0.3f, 0.3f, false, {"0.5", "0.1", "1.1"}, {"S", "E", "SE"}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(AnimaTest, the_event_time_is_minus_one_in_another_state_and_one_at_a_wrap)
{
    AnimaEvent* e = Add(0.2f, 0.8f);
    animator->Play("Idle", 0, 0.5f);
    EXPECT_EQ(anima->AnimaEventTime(*e), -1);
    anima->ComponentOnUpdate();
    EXPECT_EQ(e->curTime, -1);
    animator->Play("Run", 0, 1.25f);
    EXPECT_FLOAT_EQ(anima->AnimaEventTime(*e), 0.25f);
    e->curTime = 0.5f;
    EXPECT_EQ(anima->AnimaEventTime(*e), 1);
}

TEST_F(AnimaTest, events_on_another_layer_follow_that_layers_state)
{
    Add(0.5f, 0.5f, false, "Up", 1);
    animator->Play("Up", 1, 0.6f);
    anima->ComponentOnUpdate();
    EXPECT_EQ(letters, "S");
    letters.clear();
    Add(0.5f, 0.5f, false, "Up", 0); // "Up" is not on layer 0
    animator->Play("Up", 1, 0.7f);
    anima->ComponentOnUpdate();
    EXPECT_EQ(letters, "E");
}

TEST_F(AnimaTest, removing_by_name_takes_the_most_recent_event_of_that_state)
{
    AnimaEvent* first = Add(0.1f, 0.2f);
    Add(0.3f, 0.4f);
    AnimaEvent* other = Add(0.1f, 0.2f, false, "Attack");
    anima->RemoveEvent("Run");
    ASSERT_EQ(anima->_animaEvents.size(), 2u);
    EXPECT_EQ(anima->_animaEvents[0].get(), first);
    EXPECT_EQ(anima->_animaEvents[1].get(), other);
    anima->RemoveEvent("Nothing");
    anima->RemoveEvent(0);
    EXPECT_EQ(anima->_animaEvents.front().get(), other);
    EXPECT_THROW(anima->RemoveEvent(5), engine::IndexOutOfRangeError);
}

TEST_F(AnimaTest, an_event_may_remove_itself_or_others_from_its_callbacks)
{
    AnimaEvent* a = Add(0.1f, 0.9f);
    Add(0.1f, 0.9f);
    a->startCallback = [this] { anima->_animaEvents.clear(); };
    animator->Play("Run", 0, 0.5f);
    anima->ComponentOnUpdate(); // the later event runs first, then the earlier one clears the list
    EXPECT_TRUE(anima->_animaEvents.empty());
}

TEST_F(AnimaTest, queries_read_the_layers_state_time_and_transition)
{
    animator->Play("Attack", 0, 1.2f);
    EXPECT_TRUE(anima->IsPlaying("Attack", 0));
    EXPECT_TRUE(anima->PlayEnd("Attack", 0));
    EXPECT_FLOAT_EQ(anima->PlayTime("Attack", 0), 1.2f);
    EXPECT_EQ(anima->PlayTime("Run", 0), -1);
    EXPECT_TRUE(anima->IsName("AttackClip", 0)); // the clip's name, not the state's
    EXPECT_FALSE(anima->IsName("Attack", 0));
    animator->CrossFade("Run", 0.5f, 0);
    ASSERT_TRUE(animator->InTransition(0));
    EXPECT_FALSE(anima->PlayEnd("Attack", 0));
    EXPECT_FALSE(anima->IsPlaying("Attack", 0));
    EXPECT_FALSE(anima->IsName("AttackClip", 0));
    EXPECT_FALSE(anima->IsPlaying("Up", 5)); // no such layer
}

TEST_F(AnimaTest, a_long_frame_of_the_running_animator_fires_the_start_and_the_end_before_the_wrap)
{
    Add(0.2f, 0.8f);
    std::vector<std::string> perFrame;
    for (float dt : {0.1f, 1.0f, 0.25f})
    {
        letters.clear();
        harness.Frame(dt); // the world step reads the time the animator reached in the frame before
        perFrame.push_back(letters.empty() ? "-" : letters);
    }
    // Times seen: 0 (first frame), 0.1, 1.1 (over start, end and wrap).
    EXPECT_EQ(perFrame, (std::vector<std::string>{"-", "-", "SE"}));
}

// The three kinds of users, on the running animator at 60 frames a second: a blow at 0.3 of a clip replayed each
// time it ends, a bark at 0.5 of a loop whose state is also entered afresh, and a one-shot event of a clip on the
// arms layer.
TEST_F(AnimaTest, each_play_or_loop_of_a_state_fires_its_points_once)
{
    int blows = 0, barks = 0, arms = 0;
    anima->AddEvent(
        "Attack", 0, 0.3f, 0.3f, [&] { ++blows; }, nullptr, nullptr, false);
    animator->Play("Attack", 0, 0);
    int plays = 1;
    for (int frame = 0; frame < 600; ++frame)
    {
        harness.Frame(1.0f / 60);
        if (anima->PlayEnd("Attack", 0))
        {
            // As a state machine does in its own update: the events have seen the end before the replay.
            harness.Frame(1.0f / 60);
            animator->Play("Attack", 0, 0);
            ++plays;
        }
    }
    EXPECT_GE(plays, 9);
    EXPECT_GE(blows, plays - 1); // the last play may end the test before its blow
    EXPECT_LE(blows, plays);

    anima->_animaEvents.clear();
    anima->AddEvent(
        "Run", 0, 0.5f, 0.5f, [&] { ++barks; }, nullptr, nullptr, false);
    // Twelve plays of the 1 s loop, each entered afresh: the even ones at their end, the odd ones cut at 0.3.
    animator->Play("Run", 0, 0);
    for (int play = 0; play < 12;)
    {
        harness.Frame(1.0f / 60);
        const float t = anima->PlayTime("Run", 0);
        if (t >= (play % 2 == 0 ? 1.0f : 0.3f))
        {
            animator->Play("Run", 0, 0);
            ++play;
        }
    }
    EXPECT_EQ(barks, 6);

    anima->AddEvent(
        "Lower", 1, 0.9f, 0.9f, [&] { ++arms; }, nullptr, nullptr, true);
    animator->Play("Lower", 1, 0);
    for (int frame = 0; frame < 180; ++frame)
    {
        harness.Frame(1.0f / 60);
        if (anima->PlayEnd("Lower", 1))
            animator->Play("Lower", 1, 0);
    }
    EXPECT_EQ(arms, 1);
    EXPECT_EQ(anima->_animaEvents.size(), 1u); // the one-shot removed itself
}

TEST(AnimaWithoutAnimatorTest, an_entity_without_an_animator_plays_nothing)
{
    probes::WorldHarness harness;
    auto* entity = harness.Add<probes::WorldProbe>("Prop");
    auto* anima = entity->EntityAddComponent<AnimaComponent>();
    harness.Start();
    bool fired = false;
    anima->AddEvent(
        "Run", 0, 0, 0, [&] { fired = true; }, nullptr, nullptr, false);
    harness.Frames(3);
    EXPECT_FALSE(fired);
    EXPECT_FALSE(anima->IsPlaying("Run", 0));
    EXPECT_EQ(anima->PlayTime("Run", 0), -1);
}

TEST_F(AnimaTest, event_callbacks_that_clear_themselves_run_to_their_end)
{
    AnimaEvent* e = Add(0.2f, 0.6f);
    probes::ClosureWatch start, action, end;
    e->startCallback = probes::ClearsItself(e->startCallback, start);
    e->actionCallback = probes::ClearsItself(e->actionCallback, action);
    e->endCallback = probes::ClearsItself(e->endCallback, end);
    start.Release();
    action.Release();
    end.Release();
    Run({"0.3", "0.4", "0.7"});
    EXPECT_TRUE(start.Survived());
    EXPECT_TRUE(action.Survived());
    EXPECT_TRUE(end.Survived());
}
