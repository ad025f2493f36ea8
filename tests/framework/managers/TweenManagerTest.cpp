/*
 * Moves transforms along lists of points with TweenManager and checks positions, completion calls
 * and the manager's list. TweenPos creates a tween and offers it to the manager, and each later
 * frame moves it by speed times game time. A tween leaves the list when it reaches its last point,
 * is stopped, or loses its transform, and these endings complete it. A scene unload also clears
 * the list, but without completing anything.
 */
#include "framework/managers/TweenManager.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "framework/RegisterFrameworkTypes.h"
#include "framework/managers/ScenesManager.h"
#include "tests/framework/ClosureWatch.h"
#include "tests/framework/FrameworkProbes.h"

#include <gtest/gtest.h>

using engine::Vector3;
using Strings = std::vector<std::string>;

namespace
{
// Quarter-second frames and speeds of whole units per second keep every position exact.
constexpr float Dt = 0.25f;

class TweenManagerTest : public ::testing::Test
{
protected:
    TweenManagerTest()
    {
        RegisterFrameworkTypes();
        harness.Start();
    }
    TweenManager& Tweens() { return *TweenManager::Instance(); }
    engine::Transform* Thing(const std::string& name, Vector3 at = {})
    {
        engine::Transform* t = harness.Create(name)->GetTransform();
        t->SetPosition(at);
        return t;
    }
    // Passes the quarter-second step, which replaces the harness's own default frame length.
    void Frames(int n) { harness.Frames(n, Dt); }

    probes::WorldHarness harness;
};
} // namespace

TEST_F(TweenManagerTest, a_transform_visits_its_points_in_order_at_constant_speed_and_completes_at_the_last)
{
    engine::Transform* t = Thing("mover");
    int completed = 0;
    // Speed 2 gives 0.5 units a frame: two frames for the first leg of 1 and four for the second
    // leg of 2.
    auto tween = TweenManager::TweenPos(t, 2, {{1, 0, 0}, {1, 0, 2}});
    // Setting the callback after creation is early enough, as the tween first moves in the next
    // frame.
    tween->onComplete = [&] { ++completed; };
    Frames(1);
    EXPECT_EQ(t->Position(), (Vector3{0.5f, 0, 0}));
    Frames(1);
    EXPECT_EQ(t->Position(), (Vector3{1, 0, 0}));
    EXPECT_EQ(tween->_targetIndex, 1) << "arriving moves on to the next point in the same frame";
    Frames(3);
    EXPECT_EQ(t->Position(), (Vector3{1, 0, 1.5f}));
    EXPECT_EQ(completed, 0);
    Frames(1);
    EXPECT_EQ(t->Position(), (Vector3{1, 0, 2}));
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(Tweens().GetAll().empty());
    // Further frames must not complete it again.
    Frames(4);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenManagerTest, a_step_that_overshoots_lands_exactly_on_the_point)
{
    engine::Transform* t = Thing("mover", {0, 0, 0.1f});
    // One step could cover 25 units while the point is about 3 away, so the move has to be cut at
    // the point.
    TweenManager::TweenPos(t, 100, {{3, 0, 0.7f}});
    Frames(1);
    EXPECT_EQ(t->Position(), (Vector3{3, 0, 0.7f}));
    EXPECT_TRUE(Tweens().GetAll().empty());
}

TEST_F(TweenManagerTest, two_tweens_ending_in_one_frame_complete_last_added_first)
{
    Strings completed;
    // Speed 4 covers the single unit in one quarter-second frame, so both tweens arrive together.
    TweenManager::TweenPos(Thing("a"), 4, {{1, 0, 0}})->onComplete = [&] { completed.push_back("a"); };
    TweenManager::TweenPos(Thing("b"), 4, {{0, 0, 1}})->onComplete = [&] { completed.push_back("b"); };
    Frames(1);
    // The order shows that the manager walks its list from the back.
    EXPECT_EQ(completed, (Strings{"b", "a"}));
}

TEST_F(TweenManagerTest, a_second_tween_of_the_transform_at_the_head_is_returned_but_never_runs)
{
    engine::Transform* t = Thing("mover");
    auto first = TweenManager::TweenPos(t, 1, {{1, 0, 0}});
    auto second = TweenManager::TweenPos(t, 1, {{0, 0, -5}});
    ASSERT_NE(second, nullptr);
    // The second tween is handed to the caller but not listed, because the first in the list
    // already moves this transform.
    EXPECT_EQ(Tweens().GetAll().size(), 1u);
    Frames(4);
    EXPECT_EQ(t->Position(), (Vector3{1, 0, 0}));
    EXPECT_EQ(second->_targetIndex, 0);
}

