/*
 * Checks the float helpers for angles, wrapping, interpolation, rounding, comparison and damping,
 * mostly against small tables of inputs and results. Angles are in degrees. Clamped ends and
 * finished steps are compared exactly, other results within a tolerance where rounding enters. The
 * damping test feeds value and velocity back in from step to step, as a caller would.
 */
#include "engine/math/Scalar.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace
{
// Two inputs and the result; a and b are start and end angles in one table, value and length in
// the others.
struct ScalarCase
{
    float a;
    float b;
    float expected;
};

TEST(Scalar, AngleDifferenceIsShortestSignedTurnInHalfOpenRange)
{
    // The range is (-180, 180], so a half turn either way gives +180. From 10 to 350 is 340, which
    // becomes -20.
    const ScalarCase cases[] = {
        {0, 190, -170}, {350, 10, 20}, {10, 350, -20}, {0, 180, 180},  {180, 0, 180},    {0, -180, 180},    {720, 1, 1},
        {0, 540, 180},  {0, 360, 0},   {-90, 90, 180}, {45, -45, -90}, {-170, 170, -20}, {0.5f, -0.5f, -1},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Scalar::AngleDifference(c.a, c.b), c.expected, 1e-4f) << c.a << " -> " << c.b;
}

TEST(Scalar, WrapAndBounceHandleNegativesAndStayInRange)
{
    const ScalarCase wraps[] = {
        {-1, 360, 359}, {-360, 360, 0}, {725, 360, 5}, {-0.5f, 2, 1.5f}, {-1e-7f, 360, 0}, {3, 3, 0}, {0, 3, 0},
    };
    for (const auto& c : wraps)
    {
        float r = Scalar::Wrap(c.a, c.b);
        EXPECT_NEAR(r, c.expected, 1e-4f) << c.a << " mod " << c.b;
        // Checked exactly because the tolerance above would accept b itself: -1e-7 + 360 rounds to
        // 360 in float, yet the result must stay below it.
        EXPECT_TRUE(r >= 0 && r < c.b) << c.a << " mod " << c.b << " = " << r;
    }
    // The value runs up to b and back with period 2b: 4 in 3 gives 6 - 4 = 2, and -4 wraps to 2.
    const ScalarCase bounces[] = {{-1, 3, 1}, {4, 3, 2}, {6, 3, 0}, {-4, 3, 2}, {3, 3, 3}, {7.5f, 3, 1.5f}};
    for (const auto& c : bounces)
        EXPECT_NEAR(Scalar::Bounce(c.a, c.b), c.expected, 1e-5f) << c.a << " in " << c.b;
}

TEST(Scalar, InterpolationClampsAndStepsLandExactly)
{
    EXPECT_EQ(Scalar::Lerp(2, 4, 1.5f), 4);
    EXPECT_EQ(Scalar::Lerp(2, 4, -1), 2);
    EXPECT_EQ(Scalar::LerpOpen(2, 4, 1.5f), 5);
    // Equal ends would divide by zero; the answer is 0.
    EXPECT_EQ(Scalar::InverseLerp(3, 3, 7), 0);
    EXPECT_EQ(Scalar::InverseLerp(2, 4, 5), 1);
    // A reversed range works too: (3 - 4) / (2 - 4) = 0.5.
    EXPECT_EQ(Scalar::InverseLerp(4, 2, 3), 0.5f);
    EXPECT_EQ(Scalar::StepToward(0, 1, 0.3f), 0.3f);
    EXPECT_EQ(Scalar::StepToward(0.9f, 1, 0.3f), 1);
    EXPECT_EQ(Scalar::StepToward(1, -1, 0.5f), 0.5f);
    EXPECT_NEAR(Scalar::StepTowardAngle(350, 10, 5), 355, 1e-4f);
    // The turn is only 20, so a step of 30 returns the target as given, 10 and not 370.
    EXPECT_EQ(Scalar::StepTowardAngle(350, 10, 30), 10);
    // The result is not wrapped: 350 + 20 * 0.5 = 360, and below, 10 - 20 = -10 with the fraction
    // clamped to 1.
    EXPECT_NEAR(Scalar::LerpAngle(350, 10, 0.5f), 360, 1e-4f);
    EXPECT_NEAR(Scalar::LerpAngle(10, 350, 2), -10, 1e-4f);
    EXPECT_EQ(Scalar::SmoothStep(0, 10, 0.5f), 5);
    EXPECT_EQ(Scalar::SmoothStep(0, 10, 2), 10);
}

TEST(Scalar, RoundHalfEvenTakesHalvesToEven)
{
    // Adding 0.5 and flooring would fail for 0.49999997, as the float sum rounds to 1.
    const std::pair<float, int> cases[] = {{2.5f, 2},        {3.5f, 4},   {-0.5f, 0}, {-1.5f, -2}, {2.4999998f, 2},
                                           {0.49999997f, 0}, {-2.6f, -3}, {7.0f, 7},  {-7.5f, -8}};
    for (auto [v, expected] : cases)
        EXPECT_EQ(Scalar::RoundHalfEven(v), expected) << v;
    EXPECT_EQ(Scalar::FloorInt(-0.5f), -1);
    EXPECT_EQ(Scalar::CeilInt(-0.5f), 0);
    EXPECT_EQ(Scalar::CeilInt(1.0001f), 2);
}

TEST(Scalar, NearlyEqualUsesRelativeAndAbsoluteTolerance)
{
    EXPECT_TRUE(Scalar::NearlyEqual(1, 1 + 1e-6f));
    // Next to 0 a relative tolerance shrinks to almost nothing, so an absolute one must apply.
    EXPECT_TRUE(Scalar::NearlyEqual(0, 1e-6f));
    EXPECT_TRUE(Scalar::NearlyEqual(1000, 1000.005f));
    EXPECT_FALSE(Scalar::NearlyEqual(1, 1.001f));
    EXPECT_FALSE(Scalar::NearlyEqual(1000, 1000.1f));
    // Infinity minus infinity is NaN, so a test on the difference alone would fail.
    EXPECT_TRUE(Scalar::NearlyEqual(Scalar::Infinity, Scalar::Infinity));
    // Zero counts as positive, also when its sign bit is set.
    EXPECT_EQ(Scalar::Sign(0), 1);
    EXPECT_EQ(Scalar::Sign(-0.0f), 1);
    EXPECT_EQ(Scalar::Sign(-2), -1);
}

// Steps of every size reach the target without passing it; a speed cap limits progress.
TEST(Scalar, CriticallyDampedConvergesWithoutOvershoot)
{
    for (float dt : {1.0f / 64, 0.25f, 1.0f, 3.0f})
    {
        for (float startVelocity : {0.0f, 50.0f, -20.0f})
        {
            float value = 0;
            float velocity = startVelocity;
            float maxSeen = 0;
            // Covers about four seconds: 256 steps at 1/64, but only two at 3.
            for (float t = 0; t < 4.0f; t += dt)
            {
                value = Scalar::CriticallyDamped(value, 10, velocity, 0.3f, dt);
                maxSeen = std::max(maxSeen, value);
            }
            // No tolerance here: even a start velocity of 50 toward the target must not carry the
            // value past 10.
            EXPECT_LE(maxSeen, 10.0f) << "dt " << dt << " v0 " << startVelocity;
            EXPECT_NEAR(value, 10.0f, 1e-3f) << "dt " << dt << " v0 " << startVelocity;
        }
    }
    float value = 0;
    float velocity = 0;
    for (int i = 0; i < 128; ++i)
        value = Scalar::CriticallyDamped(value, 100, velocity, 0.3f, 1.0f / 64, 1.0f);
    // 128 steps of 1/64 make 2 seconds, so a cap of 1 per second allows at most 2.
    EXPECT_GT(value, 1.5f);
    EXPECT_LE(value, 2.0f);

    // A step of no time must change neither value nor velocity, and must not divide by the zero
    // time.
    velocity = 3;
    EXPECT_EQ(Scalar::CriticallyDamped(5, 10, velocity, 0.3f, 0), 5);
    EXPECT_EQ(velocity, 3);
}
} // namespace
