/*
 * Checks events that test a condition again and again until it holds and then run a callback once.
 * Most tests go through EventManager, which files events under a key; the later ones build an
 * EventAsync directly to reach its continuations, awaiters and failures. The first test of a
 * condition happens inside Add or Run, and later ones follow a pause in real time, so the expected
 * counts come from the number of fixed-length frames run.
 */
#include "framework/managers/EventManager.h"
#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "framework/RegisterFrameworkTypes.h"
#include "framework/managers/AsyncExtend.h"
#include "framework/util/Task.h"
#include "tests/framework/ClosureWatch.h"
#include "tests/framework/FrameworkProbes.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{
// 1/32 s frames: a 100 ms pause ends at the fourth frame after it began.
constexpr float Dt = 1.0f / 32;

class EventManagerTest : public ::testing::Test
{
protected:
    // The framework's types are registered before the harness starts the world.
    EventManagerTest()
    {
        RegisterFrameworkTypes();
        harness.Start();
    }
    EventManager& Events() { return *EventManager::Instance(); }
    void Frames(int n) { harness.Frames(n, Dt); }

    /// A condition that counts its tests and holds once `holds` is set.
    OnBoole<> Counting(int& tests, const bool& holds)
    {
        // Both variables are captured by reference, so they must live as long as the event can
        // still test its condition.
        return [&tests, &holds]
        {
            ++tests;
            return holds;
        };
    }

    probes::WorldHarness harness;
};

// The shared pointer is taken by value, so the suspended routine keeps the event alive. The log is
// only referenced and must outlive it.
engine::Routine AwaitEvent(std::shared_ptr<EventAsync> event, std::vector<std::string>& log)
{
    log.push_back("waiting");
    co_await AsyncExtend::GetAwaiter(*event);
    log.push_back("resumed");
}

// The same wait as a task. It runs during the call up to its first real suspension, so a task on
// an ended event is complete when the call returns.
Task<> AwaitEventInTask(std::shared_ptr<EventAsync> event, std::vector<std::string>& log)
{
    log.push_back("waiting");
    co_await AsyncExtend::GetAwaiter(*event);
    log.push_back("resumed");
}
} // namespace

TEST_F(EventManagerTest, a_condition_that_holds_at_once_runs_the_callback_during_add_and_is_tested_no_more)
{
    int tests = 0, calls = 0;
    bool holds = true;
    Events().Add("ready", Counting(tests, holds), [&] { ++calls; });
    EXPECT_EQ(tests, 1);
    EXPECT_EQ(calls, 1);
    Frames(20);
    EXPECT_EQ(tests, 1);
    EXPECT_EQ(calls, 1);
}

TEST_F(EventManagerTest, the_condition_is_tested_every_100_ms_of_real_time_even_with_time_frozen)
{
    // With the time scale at 0, scaled time stands still; the tests go on because the pause is
    // measured in real time.
    engine::Time::SetTimeScale(0);
    int tests = 0, calls = 0;
    bool holds = false;
    Events().Add("later", Counting(tests, holds), [&] { ++calls; });
    // Add made the first test. Three frames are 93.75 ms, too short; the fourth reaches 125 ms and
    // brings the second. Each pause starts anew, so eight more frames bring two tests and the next
    // four bring the fifth.
    Frames(3);
    EXPECT_EQ(tests, 1) << "no test before 100 ms have passed";
    Frames(1);
    EXPECT_EQ(tests, 2);
    Frames(8);
    EXPECT_EQ(tests, 4);
    holds = true;
    Frames(4);
    EXPECT_EQ(tests, 5);
    EXPECT_EQ(calls, 1);
    Frames(12);
    EXPECT_EQ(tests, 5) << "the event ends once its callback has run";
    EXPECT_EQ(calls, 1);
}

TEST_F(EventManagerTest, a_removed_event_is_tested_at_most_once_more_and_keeps_its_key)
{
    int tests = 0, calls = 0;
    bool holds = false;
    Events().Add("gone", Counting(tests, holds), [&] { ++calls; });
    Frames(4);
    ASSERT_EQ(tests, 2);
    // Removal does not cut the running pause short: the third test still happens at its end, and
    // then the event stops. The key stays taken, so adding it again is refused.
    Events().Remove("gone");
    Frames(24);
    EXPECT_EQ(tests, 3);
    EXPECT_EQ(calls, 0);
    EXPECT_THROW(Events().Add(
                     "gone", [] { return true; }, [] {}),
                 engine::DuplicateKeyError);
}

TEST_F(EventManagerTest, a_stopped_event_whose_condition_holds_at_its_last_test_still_runs_its_callback)
{
    int tests = 0, calls = 0;
    bool holds = false;
    Events().Add("late", Counting(tests, holds), [&] { ++calls; });
    Events().Remove("late");
    // The condition turns true after the removal but before the last test four frames later. That
    // test counts like any other, so the callback runs.
    holds = true;
    Frames(8);
    EXPECT_EQ(tests, 2);
    EXPECT_EQ(calls, 1);
}

TEST_F(EventManagerTest, removing_a_key_never_added_does_nothing)
{
    EXPECT_NO_THROW(Events().Remove("nothing"));
    int calls = 0;
    // Removing an unknown key leaves nothing behind, so the key can still be added.
    Events().Add(
        "nothing", [] { return true; }, [&] { ++calls; });
    EXPECT_EQ(calls, 1);
}

