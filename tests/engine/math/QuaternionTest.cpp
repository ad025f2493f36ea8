/*
 * Checks how quaternions are built, converted, compared and interpolated, largely through the
 * vectors they turn and the angles between them. Angles are in degrees. Much of the input sits
 * where the usual formulas break down: pitch at 90 degrees, directions that are zero or parallel
 * to the up hint, opposite vectors and nearly equal rotations. Exact equality is kept for identity
 * fallbacks and for a target that has been reached.
 */
#include "MathTestSupport.h"

#include <cmath>

using namespace engine;
using mathtest::Near;
using mathtest::SameRotation;

namespace
{
TEST(Quaternion, EulerAxesAndOrderAreRollPitchYaw)
{
    // These three fix the signs: positive yaw turns forward to the right, positive pitch tips it
    // down, and positive roll lifts the right side.
    EXPECT_TRUE(Near(Quaternion::FromEuler(0, 90, 0) * Vector3::Forward(), Vector3::Right()));
    EXPECT_TRUE(Near(Quaternion::FromEuler(90, 0, 0) * Vector3::Forward(), Vector3::Down()));
    EXPECT_TRUE(Near(Quaternion::FromEuler(0, 0, 90) * Vector3::Right(), Vector3::Up()));
    // The right factor acts first: roll 50, then pitch 30, then yaw 40. Another order would give
    // another rotation.
    Quaternion composed = Quaternion::AxisAngle(40, Vector3::Up()) * Quaternion::AxisAngle(30, Vector3::Right()) *
                          Quaternion::AxisAngle(50, Vector3::Forward());
    EXPECT_TRUE(SameRotation(Quaternion::FromEuler(30, 40, 50), composed, 1e-3f));
    EXPECT_TRUE(SameRotation(Quaternion::FromEuler(Vector3{30, 40, 50}), composed, 1e-3f));
}

// Angles inside the canonical ranges come back as given, wrapped into [0, 360).
TEST(Quaternion, ToEulerReturnsTheAnglesInWrappedForm)
{
    // For example, -30 wraps to 330 and 725 to 5. At the poles yaw takes over the roll: 30 - 20 =
    // 10 at +90, and 30 + 20 = 50 at -90, whose pitch reads 270.
    const std::pair<Vector3, Vector3> cases[] = {
        {{30, 40, 50}, {30, 40, 50}},
        {{-30, -40, -50}, {330, 320, 310}},
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 370, 725}, {10, 10, 5}},
        {{89.9f, 200, 100}, {89.9f, 200, 100}},
        // At pitch +90 only yaw - roll matters; at -90 only yaw + roll: the roll goes to 0.
        {{90, 30, 20}, {90, 10, 0}},
        {{-90, 30, 20}, {270, 50, 0}},
    };
    for (const auto& [in, expected] : cases)
    {
        Vector3 e = Quaternion::FromEuler(in).ToEuler();
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_GE(e[i], 0) << in;
            // 360 itself is excluded, so a tiny negative angle must not round up to it when
            // wrapped.
            EXPECT_LT(e[i], 360) << in;
            // Compared as a turn, because 359.999 is a correct answer for 0 although the numbers
            // lie far apart.
            EXPECT_NEAR(Scalar::AngleDifference(e[i], expected[i]), 0, 5e-3f) << in << " gave " << e;
        }
    }
}

// Whatever angles come out, they rebuild the same rotation, also right next to the poles.
TEST(Quaternion, EulerRoundTripHoldsNearGimbalLock)
{
    // Pitches beyond 90 come back as other angles, 135 for instance as 45 with yaw and roll turned
    // by 180, so the test compares rotations instead of angles.
    const float pitches[] = {0, 45, 88, 89.5f, 89.9f, 89.99f, 89.999f, 90, 90.001f, 91, 135, 180, -89.99f, -90, -120};
    const float others[] = {0, 17, -60, 135, 179.9f, 275};
    for (float x : pitches)
        for (float y : others)
            for (float z : others)
            {
                Quaternion q = Quaternion::FromEuler(x, y, z);
                Quaternion back = Quaternion::FromEuler(q.ToEuler());
                EXPECT_LT(Quaternion::Angle(q, back), 1e-3f)
                    << x << ", " << y << ", " << z << " came back as " << q.ToEuler();
            }
}

