/*
 * Checks vector operations against values worked out by hand. The tests use no fixture and share
 * no state, so each can be read and run alone. Exact comparison is used where the result must be a
 * precise value, such as a zero vector or a step that lands on its target, and a tolerance where
 * rounding is acceptable.
 */
#include "MathTestSupport.h"

using namespace engine;
using mathtest::Near;

namespace
{
TEST(Vector3, AxesAreLeftHanded)
{
    EXPECT_EQ(Vector3::Cross(Vector3::Right(), Vector3::Up()), Vector3::Forward());
    EXPECT_EQ(Vector3::SignedAngle(Vector3::Forward(), Vector3::Right(), Vector3::Up()), 90);
    EXPECT_EQ(Vector3::SignedAngle(Vector3::Forward(), Vector3::Left(), Vector3::Up()), -90);
    EXPECT_EQ(Vector2::SignedAngle(Vector2::Right(), Vector2::Up()), 90);
    EXPECT_EQ(Vector2::Perpendicular(Vector2::Right()), Vector2::Up());
}

TEST(Vector3, AnglesArePreciseAtBothEnds)
{
    EXPECT_EQ(Vector3::Angle({1, 2, 3}, {2, 4, 6}), 0);
    EXPECT_NEAR(Vector3::Angle({1, 2, 3}, {-1, -2, -3}), 180, 1e-4f);
    // An offset of 1e-4 on a unit vector is 1e-4 radians, or 0.0057296 degrees. Its cosine is
    // about 1 - 5e-9, which a float rounds to 1, so an angle taken from the arc cosine of a float
    // dot product would come out as 0 here.
    EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {1, 1e-4f, 0}), 0.0057296f, 1e-6f);
    EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {-1, 1e-4f, 0}), 180 - 0.0057296f, 1e-4f);
    EXPECT_EQ(Vector3::Angle(Vector3::Zero(), Vector3::Up()), 0);
    EXPECT_NEAR(Vector2::Angle({1, 0}, {-1, -1}), 135, 1e-4f);
}

TEST(Vector3, NormalizedLeavesZeroAndTinyVectorsAtZero)
{
    EXPECT_EQ(Vector3::Zero().Normalized(), Vector3::Zero());
    // A length of 1e-7 counts as zero: the result is exactly the zero vector, not a unit vector
    // along x.
    EXPECT_EQ((Vector3{1e-7f, 0, 0}.Normalized()), Vector3::Zero());
    EXPECT_TRUE(Near(Vector3{3, 0, 4}.Normalized(), {0.6f, 0, 0.8f}, 1e-6f));
    Vector3 v{0, -2, 0};
    v.Normalize();
    EXPECT_EQ(v, Vector3::Down());
    EXPECT_EQ((Vector2{1e-7f, 0}.Normalized()), Vector2::Zero());
}

TEST(Vector3, ProjectionsAndReflection)
{
    // The axis need not be unit length: 15 / 25 = 0.6, and 0.6 * 5 gives y = 3.
    EXPECT_TRUE(Near(Vector3::Project({2, 3, 4}, {0, 5, 0}), {0, 3, 0}));
    EXPECT_EQ(Vector3::Project({2, 3, 4}, Vector3::Zero()), Vector3::Zero());
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane({2, 3, 4}, {0, 5, 0}), {2, 0, 4}));
    EXPECT_TRUE(Near(Vector3::Reflect({1, -1, 0}, Vector3::Up()), {1, 1, 0}));
    EXPECT_TRUE(Near(Vector3::ClampLength({0, 6, 8}, 5), {0, 3, 4}));
    EXPECT_EQ(Vector3::ClampLength({0, 3, 0}, 5), (Vector3{0, 3, 0}));
}

TEST(Vector3, StepTowardNeverPassesTheTarget)
{
    Vector3 p{0, 0, 0};
    Vector3 target{3, 4, 0};
    // The target is 5 away. Steps of 2 leave 3, then 1, the third lands exactly on it and the
    // fourth must stay there.
    for (int i = 0; i < 4; ++i)
        p = Vector3::StepToward(p, target, 2);
    EXPECT_EQ(p, target);
    EXPECT_TRUE(Near(Vector3::StepToward({0, 0, 0}, target, 1), {0.6f, 0.8f, 0}));
    EXPECT_EQ(Vector2::StepToward({0, 0}, {0, 1}, 5), Vector2::Up());
}

