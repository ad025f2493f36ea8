/*
 * Starts timers that run from one value to another on game time and counts their callbacks.
 * Start() puts a timer in the manager's list, each harness frame advances it, and on arrival it
 * calls back and leaves the list. A default frame is 1/64 second, a fraction that floats hold
 * exactly, so the tests can name the very frame in which a timer arrives. Later tests change the
 * list from inside a callback: removing others, restarting the same timer or starting the next.
 */
#include "framework/managers/TimerManager.h"
#include "engine/core/Exception.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "framework/RegisterFrameworkTypes.h"
#include "framework/managers/ScenesManager.h"
#include "tests/framework/FrameworkProbes.h"

#include <gtest/gtest.h>

namespace
{
class TimerManagerTest : public ::testing::Test
{
protected:
    TimerManagerTest()
    {
        RegisterFrameworkTypes();
        harness.Start();
    }
    TimerManager& Timers() { return *TimerManager::Instance(); }
    std::shared_ptr<Timer> Make(float from, float to)
    {
        return std::make_shared<Timer>(from, to, [this] { ++calls; });
    }

    probes::WorldHarness harness;
    int calls = 0;
};
} // namespace

TEST_F(TimerManagerTest, equal_start_and_end_values_call_back_at_the_first_update)
{
    // No game time passes at scale zero, so the callback below is due to the timer standing at its
    // end already.
    engine::Time::SetTimeScale(0);
    // The only other pointer dies with this statement, so the manager's list keeps the timer alive
    // until it fires.
    Make(2, 2)->Start();
    EXPECT_EQ(calls, 0);
    harness.Frame();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(Timers().GetAll().empty());
}

TEST_F(TimerManagerTest, a_three_second_timer_calls_back_after_three_seconds_of_game_time_and_again_after_reset)
{
    auto timer = Make(0, 3);
    timer->Start();
    // Three seconds are 3 * 64 = 192 frames, so 191 stop one frame short.
    harness.Frames(191);
    EXPECT_EQ(calls, 0);
    EXPECT_FLOAT_EQ(timer->Current(), 191.0f / 64);
    harness.Frame();
    EXPECT_EQ(calls, 1) << "the callback runs once, the manager disposes without it";
    // The value rests exactly on the end and does not move on after it.
    EXPECT_EQ(timer->Current(), 3.0f);
    harness.Frames(10);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(Timers().GetAll().empty());

    // The timer is out of the list and stands at its end. Reset puts it back to its start value,
    // and Start lists it again.
    timer->Reset();
    timer->Start();
    harness.Frames(191);
    EXPECT_EQ(calls, 1);
    harness.Frame();
    EXPECT_EQ(calls, 2);
}

TEST_F(TimerManagerTest, a_countdown_toward_a_lower_end_runs_the_same_way)
{
    Make(1, 0)->Start();
    harness.Frames(63);
    EXPECT_EQ(calls, 0);
    harness.Frame();
    EXPECT_EQ(calls, 1);
}

TEST_F(TimerManagerTest, game_time_drives_timers_so_time_scale_zero_freezes_and_two_doubles)
{
    Make(0, 1)->Start();
    engine::Time::SetTimeScale(0);
    harness.Frames(200);
    EXPECT_EQ(calls, 0);
    engine::Time::SetTimeScale(2);
    // At scale two a frame advances 2/64 second, so 31 frames reach 31/32 and the next one reaches
    // 1.
    harness.Frames(31);
    EXPECT_EQ(calls, 0);
    harness.Frame();
    EXPECT_EQ(calls, 1);
}

TEST_F(TimerManagerTest, starting_twice_holds_the_timer_once_and_removing_it_stops_it)
{
    auto timer = Make(0, 1);
    timer->Start();
    timer->Start();
    EXPECT_EQ(Timers().GetAll().size(), 1u);
    harness.Frames(10);
    Timers().Remove(timer);
    // The timer had 54 frames left, so 100 would have finished it had it still been listed.
    harness.Frames(100);
    EXPECT_EQ(calls, 0);
    // Removing a timer that is no longer listed is allowed and changes nothing.
    Timers().Remove(timer);
    EXPECT_TRUE(Timers().GetAll().empty());
}

TEST_F(TimerManagerTest, dispose_calls_back_only_when_asked)
{
    auto timer = Make(0, 5);
    timer->Dispose(false);
    EXPECT_EQ(calls, 0);
    timer->Dispose(true);
    EXPECT_EQ(calls, 1);
    // A timer may have no callback, and asking for the call is then harmless.
    EXPECT_NO_THROW(std::make_shared<Timer>(0, 1, nullptr)->Dispose(true));
}