TEST(Quaternion, LookRotationToleratesDegenerateInput)
{
    Quaternion q = Quaternion::Facing(Vector3::Right());
    EXPECT_TRUE(Near(q * Vector3::Forward(), Vector3::Right()));
    EXPECT_TRUE(Near(q * Vector3::Up(), Vector3::Up()));

    // Forward runs along the up hint, so their cross product is zero and another sideways axis is
    // needed. The last vector also shows that forward need not have unit length.
    for (Vector3 forward : {Vector3::Up(), Vector3::Down(), Vector3{0, 5, 0}})
    {
        Quaternion p = Quaternion::Facing(forward, Vector3::Up());
        EXPECT_FALSE(std::isnan(p.w));
        EXPECT_TRUE(Near(p * Vector3::Forward(), forward.Normalized())) << forward;
        EXPECT_NEAR(Quaternion::Dot(p, p), 1, 1e-5f);
    }
    // Without a direction there is nothing to face, so the result is the identity; a zero up hint,
    // as in the next check, must still leave forward honoured.
    EXPECT_EQ(Quaternion::Facing(Vector3::Zero()), Quaternion::Identity());
    EXPECT_TRUE(Near(Quaternion::Facing(Vector3::Back(), Vector3::Zero()) * Vector3::Forward(), Vector3::Back()));

    // An up hint that is not perpendicular: up ends perpendicular to forward, on the hint's side.
    Vector3 forward = Vector3{1, 0, 1}.Normalized();
    Quaternion r = Quaternion::Facing(forward, {0, 1, 0.5f});
    EXPECT_TRUE(Near(r * Vector3::Forward(), forward));
    EXPECT_NEAR(Vector3::Dot(r * Vector3::Up(), forward), 0, 1e-5f);
    // Removing the hint's part along forward leaves (-0.25, 1, 0.25), which normalizes to a y of
    // about 0.94.
    EXPECT_GT((r * Vector3::Up()).y, 0.9f);
}

TEST(Quaternion, BetweenMapsFromOntoToIncludingOpposites)
{
    // For exact opposites the cross product gives no axis, so a perpendicular one must be chosen.
    // The pair with 1e-4 is just short of that, and the last pair differs only in length.
    const std::pair<Vector3, Vector3> cases[] = {
        {Vector3::Forward(), Vector3::Right()},
        {{1, 2, 3}, {-2, 0.5f, 1}},
        {Vector3::Forward(), Vector3::Back()},
        {Vector3::Up(), Vector3::Down()},
        {{1, 2, 3}, {-1, -2, -3}},
        {Vector3::Right(), Vector3::Left()},
        {{1, 0, 0}, {-1, 1e-4f, 0}},
        {{0, 0, 2}, {0, 0, 5}},
    };
    for (const auto& [from, to] : cases)
    {
        Quaternion q = Quaternion::Between(from, to);
        EXPECT_NEAR(Quaternion::Dot(q, q), 1, 1e-5f);
        EXPECT_TRUE(Near(q * from.Normalized(), to.Normalized(), 1e-3f)) << from << " -> " << to;
    }
    // Turning round from forward is a yaw: up stays up.
    EXPECT_TRUE(Near(Quaternion::Between(Vector3::Forward(), Vector3::Back()) * Vector3::Up(), Vector3::Up()));
    // A zero vector has no direction to turn from.
    EXPECT_EQ(Quaternion::Between(Vector3::Zero(), Vector3::Up()), Quaternion::Identity());
}

TEST(Quaternion, RotateTowardStepsByMaxDegreesAndNeverOvershoots)
{
    const Quaternion target = Quaternion::FromEuler(20, 100, 0);
    // The rotations are about 101.5 degrees apart, so steps of 30 leave about 71.5, 41.5, 11.5 and
    // then 0; the last two steps start at the target.
    const float total = Quaternion::Angle(Quaternion::Identity(), target);
    Quaternion q = Quaternion::Identity();
    for (int step = 1; step <= 6; ++step)
    {
        q = Quaternion::RotateToward(q, target, 30);
        float expectedLeft = std::max(0.0f, total - 30.0f * step);
        EXPECT_NEAR(Quaternion::Angle(q, target), expectedLeft, 1e-2f) << "step " << step;
    }
    // Exact on purpose: the final step must land on the target itself, not merely near it.
    EXPECT_EQ(q, target);
    EXPECT_EQ(Quaternion::RotateToward(target, target, 5), target);
}