TEST_F(TweenManagerTest, a_stopped_tween_completes_on_the_next_pass)
{
    engine::Transform* t = Thing("mover");
    int completed = 0;
    auto tween = TweenManager::TweenPos(t, 1, {{4, 0, 0}});
    tween->onComplete = [&] { ++completed; };
    Frames(1);
    tween->Stop();
    // Stop only marks the tween as ended; the completion call is left to the next pass.
    EXPECT_TRUE(tween->End());
    Frames(1);
    EXPECT_EQ(completed, 1);
    // This is the place reached before the stop: 1 * 0.25. The completing pass adds no movement.
    EXPECT_EQ(t->Position(), (Vector3{0.25f, 0, 0}));
    EXPECT_TRUE(Tweens().GetAll().empty());
}

TEST_F(TweenManagerTest, time_scale_zero_the_pause_flag_and_the_worlds_pause_all_hold_a_tween)
{
    engine::Transform* t = Thing("mover");
    auto tween = TweenManager::TweenPos(t, 1, {{8, 0, 0}});
    // The three ways of holding a tween are tried one at a time, and each is lifted before the
    // next is set.
    engine::Time::SetTimeScale(0);
    Frames(4);
    EXPECT_EQ(t->Position(), (Vector3{0, 0, 0}));
    engine::Time::SetTimeScale(1);
    tween->pause = true;
    Frames(4);
    EXPECT_EQ(t->Position(), (Vector3{0, 0, 0}));
    tween->pause = false;
    harness.GetWorld().pause = true;
    Frames(4);
    EXPECT_EQ(t->Position(), (Vector3{0, 0, 0}));
    harness.GetWorld().pause = false;
    Frames(4);
    // Four frames give 4 * 0.25 = 1, so none of the time spent on hold is made up afterwards.
    EXPECT_EQ(t->Position(), (Vector3{1, 0, 0}));
}

TEST_F(TweenManagerTest, contains_asks_only_the_first_tween_of_the_type)
{
    engine::Transform* a = Thing("a");
    engine::Transform* b = Thing("b");
    TweenManager::TweenPos(a, 1, {{1, 0, 0}});
    TweenManager::TweenPos(b, 1, {{1, 0, 0}});
    // The argument is a fresh tween that was not added, so the match rests on its transform and
    // not on object identity.
    EXPECT_TRUE(Tweens().Contains<TweenTransform>(TweenTransform(a, 1, {{}})));
    // The tween of b is listed, but second, and is not looked at.
    EXPECT_FALSE(Tweens().Contains<TweenTransform>(TweenTransform(b, 1, {{}})));
}

TEST_F(TweenManagerTest, a_scene_unload_forgets_every_tween_without_completing_it)
{
    engine::SceneManager::RegisterSceneText("Next", R"({"format": 1, "objects": []})");
    // The manager must exist before the switch, since it is what passes the unload on.
    ScenesManager::Instance();
    engine::Transform* kept = Thing("kept");
    // The transform has to outlive its scene; otherwise the tween could end merely because its
    // target was destroyed.
    engine::KeepAcrossScenes(kept->GetSceneObject());
    int completed = 0;
    TweenManager::TweenPos(kept, 1, {{8, 0, 0}})->onComplete = [&] { ++completed; };
    Frames(1);
    ScenesManager::Instance()->Load("Next");
    Frames(1);
    EXPECT_TRUE(Tweens().GetAll().empty());
    // The position is taken after the switch, so the four frames below would reveal a tween that
    // is still running.
    const Vector3 at = kept->Position();
    Frames(4);
    EXPECT_EQ(kept->Position(), at);
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenManagerTest, a_destroyed_transform_ends_its_tween)
{
    engine::Transform* t = Thing("mover");
    int completed = 0;
    TweenManager::TweenPos(t, 1, {{8, 0, 0}})->onComplete = [&] { ++completed; };
    Frames(1);
    engine::Destroy(t->GetSceneObject());
    Frames(2);
    // Losing the transform counts as an ending and calls back once, unlike a scene unload.
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(Tweens().GetAll().empty());
}

TEST_F(TweenManagerTest, a_completion_callback_that_clears_itself_runs_to_its_end)
{
    auto tween = TweenManager::TweenPos(Thing("a"), 4, {{1, 0, 0}});
    probes::ClosureWatch watch;
    Tween* self = tween.get();
    tween->onComplete = [w = &watch, token = watch.Token(), self]
    {
        // The local copy outlives the captures, which may be gone once the next line empties the
        // slot.
        probes::ClosureWatch* on = w;
        self->onComplete = nullptr;
        on->Check();
    };
    watch.Release();
    Frames(1);
    EXPECT_TRUE(watch.Survived());
    EXPECT_TRUE(Tweens().GetAll().empty());
}
