/*
 * Drives the tween system through a test engine with frames of chosen length and compares values,
 * callbacks and running counts with numbers worked out by hand. A tween's first frame counts no
 * time, so after n quarter-second frames a tween has run (n - 1) * 0.25 s; most expected values
 * below rest on this. Tests that check a value midway ask for the linear curve, so that half the
 * time means half the way. Single tweens come first, then chains, which place tweens, calls and
 * gaps on one timeline, then fades and tints of UI components. Local variables serve as tween
 * targets through getter and setter lambdas that capture them by reference.
 */
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIGroup.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace engine;
using testsupport::EngineHarness;

namespace
{
// A quarter has an exact binary form, so sums of these frames reach durations such as 0.5 and 1 s
// exactly, with no rounding to push an ending into the next frame.
constexpr float Quarter = 0.25f;

// Compares axis by axis and includes the limit itself, so a tolerance of 0 asks for equal
// coordinates; the shake test uses that to notice the slightest movement.
bool Near(Vector3 a, Vector3 b, float tolerance = 1e-5f)
{
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance;
}
} // namespace

TEST(Ease, every_curve_starts_at_0_ends_at_1_and_clamps_its_input)
{
    // Walks the enum by number, so it covers the curves declared from Linear to InOutBounce; a
    // curve placed outside that range would not be tested here.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e)
    {
        SCOPED_TRACE(e);
        EXPECT_NEAR(EaseValue(static_cast<Ease>(e), 0), 0, 1e-6f);
        EXPECT_NEAR(EaseValue(static_cast<Ease>(e), 1), 1, 1e-6f);
        EXPECT_NEAR(EaseValue(static_cast<Ease>(e), -3), 0, 1e-6f);
        EXPECT_NEAR(EaseValue(static_cast<Ease>(e), 7), 1, 1e-6f);
    }
    struct Point
    {
        Ease ease;
        float t;
        float value;
    };
    // One hand-computed point for some of the curves: InOutQuad at 0.25 is 2 * 0.25 * 0.25 =
    // 0.125, OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, and OutBounce first touches 1 at 1 / 2.75,
    // where its first arc ends.
    const Point points[] = {
        {Ease::Linear, 0.3f, 0.3f},       {Ease::InQuad, 0.5f, 0.25f},      {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InCubic, 0.5f, 0.125f},    {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::OutBounce, 1 / 2.75f, 1},  {Ease::InOutElastic, 0.5f, 0.5f},
    };
    for (const Point& p : points)
        EXPECT_NEAR(EaseValue(p.ease, p.t), p.value, 1e-5f) << static_cast<int>(p.ease);
    // Only the input is clamped, not the result: the Back curves must be free to leave the range 0
    // to 1 on the way.
    EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0);  // backs up before moving on
    EXPECT_GT(EaseValue(Ease::OutBack, 0.8f), 1); // overshoots
}

TEST(Tween, a_value_moves_over_its_duration_from_the_frame_it_was_made)
{
    EngineHarness harness;
    float value = 2;
    int steps = 0, done = 0;
    Tweens::Property([&] { return value; }, [&](float v) { value = v; }, 10, 1)
        .Easing(Ease::Linear)
        .EachStep([&] { ++steps; })
        .WhenDone([&] { ++done; });
    harness.Frame(Quarter); // the first step counts no time
    EXPECT_FLOAT_EQ(value, 2);
    // Half of the one second has passed: 2 + (10 - 2) * 0.5 = 6.
    harness.Frames(2, Quarter);
    EXPECT_FLOAT_EQ(value, 6);
    harness.Frames(2, Quarter);
    EXPECT_FLOAT_EQ(value, 10);
    EXPECT_EQ(done, 1);
    // The step callback also ran in the first frame, which moved nothing: one such frame plus four
    // timed ones make 5.
    EXPECT_EQ(steps, 5);
    // Frames past the end must neither repeat the done callback nor keep the finished tween in the
    // running count.
    harness.Frames(4, Quarter);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Tweens::RunningCount(), 0u);
}

