/*
 * Checks when the scheduler resumes coroutine routines and when it ends them. Small coroutines
 * record their progress in counters or string lists owned by the test, while the harness advances
 * frames. A routine either waits on time or a frame step, or suspends through UntilWoken and hands
 * out a token that Routines::Wake later takes. The recorded progress shows in which frame a
 * resumption happened.
 */
#include "engine/core/Routine.h"
#include "engine/core/Exception.h"
#include "engine/core/Script.h"
#include "engine/core/Time.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

using namespace engine;
using testsupport::EngineHarness;

namespace
{
class Host : public Script
{
    ENGINE_COMPONENT(Host, Script)
};

// Does not finish on its own. The counter rises once for each completed wait, so with seconds 0 it
// rises once a frame.
Routine Count(int& counter, float seconds, bool realtime)
{
    for (;;)
    {
        if (realtime)
            co_await WaitRealtime(seconds);
        else
            co_await Wait(seconds);
        ++counter;
    }
}

/// Suspends until woken (the wake goes to `wake`), twice, logging each resumption.
struct UntilWoken
{
    RoutineWake& wake;
    bool await_ready() const noexcept { return false; }
    // Each wait gets its own token, and the second wait overwrites the first one in `wake`.
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) { wake = Routines::SuspendUntilWoken(h); }
    void await_resume() const noexcept {}
};

Routine WokenTwice(RoutineWake& wake, std::vector<std::string>& log)
{
    co_await UntilWoken{wake};
    log.push_back("first");
    co_await UntilWoken{wake};
    log.push_back("second");
}

Routine Steps(std::vector<std::string>& log)
{
    log.push_back("begin");
    co_await NextFrame();
    log.push_back("next");
    co_await EndOfFrame();
    log.push_back("eof");
}
} // namespace

TEST(Routines, wait_follows_game_time_and_realtime_does_not)
{
    EngineHarness harness;
    auto* host = harness.Create("H")->AddComponent<Host>();
    int game = 0, real = 0;
    host->StartRoutine(Count(game, 0.25f, false));
    host->StartRoutine(Count(real, 0.25f, true));
    harness.Frames(4, 0.25f);
    EXPECT_EQ(game, 4);
    EXPECT_EQ(real, 4);
    // At scale 0 game time stands still, so game stays at 4 while four more real waits of 0.25
    // take real to 8.
    Time::SetTimeScale(0);
    harness.Frames(4, 0.25f);
    EXPECT_EQ(game, 4);
    EXPECT_EQ(real, 8);
}

TEST(Routines, run_at_once_then_next_frame_then_end_of_frame)
{
    EngineHarness harness;
    auto* host = harness.Create("H")->AddComponent<Host>();
    std::vector<std::string> log;
    RoutineHandle h = host->StartRoutine(Steps(log));
    EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
    harness.Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "next", "eof"}));
    EXPECT_FALSE(h.Running());
}

TEST(Routines, stop_when_object_is_deactivated_or_destroyed)
{
    EngineHarness harness;
    SceneObject* parent = harness.Create("P");
    auto* host = harness.Create("H", parent)->AddComponent<Host>();
    int counter = 0;
    RoutineHandle h = host->StartRoutine(Count(counter, 0, false));
    harness.Frames(2);
    EXPECT_EQ(counter, 2);
    // Deactivating an ancestor stops the routine at once, and the later reactivation does not
    // revive it, so a new one is started.
    parent->SetActive(false);
    EXPECT_FALSE(h.Running());
    harness.Frames(2);
    EXPECT_EQ(counter, 2);
    parent->SetActive(true);
    h = host->StartRoutine(Count(counter, 0, false));
    // The new routine is destroyed before its first wait ends, so the counter stays at 2.
    Destroy(host->GetSceneObject());
    harness.Frames(2);
    EXPECT_EQ(counter, 2);
    EXPECT_EQ(Routines::RunningCount(), 0u);
}

TEST(Routines, a_woken_routine_resumes_once_at_the_next_step_and_stale_or_late_wakes_do_nothing)
{
    EngineHarness harness;
    std::vector<std::string> log;
    RoutineWake wake;
    RoutineHandle h = Routines::Start(WokenTwice(wake, log), nullptr);
    harness.Frames(2);
    EXPECT_TRUE(log.empty()) << "nothing resumes an unwoken routine";
    // Copied because `wake` is replaced as soon as the routine enters its second wait.
    RoutineWake first = wake;
    Routines::Wake(first);
    Routines::Wake(first);
    EXPECT_TRUE(log.empty()) << "the scheduler resumes it, not the wake";
    harness.Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    Routines::Wake(first); // a wake of the wait it has left
    harness.Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    RoutineWake second = wake;
    Routines::Stop(h);
    Routines::Wake(second); // the routine is gone
    harness.Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
}

TEST(Routines, only_the_running_routine_can_wait_to_be_woken)
{
    EngineHarness harness;
    std::vector<std::string> log;
    RoutineWake wake;
    Routine routine = WokenTwice(wake, log);
    // Release passes ownership of the coroutine frame to the test, which must destroy it by hand
    // below. The routine was never started, so it is not the running one and may not suspend this
    // way.
    std::coroutine_handle<Routine::promise_type> unscheduled = routine.Release();
    EXPECT_THROW(Routines::SuspendUntilWoken(unscheduled), InvalidOperationError);
    unscheduled.destroy();
}