TEST(Quaternion, SlerpHitsEndpointsAndTakesTheShortWay)
{
    const Quaternion a = Quaternion::FromEuler(10, 20, 30);
    const Quaternion b = Quaternion::FromEuler(-40, 120, 5);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0), a, 1e-3f));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 1), b, 1e-3f));
    // Slerp clamps its fraction, so 3 acts as 1 and -1 as 0.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 3), b, 1e-3f));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, -1), a, 1e-3f));
    float full = Quaternion::Angle(a, b);
    Quaternion mid = Quaternion::Slerp(a, b, 0.25f);
    // Slerp turns at constant speed: a quarter of the way is a quarter of the angle.
    EXPECT_NEAR(Quaternion::Angle(a, mid), full * 0.25f, 1e-2f);
    // -b is the same rotation: the path must still be the short one.
    Quaternion negB{-b.x, -b.y, -b.z, -b.w};
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, negB, 0.5f)), full * 0.5f, 1e-2f);
    // The open form does not clamp and carries on past b by half the angle again.
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::SlerpOpen(a, b, 1.5f)), full * 1.5f, 5e-2f);
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, negB, 1), b, 1e-3f));
    // Nearly equal rotations interpolate without NaN.
    Quaternion c = a * Quaternion::AxisAngle(1e-3f, Vector3::Up());
    // At 0.001 degrees the dot product rounds to 1 in float, so dividing by the sine of the angle
    // could give 0 / 0.
    Quaternion s = Quaternion::Slerp(a, c, 0.5f);
    EXPECT_FALSE(std::isnan(s.x));
    EXPECT_TRUE(SameRotation(s, a, 1e-2f));
}

TEST(Quaternion, AxisAngleInverseAndAngleAreConsistent)
{
    // The axis is not of unit length, so it must be normalized for the angle to come out as 70.
    Quaternion q = Quaternion::AxisAngle(70, {1, 1, 0});
    float degrees = 0;
    Vector3 axis;
    q.ToAxisAngle(degrees, axis);
    EXPECT_NEAR(degrees, 70, 1e-3f);
    EXPECT_TRUE(Near(axis, Vector3{1, 1, 0}.Normalized()));
    // Taken literally, the negated form is a turn of 290 degrees about the opposite axis; the
    // shorter 70 must be reported.
    Quaternion{-q.x, -q.y, -q.z, -q.w}.ToAxisAngle(degrees, axis);
    EXPECT_NEAR(degrees, 70, 1e-3f);
    EXPECT_EQ(Quaternion::AxisAngle(30, Vector3::Zero()), Quaternion::Identity());

    EXPECT_TRUE(SameRotation(Quaternion::Inverse(q) * q, Quaternion::Identity(), 1e-3f));
    // The cosine of so small a half angle rounds to 1 in float, so an angle taken from it alone
    // would be 0 and fail here.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::AxisAngle(0.01f, Vector3::Up())), 0.01f, 1e-4f);
    EXPECT_NEAR(Quaternion::Angle(q, Quaternion{-q.x, -q.y, -q.z, -q.w}), 0, 1e-3f);
    // The last argument is a tolerance in degrees: 0.5 is within 1, while 2 is not.
    EXPECT_TRUE(Quaternion::NearlyEqual(q, q * Quaternion::AxisAngle(0.5f, Vector3::Up()), 1));
    EXPECT_FALSE(Quaternion::NearlyEqual(q, q * Quaternion::AxisAngle(2, Vector3::Up()), 1));
    EXPECT_EQ(Quaternion{}.Normalized(), Quaternion::Identity());
    // A zero quaternion cannot be scaled to unit length, so it becomes the identity.
    EXPECT_EQ((Quaternion{0, 0, 0, 0}.Normalized()), Quaternion::Identity());

    Quaternion a = Quaternion::FromEuler(10, 50, -20);
    Vector3 v{1, -2, 3};
    EXPECT_TRUE(Near((a * q) * v, a * (q * v)));
}
} // namespace
