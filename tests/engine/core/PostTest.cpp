/*
 * Checks that actions queued with Engine::Post run on the main thread in the posted-actions step
 * of a later frame, in order, and are dropped when their session or owner has ended. Posted
 * lambdas call Record, which notes text, thread and frame phase in the shared list g_ran. The
 * tests step the harness and then read that list, either as bare texts or as whole entries. Worker
 * threads are joined before the next step, so their posts are queued by then.
 */
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace engine;
using testsupport::EngineHarness;

namespace
{
/// What the posted actions did, each with the thread and the frame step it ran in.
struct Ran
{
    std::string what;
    bool onMain;
    FramePhase phase;
    bool operator==(const Ran&) const = default;
};
std::vector<Ran> g_ran;

void Record(const std::string& what)
{
    // Thread and phase are read at the moment of the call, so this must be called from inside the
    // posted action to describe where it ran.
    g_ran.push_back({what, IsMainThread(), Engine::CurrentPhase()});
}

std::vector<std::string> RanTexts()
{
    std::vector<std::string> texts;
    for (const Ran& r : g_ran)
        texts.push_back(r.what);
    return texts;
}

class Owner : public Script
{
    ENGINE_COMPONENT(Owner, Script)
public:
    std::string label = "owner";
};

/// Posts from its OnDestroy, which a shutdown runs.
class Poster : public Script
{
    ENGINE_COMPONENT(Poster, Script)
public:
    void OnDestroy() override
    {
        // Runs inside Engine::Shutdown, so the action is queued while the session is already
        // ending.
        Engine::Post([] { Record("stale"); });
    }
};

class PostTest : public ::testing::Test
{
protected:
    void SetUp() override { g_ran.clear(); }
};
} // namespace

TEST_F(PostTest, actions_from_any_thread_run_on_the_main_thread_at_the_next_frame_in_the_order_posted)
{
    EngineHarness harness;
    std::thread other(
        []
        {
            for (int i = 0; i < 100; ++i)
                Engine::Post([i] { Record("thread " + std::to_string(i)); });
        });
    // Joining first fixes the order: the 100 thread actions are queued before "main".
    other.join();
    Engine::Post(
        []
        {
            Record("main");
            Engine::Post([] { Record("posted while running"); });
        });
    EXPECT_TRUE(g_ran.empty()) << "posting never runs an action at once";
    harness.Frame();

    std::vector<std::string> expected;
    for (int i = 0; i < 100; ++i)
        expected.push_back("thread " + std::to_string(i));
    expected.push_back("main");
    EXPECT_EQ(RanTexts(), expected);
    for (const Ran& r : g_ran)
    {
        EXPECT_TRUE(r.onMain) << r.what;
        EXPECT_EQ(r.phase, FramePhase::PostedActions) << r.what;
    }
    g_ran.clear();
    harness.Frame();
    EXPECT_EQ(RanTexts(), std::vector<std::string>{"posted while running"})
        << "an action posted by an action waits a frame";
}

TEST_F(PostTest, an_action_posted_as_a_session_ends_never_runs_in_the_next_one)
{
    struct Case
    {
        const char* when;
        std::function<void(EngineHarness&)> post; ///< posts "stale" at some point of a session's end
    };
    const Case cases[] = {
        {"after the shutdown, before the next boot",
         [](EngineHarness&)
         {
             Engine::Shutdown();
             Engine::Post([] { Record("stale"); });
         }},
        {"from a script destroyed by the shutdown",
         [](EngineHarness& h)
         {
             h.Create("Poster")->AddComponent<Poster>();
             Engine::Shutdown();
         }},
        {"by another thread while the engine is down",
         [](EngineHarness&)
         {
             Engine::Shutdown();
             std::thread([] { Engine::Post([] { Record("stale"); }); }).join();
         }},
    };
    for (const Case& c : cases)
    {
        g_ran.clear();
        {
            EngineHarness first;
            // Each case shuts the engine down itself, so the harness is then destroyed with the
            // engine already down.
            c.post(first);
        }
        EngineHarness second;
        // Two frames, so that a stale action delayed by one frame would show up too.
        second.Frames(2);
        EXPECT_TRUE(g_ran.empty()) << c.when;
    }
}

TEST_F(PostTest, an_action_whose_owner_is_gone_by_its_turn_is_dropped)
{
    struct Case
    {
        const char* name;
        std::function<void(SceneObject&, Owner&)> between; ///< runs after the post, before the frame
        bool runs;
    };
    const Case cases[] = {
        {"owner alive", [](SceneObject&, Owner&) {}, true},
        {"owner's object destroyed", [](SceneObject& o, Owner&) { Destroy(&o); }, false},
        {"owner component destroyed, its object alive", [](SceneObject&, Owner& c) { Destroy(&c); }, false},
        {"owner destroyed by an earlier action of the same frame",
         [](SceneObject& o, Owner&)
         {
             // Holds a Ref rather than a plain pointer because the action runs later, in the
             // frame.
             Ref<SceneObject> object(&o);
             Engine::Post([object] { Destroy(object.Get()); }); // queued ahead of the owned action
         },
         false},
    };
    for (const Case& c : cases)
    {
        g_ran.clear();
        EngineHarness harness;
        SceneObject* object = harness.Create("Owner");
        Owner* owner = object->AddComponent<Owner>();
        // Runs before the owned action is posted. In the last case the destroying action is thus
        // first in the queue and removes the owner before the owned action's turn; in the two
        // cases before it the owner is already destroyed when its Ref is made.
        c.between(*object, *owner);
        Engine::Post(Ref<Owner>(owner), [] { Record("owned"); });
        harness.Frame();
        EXPECT_EQ(!g_ran.empty(), c.runs) << c.name;
    }
}

TEST_F(PostTest, a_listener_made_with_ToMainThread_calls_its_target_on_the_main_thread_with_copies_of_the_arguments)
{
    EngineHarness harness;
    Owner* owner = harness.Create("Owner")->AddComponent<Owner>();
    owner->label = "provider";
    std::function<void(const std::string&, int)> listener =
        ToMainThread(Ref<Owner>(owner), [](Owner& o, const std::string& placement, int code)
                     { Record(o.label + " " + placement + " " + std::to_string(code)); });

    // The temporary string dies with this statement in the worker, before the frame uses it, so
    // the queued call must hold its own copy to yield "provider reward-1 7".
    std::thread([&listener] { listener(std::string("reward") + "-1", 7); }).join(); // the argument is gone after it
    EXPECT_TRUE(g_ran.empty());
    harness.Frame();
    ASSERT_EQ(g_ran, (std::vector<Ran>{{"provider reward-1 7", true, FramePhase::PostedActions}}));

    g_ran.clear();
    std::thread([&listener] { listener("late", 8); }).join();
    // The call is already queued here; it is the owner's end before the frame that drops it.
    Destroy(owner->GetSceneObject());
    harness.Frames(2);
    EXPECT_TRUE(g_ran.empty()) << "a call for a target destroyed before its turn is dropped";
}
