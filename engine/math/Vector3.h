#pragma once

#include "engine/math/Scalar.h"
#include "engine/math/Vector2.h"

#include <cmath>

namespace engine
{
/// A 3D vector or point in scene units. Left-handed: x right, y up, z forward.
struct Vector3
{
    float x = 0;
    float y = 0;
    float z = 0;

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Down() { return {0, -1, 0}; }
    static constexpr Vector3 Left() { return {-1, 0, 0}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    static constexpr Vector3 Back() { return {0, 0, -1}; }

    /// (v.x, v.y, 0).
    static constexpr Vector3 FromXY(Vector2 v) { return {v.x, v.y, 0}; }
    constexpr Vector2 XY() const { return {x, y}; }
    /// The ground-plane part (x, z) as a 2D vector.
    constexpr Vector2 XZ() const { return {x, z}; }

    /// 0 -> x, 1 -> y, 2 -> z.
    constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3& operator+=(Vector3 o)
    {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(Vector3 o)
    {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vector3& operator*=(float s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr Vector3& operator/=(float s)
    {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }

    constexpr float LengthSquared() const { return x * x + y * y + z * z; }
    float Length() const { return std::sqrt(LengthSquared()); }
    /// This vector scaled to length 1; a vector shorter than Scalar::Epsilon gives zero.
    Vector3 Normalized() const
    {
        float len = Length();
        return len > Scalar::Epsilon ? Vector3{x / len, y / len, z / len} : Zero();
    }
    void Normalize() { *this = Normalized(); }

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    /// Cross(Right, Up) == Forward.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b)
    {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return Vector3{a.x - b.x, a.y - b.y, a.z - b.z}.Length(); }
    /// t clamped to [0, 1].
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpOpen(a, b, Scalar::Saturate(t)); }
    static constexpr Vector3 LerpOpen(Vector3 a, Vector3 b, float t)
    {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    /// Moves current toward target by at most maxDistanceDelta, never past it.
    static Vector3 StepToward(Vector3 current, Vector3 target, float maxDistanceDelta);
    /// Unsigned angle between the directions, degrees in [0, 180]; 0 when either is zero.
    static float Angle(Vector3 from, Vector3 to);
    /// Angle(from, to) with the sign of the turn about `axis`: positive for a positive (left-handed) rotation, so
    /// Forward to Right about Up is +90. Degrees in [-180, 180].
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
    /// The part of v along onNormal (need not be unit); zero when onNormal is zero.
    static Vector3 Project(Vector3 v, Vector3 onNormal);
    /// v minus its part along planeNormal.
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
    /// Mirrors direction about the plane with the unit normal `normal`.
    static constexpr Vector3 Reflect(Vector3 direction, Vector3 normal)
    {
        float k = -2.0f * Dot(normal, direction);
        return {direction.x + normal.x * k, direction.y + normal.y * k, direction.z + normal.z * k};
    }
    /// Component-wise product.
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr Vector3 Min(Vector3 a, Vector3 b)
    {
        return {Scalar::Min(a.x, b.x), Scalar::Min(a.y, b.y), Scalar::Min(a.z, b.z)};
    }
    static constexpr Vector3 Max(Vector3 a, Vector3 b)
    {
        return {Scalar::Max(a.x, b.x), Scalar::Max(a.y, b.y), Scalar::Max(a.z, b.z)};
    }
    /// v shortened to at most maxLength.
    static Vector3 ClampLength(Vector3 v, float maxLength);
    /// Turns a toward b along the great circle while interpolating the length; t clamped to [0, 1]. Opposite
    /// directions turn through a direction perpendicular to a, horizontal where possible (a yaw).
    static Vector3 Slerp(Vector3 a, Vector3 b, float t);
    /// Scalar::CriticallyDamped on the vector as a whole (maxSpeed caps the length of the velocity).
    static Vector3 CriticallyDamped(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                                    float deltaTime, float maxSpeed = Scalar::Infinity);
};

constexpr Vector3 operator+(Vector3 a, Vector3 b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vector3 operator-(Vector3 a, Vector3 b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vector3 operator*(Vector3 a, float s)
{
    return {a.x * s, a.y * s, a.z * s};
}
constexpr Vector3 operator*(float s, Vector3 a)
{
    return {a.x * s, a.y * s, a.z * s};
}
constexpr Vector3 operator/(Vector3 a, float s)
{
    return {a.x / s, a.y / s, a.z / s};
}
/// Exact comparison.
constexpr bool operator==(Vector3 a, Vector3 b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
} // namespace engine