TEST_F(EventManagerTest, a_taken_key_is_refused_and_the_second_event_never_starts)
{
    Events().Add(
        "twice", [] { return false; }, [] {});
    int tests = 0;
    // The key is checked before the event starts: the second condition, which would hold at once,
    // is never called.
    EXPECT_ERROR_TEXT(Events().Add(
                          "twice",
                          [&]
                          {
                              ++tests;
                              return true;
                          },
                          [] {}),
                      "already registered under \"twice\"");
    Frames(8);
    EXPECT_EQ(tests, 0);
}

TEST_F(EventManagerTest, events_go_on_across_a_scene_change)
{
    int tests = 0, calls = 0;
    bool holds = false;
    Events().Add("kept", Counting(tests, holds), [&] { ++calls; });
    engine::SceneManager::CreateEmpty("Next");
    Frames(4);
    EXPECT_EQ(tests, 2);
    holds = true;
    Frames(4);
    EXPECT_EQ(calls, 1);
}

TEST_F(EventManagerTest, an_awaiting_routine_and_continuations_resume_once_the_event_has_ended)
{
    auto event = std::make_shared<EventAsync>();
    bool holds = false;
    std::vector<std::string> log;
    // The condition and callback are set before Run, because Run makes the first test straight
    // away.
    event->onListens = [&] { return holds; };
    event->onCallback = [&] { log.push_back("callback"); };
    event->OnCompleted([&] { log.push_back("continuation"); });
    event->Run();
    engine::Routines::Start(AwaitEvent(event, log), nullptr);
    Frames(8);
    EXPECT_FALSE(event->IsCompleted());
    EXPECT_EQ(log, (std::vector<std::string>{"waiting"}));
    holds = true;
    // Four frames reach the next test; the fifth leaves the routine room to resume. The expected
    // log fixes the order: callback, continuation, awaiting routine.
    Frames(5);
    EXPECT_TRUE(event->IsCompleted());
    EXPECT_EQ(log, (std::vector<std::string>{"waiting", "callback", "continuation", "resumed"}));
    event->OnCompleted([&] { log.push_back("late continuation"); });
    EXPECT_EQ(log.back(), "late continuation") << "a continuation given after the end runs at once";
}

TEST_F(EventManagerTest, a_failing_condition_ends_its_event_with_a_logged_error)
{
    auto event = std::make_shared<EventAsync>();
    event->onListens = []() -> bool { throw std::runtime_error("condition broke"); };
    int calls = 0;
    event->onCallback = [&] { ++calls; };
    // The exception from the first test does not come out of Run. The event logs it and counts as
    // completed, but its callback is skipped.
    event->Run();
    EXPECT_TRUE(event->IsCompleted());
    EXPECT_EQ(calls, 0);
    bool logged = false;
    for (const auto& entry : engine::Log::Recent())
        logged = logged || entry.text.find("condition broke") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(EventManagerTest, an_event_outside_a_shared_owner_refuses_to_run)
{
    // This event lives on the stack with no shared pointer owning it, which Run does not accept.
    EventAsync event;
    EXPECT_THROW(event.Run(), engine::InvalidOperationError);
}

TEST_F(EventManagerTest, a_task_awaiting_an_event_resumes_once_the_event_has_ended)
{
    auto event = std::make_shared<EventAsync>();
    bool holds = false;
    std::vector<std::string> log;
    event->onListens = [&] { return holds; };
    // No callback is set here; an event without one still ends normally and resumes its waiters.
    event->Run();
    Task<> task = AwaitEventInTask(event, log);
    Frames(8);
    EXPECT_FALSE(task.IsCompleted());
    holds = true;
    Frames(5);
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(log, (std::vector<std::string>{"waiting", "resumed"}));

    Task<> late = AwaitEventInTask(event, log);
    EXPECT_TRUE(late.IsCompleted()) << "an event that has ended is awaited at once";
}

TEST_F(EventManagerTest, a_condition_or_callback_that_replaces_itself_runs_to_its_end)
{
    auto event = std::make_shared<EventAsync>();
    EventAsync* self = event.get();
    probes::ClosureWatch condition, callback;
    event->onListens = [w = &condition, token = condition.Token(), self]
    {
        // The pointer is copied to a local first, since the captures belong to the closure that
        // the next line replaces. The token is captured too, so the watch can tell whether the
        // closure was still alive at Check.
        probes::ClosureWatch* watch = w;
        self->onListens = [] { return true; };
        watch->Check();
        // Returning false makes the event test once more, now with the replacement, which holds.
        return false;
    };
    event->onCallback = [w = &callback, token = callback.Token(), self]
    {
        probes::ClosureWatch* watch = w;
        self->onCallback = nullptr;
        watch->Check();
    };
    // The watches let go only after both closures have taken their tokens.
    condition.Release();
    callback.Release();
    // Without a pause between tests, three frames are enough to reach the second test and the
    // callback.
    event->delay = 0;
    event->Run();
    Frames(3);
    EXPECT_TRUE(event->IsCompleted());
    EXPECT_TRUE(condition.Survived());
    EXPECT_TRUE(callback.Survived());
}