TEST(Tween, the_start_value_is_read_when_the_delay_ends)
{
    EngineHarness harness;
    float value = 0;
    Tweens::Property([&] { return value; }, [&](float v) { value = v; }, 1, 1).Easing(Ease::Linear).StartAfter(0.5f);
    harness.Frames(2, Quarter);
    // Only 0.25 s of the delay has passed, so the start value has not been read yet and this
    // change must count.
    value = 0.5f;
    // These frames bring the time to 1 s, which is 0.5 s after the delay: halfway from 0.5 to 1 is
    // 0.75. Had the start been read when the tween was made, the result would be 0.5.
    harness.Frames(3, Quarter);
    EXPECT_FLOAT_EQ(value, 0.75f);
}

TEST(Tween, repeats_restart_or_ping_pong)
{
    struct Case
    {
        RepeatMode mode;
        // The number of passes, where a bounce counts the way out and the way back as two; -1
        // repeats without end.
        int loops;
        // Written as 1 + n: the untimed first frame, then n quarters of a second.
        int frames;
        float value;
        bool active;
    };
    // Each pass lasts 1 s. Bounce after 7 quarters is 0.75 s into the way back, so the value is
    // 0.25, and after 8 it ends at 0, where it began. The endless cases stop at 10.5 s, on a way
    // out, and at 11.5 s, on a way back; both read 0.5 and are still active.
    const Case cases[] = {
        {RepeatMode::Restart, 3, 1 + 6, 0.5f, true},  {RepeatMode::Restart, 3, 1 + 12, 1, false},
        {RepeatMode::Bounce, 2, 1 + 6, 0.5f, true},   {RepeatMode::Bounce, 2, 1 + 7, 0.25f, true},
        {RepeatMode::Bounce, 2, 1 + 8, 0, false},     {RepeatMode::Bounce, -1, 1 + 42, 0.5f, true},
        {RepeatMode::Bounce, -1, 1 + 46, 0.5f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.frames);
        // A new engine for each case, so that no tween or elapsed time carries over from the one
        // before.
        EngineHarness harness;
        float value = 0;
        TweenHandle h = Tweens::Property([&] { return value; }, [&](float v) { value = v; }, 1, 1)
                            .Easing(Ease::Linear)
                            .Repeat(c.loops, c.mode);
        harness.Frames(c.frames, Quarter);
        EXPECT_FLOAT_EQ(value, c.value);
        EXPECT_EQ(h.IsActive(), c.active);
    }
}

TEST(Tween, a_killed_tween_runs_no_further_callback)
{
    EngineHarness harness;
    float value = 0;
    int steps = 0, done = 0;
    TweenHandle h = Tweens::Property([&] { return value; }, [&](float v) { value = v; }, 1, 1)
                        .EachStep([&] { ++steps; })
                        .WhenDone([&] { ++done; });
    harness.Frames(2, Quarter);
    h.Kill();
    // No curve is chosen here, so the test keeps whatever value was reached and checks that it
    // stays, instead of expecting a number.
    const float held = value;
    harness.Frames(8, Quarter);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(done, 0);
    EXPECT_FLOAT_EQ(value, held);
    EXPECT_FALSE(h.IsActive());
    // Asking for completion comes too late once the tween is dead: it must not fire the done
    // callback after all.
    h.Kill(true); // a second kill does nothing
    EXPECT_EQ(done, 0);
}

TEST(Tween, kill_with_completing_jumps_to_the_end_and_finishes_once)
{
    EngineHarness harness;
    float value = 0;
    int done = 0;
    // An endless tween has no last pass to wait for, yet killing it with completion still has an
    // end to jump to: the target value, 4.
    TweenHandle h =
        Tweens::Property([&] { return value; }, [&](float v) { value = v; }, 4, 1).Repeat(-1).WhenDone([&] { ++done; });
    harness.Frames(2, Quarter);
    // The jump and the done callback happen inside this call; both are checked before another
    // frame runs.
    h.Kill(true);
    EXPECT_FLOAT_EQ(value, 4);
    EXPECT_EQ(done, 1);
    harness.Frames(8, Quarter);
    EXPECT_EQ(done, 1);
}

