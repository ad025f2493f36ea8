#pragma once

#include "engine/math/Vector3.h"

namespace engine
{
/// A rotation as a unit quaternion (x, y, z vector part, w scalar part). Angles are in degrees; rotations are
/// left-handed: a positive turn about Up takes Forward to Right, about Right takes Up to Forward.
struct Quaternion
{
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;

    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }

    /// The rotation that turns by `euler.z` about z, then by `euler.x` about x, then by `euler.y` about y
    /// (roll, pitch, yaw; all about the fixed axes), i.e. qy * qx * qz.
    static Quaternion FromEuler(Vector3 euler);
    static Quaternion FromEuler(float x, float y, float z);
    /// Euler angles of this rotation in the order of FromEuler, each in [0, 360). At pitch +-90 the roll is 0 and
    /// the whole turn about the vertical goes into y.
    Vector3 ToEuler() const;

    /// A turn of `degrees` about `axis` (need not be unit); a zero axis gives the identity.
    static Quaternion AxisAngle(float degrees, Vector3 axis);
    /// The angle (degrees in [0, 180]) and unit axis of this rotation; the identity gives 0 about Right.
    void ToAxisAngle(float& degrees, Vector3& axis) const;

    /// The rotation that takes Forward to `forward` and Up as close to `up` as it can. A zero forward gives the
    /// identity; a forward parallel to up gives the shortest rotation from Forward to forward.
    static Quaternion Facing(Vector3 forward, Vector3 up = Vector3::Up());
    /// The shortest rotation that takes the direction `from` to the direction `to`. Opposite directions turn by
    /// 180 degrees about an axis perpendicular to from, vertical where possible (a yaw). Zero vectors give the
    /// identity.
    static Quaternion Between(Vector3 from, Vector3 to);

    /// Spherical interpolation the short way round; t clamped to [0, 1].
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion SlerpOpen(Quaternion a, Quaternion b, float t);
    /// Normalised linear interpolation the short way round; t clamped to [0, 1].
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    /// Turns from toward to by at most maxDegrees, never past it.
    static Quaternion RotateToward(Quaternion from, Quaternion to, float maxDegrees);

    static Quaternion Inverse(Quaternion q);
    /// The angle of the rotation that takes a to b, degrees in [0, 180].
    static float Angle(Quaternion a, Quaternion b);
    static constexpr float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    /// True when the rotations differ by at most degTolerance degrees (q and -q are the same rotation).
    static bool NearlyEqual(Quaternion a, Quaternion b, float degTolerance);

    /// This quaternion scaled to length 1; a zero quaternion gives the identity.
    Quaternion Normalized() const;
    void Normalize() { *this = Normalized(); }
};

/// Composition: (a * b) rotates by b first, then by a.
constexpr Quaternion operator*(Quaternion a, Quaternion b)
{
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

/// Rotates v by the unit quaternion q.
constexpr Vector3 operator*(Quaternion q, Vector3 v)
{
    Vector3 u{q.x, q.y, q.z};
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * q.w + Vector3::Cross(u, t);
}

/// Exact comparison of the components (q and -q differ here; see Quaternion::NearlyEqual).
constexpr bool operator==(Quaternion a, Quaternion b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
} // namespace engine
