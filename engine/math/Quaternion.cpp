#include "engine/math/Quaternion.h"

#include <cmath>

namespace engine
{
namespace
{
Quaternion AboutX(float radians)
{
    return {std::sin(radians * 0.5f), 0, 0, std::cos(radians * 0.5f)};
}

Quaternion AboutY(float radians)
{
    return {0, std::sin(radians * 0.5f), 0, std::cos(radians * 0.5f)};
}

Quaternion AboutZ(float radians)
{
    return {0, 0, std::sin(radians * 0.5f), std::cos(radians * 0.5f)};
}

Quaternion Scaled(Quaternion q, float s)
{
    return {q.x * s, q.y * s, q.z * s, q.w * s};
}

Quaternion Negated(Quaternion q)
{
    return {-q.x, -q.y, -q.z, -q.w};
}

// The rotation whose matrix has the orthonormal columns r, u, f (a right, up and forward axis).
Quaternion FromBasis(Vector3 r, Vector3 u, Vector3 f)
{
    // For a unit quaternion the trace is 4w² - 1. Each branch divides by four times a component
    // that is known not to be small: w here, otherwise the one belonging to the largest diagonal
    // entry.
    float trace = r.x + u.y + f.z;
    Quaternion q;
    if (trace > 0.0f)
    {
        // No rotation has trace 3, so s = 4 and w = 1.
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
    }
    else if (r.x > u.y && r.x > f.z)
    {
        // Half a turn about x has diagonal (1, -1, -1): s = 4, giving x = 1 and w = 0.
        float s = std::sqrt(1.0f + r.x - u.y - f.z) * 2.0f;
        q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
    }
    else if (u.y > f.z)
    {
        float s = std::sqrt(1.0f + u.y - r.x - f.z) * 2.0f;
        q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
    }
    else
    {
        float s = std::sqrt(1.0f + f.z - r.x - u.y) * 2.0f;
        q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
    }
    return q.Normalized();
}

float WrapDegrees(float radians)
{
    return Scalar::Wrap(radians * Scalar::RadToDeg, 360.0f);
}
} // namespace

Quaternion Quaternion::FromEuler(Vector3 euler)
{
    return FromEuler(euler.x, euler.y, euler.z);
}

Quaternion Quaternion::FromEuler(float x, float y, float z)
{
    return AboutY(y * Scalar::DegToRad) * AboutX(x * Scalar::DegToRad) * AboutZ(z * Scalar::DegToRad);
}

Vector3 Quaternion::ToEuler() const
{
    Quaternion q = Normalized();
    // Entries of the rotation matrix Ry * Rx * Rz.
    float r12 = 2.0f * (q.y * q.z - q.w * q.x);
    float r02 = 2.0f * (q.x * q.z + q.w * q.y);
    float r22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    float r00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    float r20 = 2.0f * (q.x * q.z - q.w * q.y);

    // r02 and r22 are cos(pitch) times the sine and cosine of yaw. The root is never negative,
    // which keeps the pitch within -90 to 90 degrees before wrapping; -30 is returned as 330.
    float cosPitch = std::sqrt(r02 * r02 + r22 * r22);
    float pitch = std::atan2(-r12, cosPitch);
    // At pitch +-90 the yaw and roll axes coincide and (r02, r22) is only rounding: put the turn into yaw.
    float yaw = cosPitch > 1e-5f ? std::atan2(r02, r22) : std::atan2(-r20, r00);
    // The roll is whatever remains, so the angles rebuild the rotation even where rounding skewed the yaw.
    Quaternion rest = Inverse(AboutX(pitch)) * Inverse(AboutY(yaw)) * q;
    // With yaw and pitch undone only a turn about z is left, whose z and w are the sine and cosine
    // of half the roll.
    float roll = 2.0f * std::atan2(rest.z, rest.w);
    return {WrapDegrees(pitch), WrapDegrees(yaw), WrapDegrees(roll)};
}

Quaternion Quaternion::AxisAngle(float degrees, Vector3 axis)
{
    Vector3 n = axis.Normalized();
    if (n == Vector3::Zero())
        return Identity();
    float half = degrees * Scalar::DegToRad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

void Quaternion::ToAxisAngle(float& degrees, Vector3& axis) const
{
    Quaternion q = Normalized();
    if (q.w < 0.0f)
        q = Negated(q);
    Vector3 v{q.x, q.y, q.z};
    float len = v.Length();
    degrees = 2.0f * std::atan2(len, q.w) * Scalar::RadToDeg;
    axis = len > 1e-7f ? v / len : Vector3::Right();
}

Quaternion Quaternion::Facing(Vector3 forward, Vector3 up)
{
    Vector3 f = forward.Normalized();
    if (f == Vector3::Zero())
        return Identity();
    Vector3 r = Vector3::Cross(up.Normalized(), f);
    float len = r.Length();
    if (len < 1e-5f)
        return Between(Vector3::Forward(), f);
    r = r / len;
    return FromBasis(r, Vector3::Cross(f, r), f);
}

Quaternion Quaternion::Between(Vector3 from, Vector3 to)
{
    Vector3 a = from.Normalized();
    Vector3 b = to.Normalized();
    if (a == Vector3::Zero() || b == Vector3::Zero())
        return Identity();
    float d = Vector3::Dot(a, b);
    // For opposite directions both the cross product and 1 + d below vanish, leaving nothing to
    // normalise, so an axis has to be picked.
    if (d < -1.0f + 1e-6f)
    {
        // Half a turn about the part of Up (or of Right, when a is vertical) perpendicular to a.
        Vector3 axis = Vector3::ProjectOnPlane(Vector3::Up(), a);
        if (axis.LengthSquared() < 1e-6f)
            axis = Vector3::ProjectOnPlane(Vector3::Right(), a);
        axis.Normalize();
        // w = 0 is the cosine of half of 180 degrees.
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    Vector3 c = Vector3::Cross(a, b);
    // The cross product has length sin(angle) and w is 1 + cos(angle), which is in the ratio of
    // the half angle's sine to its cosine. At 90 degrees both are 1 and normalise to 0.7071.
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t)
{
    return SlerpOpen(a, b, Scalar::Saturate(t));
}

Quaternion Quaternion::SlerpOpen(Quaternion a, Quaternion b, float t)
{
    a = a.Normalized();
    b = b.Normalized();
    if (Dot(a, b) < 0.0f)
        b = Negated(b);
    // Half the rotation angle between a and b, from chord lengths (accurate also for tiny angles).
    Quaternion diff{a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
    Quaternion sum{a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
    float theta = 2.0f * std::atan2(std::sqrt(Dot(diff, diff)), std::sqrt(Dot(sum, sum)));
    float sinTheta = std::sin(theta);
    float ka = 1.0f - t;
    float kb = t;
    if (sinTheta > 1e-6f)
    {
        ka = std::sin(ka * theta) / sinTheta;
        kb = std::sin(kb * theta) / sinTheta;
    }
    return Quaternion{a.x * ka + b.x * kb, a.y * ka + b.y * kb, a.z * ka + b.z * kb, a.w * ka + b.w * kb}.Normalized();
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t)
{
    t = Scalar::Saturate(t);
    if (Dot(a, b) < 0.0f)
        b = Negated(b);
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .Normalized();
}

Quaternion Quaternion::RotateToward(Quaternion from, Quaternion to, float maxDegrees)
{
    float angle = Angle(from, to);
    if (angle <= maxDegrees || angle == 0.0f)
        return to;
    return SlerpOpen(from, to, maxDegrees / angle);
}

Quaternion Quaternion::Inverse(Quaternion q)
{
    float sq = Dot(q, q);
    if (sq == 0.0f)
        return Identity();
    // Dividing by the squared length makes this a true inverse for non-unit input too: {0, 0, 0,
    // 2} gives {0, 0, 0, 0.5}.
    return Scaled({-q.x, -q.y, -q.z, q.w}, 1.0f / sq);
}

float Quaternion::Angle(Quaternion a, Quaternion b)
{
    Quaternion d = Inverse(a) * b;
    float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return 2.0f * std::atan2(len, Scalar::Abs(d.w)) * Scalar::RadToDeg;
}

bool Quaternion::NearlyEqual(Quaternion a, Quaternion b, float degTolerance)
{
    return Angle(a, b) <= degTolerance;
}

Quaternion Quaternion::Normalized() const
{
    float len = std::sqrt(Dot(*this, *this));
    if (len < Scalar::Epsilon)
        return Identity();
    return Scaled(*this, 1.0f / len);
}
} // namespace engine