TEST(Tween, a_tween_may_kill_itself_from_its_step_callback)
{
    EngineHarness harness;
    float value = 0;
    int steps = 0, done = 0;
    // Declared before the tween is made because the step callback captures it by reference; it is
    // assigned by the time the first frame calls the step.
    TweenHandle h;
    h = Tweens::Property([&] { return value; }, [&](float v) { value = v; }, 1, 1)
            .EachStep(
                [&]
                {
                    // Kills the tween while its own callback is running. The tween system must
                    // cope with that and call neither a third step nor the done callback.
                    if (++steps == 2)
                        h.Kill();
                })
            .WhenDone([&] { ++done; });
    harness.Frames(10, Quarter);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(done, 0);
}

TEST(Tween, a_tween_of_a_destroyed_object_stops_silently)
{
    EngineHarness harness;
    SceneObject* box = harness.Create("Box");
    int done = 0;
    float value = 0;
    // Needs no binding: the tween works on a transform and so ends with the transform's object.
    Tweens::Glide(box->GetTransform(), {10, 0, 0}, 1).WhenDone([&] { ++done; });
    // The lambdas say nothing about an object, so Bind ties the tween's life to the box; without
    // it the tween would run on to its end and count as done.
    TweenHandle bound =
        Tweens::Property([&] { return value; }, [&](float v) { value = v; }, 1, 1).Bind(box).WhenDone([&] { ++done; });
    harness.Frames(2, Quarter);
    Destroy(box);
    harness.Frames(8, Quarter);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(bound.IsActive());
    EXPECT_EQ(Tweens::RunningCount(), 0u);
}

