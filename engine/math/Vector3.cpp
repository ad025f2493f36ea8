/*
 * Implements the longer vector operations: stepping, angles, projection, clamping, turning
 * interpolation and damped motion. The functions work on the values passed in and keep no state of
 * their own; damped motion carries its momentum in the caller's velocity, which has to be handed
 * back on the next step. Near-zero lengths are caught before dividing by them, so degenerate input
 * gives zero, the target or a plain blend.
 */
#include "engine/math/Vector3.h"

namespace engine
{
Vector3 Vector3::StepToward(Vector3 current, Vector3 target, float maxDistanceDelta)
{
    Vector3 d = target - current;
    float dist = d.Length();
    // The zero test matters for a negative maxDistanceDelta, which gets past the first test and
    // would then divide by zero.
    if (dist <= maxDistanceDelta || dist == 0.0f)
        return target;
    return current + d * (maxDistanceDelta / dist);
}

float Vector3::Angle(Vector3 from, Vector3 to)
{
    // atan2 of |cross| and dot keeps precision near 0 and 180 degrees, where acos of the dot does not.
    return std::atan2(Cross(from, to).Length(), Dot(from, to)) * Scalar::RadToDeg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis)
{
    Vector3 c = Cross(from, to);
    float angle = std::atan2(c.Length(), Dot(from, to)) * Scalar::RadToDeg;
    return Dot(axis, c) < 0.0f ? -angle : angle;
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal)
{
    float sq = onNormal.LengthSquared();
    if (sq < Scalar::Epsilon * Scalar::Epsilon)
        return Zero();
    // Dividing by the squared length lets onNormal have any length: v = (3, 4, 0) on (0, 2, 0)
    // gives 8 / 4 = 2, hence (0, 4, 0).
    return onNormal * (Dot(v, onNormal) / sq);
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal)
{
    return v - Project(v, planeNormal);
}

Vector3 Vector3::ClampLength(Vector3 v, float maxLength)
{
    float sq = v.LengthSquared();
    if (sq <= maxLength * maxLength)
        return v;
    return v * (maxLength / std::sqrt(sq));
}

namespace
{
// A unit vector perpendicular to the unit vector d, horizontal where possible.
Vector3 PerpendicularTo(Vector3 d)
{
    Vector3 axis = Vector3::Cross(Vector3::Up(), d);
    if (axis.LengthSquared() < 1e-6f)
        axis = Vector3::Cross(Vector3::Right(), d);
    return axis.Normalized();
}
} // namespace

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t)
{
    t = Scalar::Saturate(t);
    float la = a.Length();
    float lb = b.Length();
    // A zero-length end has no direction to turn, so the blend is linear.
    if (la <= Scalar::Epsilon || lb <= Scalar::Epsilon)
        return LerpOpen(a, b, t);
    Vector3 da = a / la;
    Vector3 db = b / lb;
    float dot = Scalar::Clamp(Dot(da, db), -1.0f, 1.0f);
    // For a = (2, 0, 0), b = (0, 0, 4) and t = 0.5 the length is 3 and theta ends at 45 degrees,
    // giving about (2.12, 0, 2.12).
    float length = la + (lb - la) * t;
    // Unit direction from da toward db within their plane; opposite directions turn through a horizontal one.
    Vector3 ortho = db - da * dot;
    float orthoLen = ortho.Length();
    float theta;
    if (orthoLen > 1e-6f)
    {
        ortho = ortho / orthoLen;
        theta = std::atan2(orthoLen, dot);
    }
    else if (dot > 0.0f)
        return da * length;
    else
    {
        ortho = PerpendicularTo(da);
        theta = Scalar::Pi;
    }
    theta *= t;
    return (da * std::cos(theta) + ortho * std::sin(theta)) * length;
}

Vector3 Vector3::CriticallyDamped(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime,
                                  float maxSpeed)
{
    if (!(deltaTime > 0.0f))
        return current;
    smoothTime = Scalar::Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    Vector3 goal = target;
    // Shortening the gap pulls the working target nearer to current, so goal keeps the real one
    // for the landing test.
    Vector3 change = ClampLength(current - target, maxSpeed * smoothTime);
    target = current - change;

    Vector3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * decay;
    Vector3 result = target + (change + temp) * decay;

    // Landing past the goal (the step's approximation on large steps): stop on it.
    if (Dot(goal - current, result - goal) > 0.0f)
    {
        result = goal;
        velocity = Zero();
    }
    return result;
}
} // namespace engine