// Slerp turns the direction along the great circle and interpolates the length.
TEST(Vector3, SlerpTurnsDirectionAndBlendsLength)
{
    EXPECT_TRUE(Near(Vector3::Slerp(Vector3::Forward(), Vector3::Right(), 0.5f), Vector3{1, 0, 1}.Normalized()));
    // The blended length is halfway between 2 and 4, so rescaling the direction to 3 must change
    // nothing.
    EXPECT_TRUE(Near(Vector3::Slerp(Vector3::Forward() * 2, Vector3::Right() * 4, 0.5f).Normalized() * 3,
                     Vector3::Slerp(Vector3::Forward() * 2, Vector3::Right() * 4, 0.5f)));
    EXPECT_TRUE(Near(Vector3::Slerp({1, 2, 3}, {-3, 1, 2}, 0), {1, 2, 3}));
    EXPECT_TRUE(Near(Vector3::Slerp({1, 2, 3}, {-3, 1, 2}, 1), {-3, 1, 2}));
    EXPECT_TRUE(Near(Vector3::Slerp({1, 2, 3}, {-3, 1, 2}, 7), {-3, 1, 2}));
    // Opposite directions: a quarter of the way is 45 degrees off, in the horizontal plane.
    Vector3 q = Vector3::Slerp(Vector3::Forward(), Vector3::Back(), 0.25f);
    EXPECT_NEAR(Vector3::Angle(q, Vector3::Forward()), 45, 1e-3f);
    EXPECT_NEAR(q.y, 0, 1e-6f);
    EXPECT_NEAR(q.Length(), 1, 1e-6f);
    // Turning about the vertical axis cannot move a vertical vector, so this pair needs another
    // axis. Any perpendicular direction is accepted.
    Vector3 v = Vector3::Slerp(Vector3::Up(), Vector3::Down(), 0.5f);
    EXPECT_NEAR(Vector3::Dot(v, Vector3::Up()), 0, 1e-6f);
    EXPECT_NEAR(v.Length(), 1, 1e-6f);
}

TEST(Vector3, CriticallyDampedReachesTargetWithoutPassingIt)
{
    const Vector3 start{0, 0, 0};
    const Vector3 target{10, -5, 2};
    // The largest step is eight times the 0.25 smoothing time. All three are powers of two, so t
    // adds up without rounding.
    for (float dt : {1.0f / 64, 0.25f, 2.0f})
    {
        // The second velocity points straight at the target, the case most likely to overshoot.
        for (Vector3 startVelocity : {Vector3::Zero(), Vector3{40, -20, 8}})
        {
            Vector3 p = start;
            Vector3 velocity = startVelocity;
            for (float t = 0; t < 4.0f; t += dt)
            {
                p = Vector3::CriticallyDamped(p, target, velocity, 0.25f, dt);
                // The dot product is 129 at the start, 0 at the target and negative beyond it.
                EXPECT_GE(Vector3::Dot(p - target, start - target), -1e-4f) << "passed the target, dt " << dt;
            }
            EXPECT_TRUE(Near(p, target, 1e-3f)) << "dt " << dt;
        }
    }
}

TEST(Vector3, SwizzlesAndComponentAccess)
{
    Vector3 v{1, 2, 3};
    EXPECT_EQ(v.XY(), (Vector2{1, 2}));
    EXPECT_EQ(v.XZ(), (Vector2{1, 3}));
    EXPECT_EQ(Vector3::FromXY({4, 5}), (Vector3{4, 5, 0}));
    v[2] = 7;
    EXPECT_EQ(v[0] + v[1] + v[2], 10);
    EXPECT_EQ(Vector3::Scale({1, 2, 3}, {2, 3, 4}), (Vector3{2, 6, 12}));
    EXPECT_EQ(Vector4::Dot({1, 2, 3, 4}, {1, 1, 1, 1}), 10);
    EXPECT_EQ(Vector4::Lerp({0, 0, 0, 0}, {2, 4, 6, 8}, 2), (Vector4{2, 4, 6, 8}));
}
} // namespace