TEST(Tween, unscaled_tweens_run_while_game_time_stands_still)
{
    EngineHarness harness;
    float scaled = 0, unscaled = 0;
    Tweens::Property([&] { return scaled; }, [&](float v) { scaled = v; }, 1, 1).Easing(Ease::Linear);
    Tweens::Property([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1, 1).Easing(Ease::Linear).Unscaled();
    // Scale 0 stops game time while the harness keeps stepping frames, so only the unscaled tween
    // gets its 0.5 s.
    Time::SetTimeScale(0);
    harness.Frames(3, Quarter);
    EXPECT_FLOAT_EQ(scaled, 0);
    EXPECT_FLOAT_EQ(unscaled, 0.5f);
}

TEST(Tween, transforms_move_turn_and_resize)
{
    EngineHarness harness;
    SceneObject* parent = harness.Create("Parent");
    parent->GetTransform()->SetPosition({0, 5, 0});
    SceneObject* child = harness.Create("Child", parent);
    Tweens::Glide(parent->GetTransform(), {4, 5, 0}, 1).Easing(Ease::Linear);
    Tweens::GlideLocal(child->GetTransform(), {0, 0, 2}, 1).Easing(Ease::Linear);
    Tweens::TurnLocal(child->GetTransform(), Quaternion::FromEuler(0, 90, 0), 1).Easing(Ease::Linear);
    Tweens::Resize(child->GetTransform(), {3, 3, 3}, 1).Easing(Ease::Linear);
    // Halfway: the parent is at x = 2, the child's local z is 1, its turn is 45 of 90 degrees and
    // its scale is midway from 1 to 3.
    harness.Frames(3, Quarter);
    EXPECT_TRUE(Near(parent->GetTransform()->Position(), {2, 5, 0}));
    EXPECT_TRUE(Near(child->GetTransform()->LocalPosition(), {0, 0, 1}));
    EXPECT_NEAR(Quaternion::Angle(child->GetTransform()->LocalRotation(), Quaternion::FromEuler(0, 45, 0)), 0, 1e-2f);
    EXPECT_TRUE(Near(child->GetTransform()->LocalScale(), {2, 2, 2}));
    harness.Frames(2, Quarter);
    // The parent's world position (4, 5, 0) plus the child's local (0, 0, 2). The child's own turn
    // and scale do not move it.
    EXPECT_TRUE(Near(child->GetTransform()->Position(), {4, 5, 2}));
}

TEST(Tween, a_shake_swings_within_its_strength_and_returns_to_the_start_pose)
{
    struct Case
    {
        bool rotation;
        float duration;
        Vector3 strength;
        int vibrato;
        float randomness;
        // Used by position shakes only; the rotation call below does not take it.
        bool snapping;
        bool fadeOut;
    };
    const Case cases[] = {
        {false, 0.05f, {0.001f, 0.001f, -0.2f}, 10, 90, false, true},
        {false, 0.5f, {0.1f, 0.1f, 0}, 10, 90, false, true},
        {false, 1.0f, {2, 2, 2}, 20, 0, true, false},
        {false, 0.3f, {1, 0, 0}, 30, 180, false, false},
        {true, 0.5f, {0, 0, 10}, 10, 90, false, true},
        {true, 2.0f, {5, 5, 5}, 15, 45, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.duration);
        EngineHarness harness;
        Transform* t = harness.Create("Cam")->GetTransform();
        t->SetLocalPosition({1, 2, 3});
        t->SetLocalRotation(Quaternion::FromEuler(10, 20, 0));
        const Vector3 start = t->LocalPosition();
        const Quaternion startRotation = t->LocalRotation();
        TweenHandle h =
            c.rotation
                ? Tweens::RotationShake(t, c.duration, c.strength, c.vibrato, c.randomness, c.fadeOut)
                : Tweens::PositionShake(t, c.duration, c.strength, c.vibrato, c.randomness, c.snapping, c.fadeOut);
        bool moved = false;
        // 1000 frames of 1/256 s are about 3.9 s, well past the longest shake of 2 s. The cap
        // keeps a shake that never ends from hanging the test; the check after the loop then
        // fails.
        for (int frame = 0; frame < 1000 && h.IsActive(); ++frame)
        {
            // Short frames give even the 0.05 s shake about a dozen steps in which to show
            // movement.
            harness.Frame(1.0f / 256);
            const Vector3 p = t->LocalPosition();
            moved |= !Near(p, start, 0) || Quaternion::Angle(t->LocalRotation(), startRotation) > 1e-3f;
            if (!c.rotation)
            {
                // Snapping may carry an offset up to half a unit past the strength, so a strength
                // of 2 allows 2.5; other shakes get only rounding slack.
                const float slack = c.snapping ? 0.5f : 1e-4f;
                EXPECT_LE(std::fabs(p.x - start.x), std::fabs(c.strength.x) + slack);
                EXPECT_LE(std::fabs(p.y - start.y), std::fabs(c.strength.y) + slack);
                EXPECT_LE(std::fabs(p.z - start.z), std::fabs(c.strength.z) + slack);
            }
        }
        EXPECT_FALSE(h.IsActive());
        EXPECT_TRUE(moved);
        // Exact equality on purpose: a shake must put back the stored pose, as even a tiny
        // remainder would add up over many shakes.
        EXPECT_EQ(t->LocalPosition().x, start.x);
        EXPECT_EQ(t->LocalPosition().y, start.y);
        EXPECT_EQ(t->LocalPosition().z, start.z);
        const Quaternion r = t->LocalRotation();
        EXPECT_TRUE(r.x == startRotation.x && r.y == startRotation.y && r.z == startRotation.z &&
                    r.w == startRotation.w);
    }
}

TEST(Tween, after_runs_its_callback_once_the_time_has_passed)
{
    EngineHarness harness;
    int calls = 0;
    Tweens::After(0.5f, [&] { ++calls; });
    harness.Frames(2, Quarter);
    EXPECT_EQ(calls, 0);
    // The third frame brings the counted time to exactly 0.5 s, and reaching the delay is enough.
    harness.Frame(Quarter);
    EXPECT_EQ(calls, 1);
}

TEST(Tween, kill_for_an_object_stops_its_tweens_only)
{
    EngineHarness harness;
    SceneObject* a = harness.Create("A");
    SceneObject* b = harness.Create("B");
    Tweens::Glide(a->GetTransform(), {1, 0, 0}, 1);
    Tweens::Resize(a->GetTransform(), {2, 2, 2}, 1);
    Tweens::Glide(b->GetTransform(), {1, 0, 0}, 1);
    // Finds tweens made on the object's transform as well, returns how many it stopped, and with
    // true completes them: the scale is at its target although no frame has run.
    EXPECT_EQ(Tweens::KillFor(a, true), 2);
    EXPECT_TRUE(Near(a->GetTransform()->LocalScale(), {2, 2, 2}));
    EXPECT_EQ(Tweens::RunningCount(), 1u);
}

// ---------------------------------------------------------------------------------------------------------------
// Chains

TEST(TweenChain, tweens_follow_on_and_calls_fire_as_the_timeline_passes_them)
{
    EngineHarness harness;
    Transform* t = harness.Create("Door")->GetTransform();
    std::vector<std::string> log;
    float glow = 0;
    // The timeline in seconds: door and glow from 0 to 0.5, "half" at 0.5, the second glide until
    // 1, the gap until 1.25, then "end" and "done".
    Tweens::Chain()
        .Then(Tweens::GlideLocal(t, {1, 0, 0}, 0.5f).Easing(Ease::Linear).WhenDone([&] { log.push_back("open"); }))
        .With(Tweens::Property([&] { return glow; }, [&](float v) { glow = v; }, 1, 0.5f).Easing(Ease::Linear))
        .Call([&] { log.push_back("half"); })
        .Then(Tweens::GlideLocal(t, {1, 2, 0}, 0.5f).Easing(Ease::Linear))
        .Gap(0.25f)
        .Call([&] { log.push_back("end"); })
        .WhenDone([&] { log.push_back("done"); });
    // Tweens handed to a chain no longer count by themselves; the chain counts as one.
    EXPECT_EQ(Tweens::RunningCount(), 1u);
    harness.Frame(Quarter);
    harness.Frame(Quarter);
    EXPECT_TRUE(Near(t->LocalPosition(), {0.5f, 0, 0}));
    EXPECT_FLOAT_EQ(glow, 0.5f);
    harness.Frames(2, Quarter);
    EXPECT_TRUE(Near(t->LocalPosition(), {1, 1, 0}));
    EXPECT_EQ(log, (std::vector<std::string>{"open", "half"}));
    // At 1 s the second glide has arrived, but the gap still holds back the last call.
    harness.Frame(Quarter);
    EXPECT_TRUE(Near(t->LocalPosition(), {1, 2, 0}));
    EXPECT_EQ(log, (std::vector<std::string>{"open", "half"}));
    harness.Frame(Quarter);
    EXPECT_EQ(log, (std::vector<std::string>{"open", "half", "end", "done"}));
}

TEST(TweenChain, a_long_frame_plays_every_step_in_order)
{
    EngineHarness harness;
    Transform* t = harness.Create("Lift")->GetTransform();
    std::vector<std::string> log;
    Tweens::Chain()
        .Then(Tweens::GlideLocal(t, {0, 1, 0}, 0.25f).WhenDone([&] { log.push_back("a"); }))
        .Call([&] { log.push_back("b"); })
        .Then(Tweens::GlideLocal(t, {0, 3, 0}, 0.25f).WhenDone([&] { log.push_back("c"); }));
    harness.Frame(Quarter);
    // One 4 s frame passes the whole 0.5 s timeline. The steps must still play one after another,
    // each callback in its place, and not just jump to the final state.
    harness.Frame(4);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(Near(t->LocalPosition(), {0, 3, 0}));
}

TEST(TweenChain, repeats_rewind_or_play_back)
{
    EngineHarness harness;
    float a = 0;
    int calls = 0;
    Tweens::Chain()
        .Call([&] { ++calls; })
        .Then(Tweens::Property([&] { return a; }, [&](float v) { a = v; }, 1, 0.5f).Easing(Ease::Linear))
        .Then(Tweens::Property([&] { return a; }, [&](float v) { a = v; }, 3, 0.5f).Easing(Ease::Linear))
        .Repeat(2, RepeatMode::Restart);
    harness.Frame(Quarter);
    // At 0.75 s the second tween is halfway from 1 to 3. It starts at 1 because it follows the
    // first.
    harness.Frames(3, Quarter);
    EXPECT_FLOAT_EQ(a, 2);
    // At 1.25 s the second pass is 0.25 s old. Its first tween goes from 0 to 1 again, not on from
    // 3, and the call at the start of the pass has fired a second time.
    harness.Frames(2, Quarter); // into the second pass: rewound and replayed
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_EQ(calls, 2);

    float b = 0;
    TweenHandle back =
        Tweens::Chain()
            .Then(Tweens::Property([&] { return b; }, [&](float v) { b = v; }, 1, 0.5f).Easing(Ease::Linear))
            .Then(Tweens::Property([&] { return b; }, [&](float v) { b = v; }, 3, 0.5f).Easing(Ease::Linear))
            .Repeat(2, RepeatMode::Bounce);
    harness.Frame(Quarter);
    // At 1.25 s the way back is 0.25 s old, which matches 0.75 s on the way out: 2 again.
    harness.Frames(5, Quarter);
    EXPECT_FLOAT_EQ(b, 2);
    harness.Frames(3, Quarter);
    EXPECT_FLOAT_EQ(b, 0);
    EXPECT_FALSE(back.IsActive());
}

TEST(TweenChain, killing_a_chain_stops_its_tweens)
{
    EngineHarness harness;
    float v = 0;
    int done = 0;
    // Held separately from the chain, to show that the handle of a tween inside it goes inactive
    // when the chain is killed.
    TweenHandle inner = Tweens::Property([&] { return v; }, [&](float x) { v = x; }, 1, 1).WhenDone([&] { ++done; });
    TweenChain chain = Tweens::Chain();
    chain.Then(inner);
    harness.Frames(2, Quarter);
    chain.Kill();
    harness.Frames(8, Quarter);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(inner.IsActive());
}

// ---------------------------------------------------------------------------------------------------------------
// UI

TEST(UiTweens, images_and_canvas_groups_fade_and_tint)
{
    EngineHarness harness;
    SceneObject* panel = harness.Create("Panel");
    auto* group = panel->AddComponent<UIGroup>();
    auto* image = harness.Create("Icon", panel)->AddComponent<Image>();
    group->SetAlpha(0);
    Tweens::Fade(group, 1, 0.5f).Easing(Ease::Linear);
    Tweens::Fade(image, 0, 1).Easing(Ease::Linear);
    Tweens::Tint(image, Color{0, 0, 1, 0}, 1).Easing(Ease::Linear);
    // After 0.5 s the group's fade is complete while the image's tweens are halfway: red is on its
    // way from 1 to 0, and blue is 1 at both ends.
    harness.Frames(3, Quarter);
    EXPECT_FLOAT_EQ(group->Alpha(), 1);
    EXPECT_FLOAT_EQ(image->GetColor().b, 1);
    EXPECT_FLOAT_EQ(image->GetColor().r, 0.5f);
    Destroy(image->GetSceneObject());
    harness.Frames(4, Quarter);
    EXPECT_EQ(Tweens::RunningCount(), 0u);
}