TEST_F(TimerManagerTest, a_callback_may_remove_other_timers_during_the_walk)
{
    // Declared ahead of first so that its callback can refer to it; it is filled in before any
    // timer runs.
    std::shared_ptr<Timer> second;
    auto first = std::make_shared<Timer>(0, 0,
                                         [&]
                                         {
                                             ++calls;
                                             // The removed timer is next in the walk. It must not
                                             // be called, and the third must not be skipped
                                             // because the list became shorter.
                                             Timers().Remove(second);
                                         });
    second = Make(0, 0);
    auto third = Make(0, 0);
    first->Start();
    second->Start();
    third->Start();
    harness.Frame();
    EXPECT_EQ(calls, 2) << "the first and the third";
    EXPECT_TRUE(Timers().GetAll().empty());
}

TEST_F(TimerManagerTest, timers_go_on_across_a_scene_change)
{
    engine::SceneManager::RegisterSceneText("Next", R"({"format": 1, "objects": []})");
    ScenesManager::Instance();
    Make(0, 1)->Start();
    harness.Frames(32);
    ScenesManager::Instance()->Load("Next");
    // 32 frames before the load and 32 after it make the full second, so the timer neither stopped
    // nor began again.
    harness.Frames(32);
    EXPECT_EQ(calls, 1);
}

TEST_F(TimerManagerTest, a_timer_outside_a_shared_owner_refuses_to_start)
{
    // A timer on the stack has no shared owner, so there is no shared pointer for the manager to
    // keep.
    Timer timer(0, 1, nullptr);
    EXPECT_THROW(timer.Start(), engine::InvalidOperationError);
}

/// The ways a callback restarts its own timer.
enum class Restart
{
    RemoveResetStart,
    ResetStart,
    // Resetting alone is enough while the timer is still listed, since it no longer stands at its
    // end.
    Reset,
};

class TimerRestartTest : public TimerManagerTest, public ::testing::WithParamInterface<Restart>
{
};

TEST_P(TimerRestartTest, a_timer_restarted_by_its_callback_runs_again_and_later_timers_keep_their_frame)
{
    std::shared_ptr<Timer> first;
    // The end value is two frames away. The callback captures the pointer by reference, so the
    // timer does not own itself.
    first = std::make_shared<Timer>(0, 2.0f / 64,
                                    [&]
                                    {
                                        ++calls;
                                        if (GetParam() == Restart::RemoveResetStart)
                                            Timers().Remove(first);
                                        first->Reset();
                                        if (GetParam() != Restart::Reset)
                                            first->Start();
                                    });
    auto later = Make(0, 10);
    first->Start();
    later->Start();
    harness.Frames(6);
    // The calls fall in frames 2, 4 and 6: a restarted timer does not advance again in the frame
    // of its restart.
    EXPECT_EQ(calls, 3) << "every second frame";
    // A second step in one frame, or a skipped one, would show here, because the first timer
    // leaves and re-enters the list ahead of this one.
    EXPECT_EQ(later->Current(), 6.0f / 64) << "advanced in every frame";
    EXPECT_EQ(Timers().GetAll().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Ways, TimerRestartTest,
                         ::testing::Values(Restart::RemoveResetStart, Restart::ResetStart, Restart::Reset),
                         [](const ::testing::TestParamInfo<Restart>& info)
                         {
                             // The returned text becomes part of the test name, where GoogleTest
                             // accepts only letters, digits and underscores.
                             switch (info.param)
                             {
                             case Restart::RemoveResetStart:
                                 return "remove_reset_start";
                             case Restart::ResetStart:
                                 return "reset_start";
                             case Restart::Reset:
                                 return "reset";
                             }
                             return "";
                         });

TEST_F(TimerManagerTest, a_timer_started_by_a_callback_waits_for_the_next_frame)
{
    // A chain of timers that arrive at once, each starting the next: one walk must not run the whole chain (an
    // endless chain would hold the frame for ever).
    std::vector<std::shared_ptr<Timer>> chain(3);
    // The index is unsigned, so it is tested before being lowered: the body sees 2, 1, 0 and the
    // loop ends without wrapping below zero.
    for (std::size_t i = chain.size(); i-- > 0;)
        chain[i] = std::make_shared<Timer>(0, 0,
                                           [&, i]
                                           {
                                               // The index is captured by copy because the loop
                                               // variable is gone when the callback runs; the
                                               // vector outlives the frames and is captured by
                                               // reference.
                                               ++calls;
                                               if (i + 1 < chain.size())
                                                   chain[i + 1]->Start();
                                           });
    chain[0]->Start();
    for (int frame = 1; frame <= 3; ++frame)
    {
        harness.Frame();
        EXPECT_EQ(calls, frame);
    }
}
