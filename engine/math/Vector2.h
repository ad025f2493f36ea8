#pragma once

#include "engine/math/Scalar.h"

#include <cmath>

namespace engine
{
/// A 2D vector or point (screen positions in pixels, texture coordinates, planar directions). y points up.
struct Vector2
{
    float x = 0;
    float y = 0;

    static constexpr Vector2 Zero() { return {0, 0}; }
    static constexpr Vector2 One() { return {1, 1}; }
    static constexpr Vector2 Up() { return {0, 1}; }
    static constexpr Vector2 Down() { return {0, -1}; }
    static constexpr Vector2 Left() { return {-1, 0}; }
    static constexpr Vector2 Right() { return {1, 0}; }

    constexpr float& operator[](int i) { return i == 0 ? x : y; }
    constexpr float operator[](int i) const { return i == 0 ? x : y; }

    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2& operator+=(Vector2 o)
    {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(Vector2 o)
    {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vector2& operator*=(float s)
    {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr Vector2& operator/=(float s)
    {
        x /= s;
        y /= s;
        return *this;
    }

    constexpr float LengthSquared() const { return x * x + y * y; }
    float Length() const { return std::sqrt(LengthSquared()); }
    /// This vector scaled to length 1; a vector shorter than Scalar::Epsilon gives zero.
    Vector2 Normalized() const
    {
        float len = Length();
        return len > Scalar::Epsilon ? Vector2{x / len, y / len} : Zero();
    }
    void Normalize() { *this = Normalized(); }

    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b)
    {
        return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
    }
    /// t clamped to [0, 1].
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return LerpOpen(a, b, Scalar::Saturate(t)); }
    static constexpr Vector2 LerpOpen(Vector2 a, Vector2 b, float t)
    {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    /// Moves current toward target by at most maxDistanceDelta, never past it.
    static Vector2 StepToward(Vector2 current, Vector2 target, float maxDistanceDelta)
    {
        Vector2 d{target.x - current.x, target.y - current.y};
        float dist = d.Length();
        if (dist <= maxDistanceDelta || dist == 0.0f)
            return target;
        return {current.x + d.x / dist * maxDistanceDelta, current.y + d.y / dist * maxDistanceDelta};
    }
    /// Unsigned angle between the directions, degrees in [0, 180]; 0 when either is zero.
    static float Angle(Vector2 from, Vector2 to)
    {
        return std::atan2(Scalar::Abs(Cross(from, to)), Dot(from, to)) * Scalar::RadToDeg;
    }
    /// Angle from `from` to `to`, positive counter-clockwise (x toward y), degrees in [-180, 180].
    static float SignedAngle(Vector2 from, Vector2 to)
    {
        return std::atan2(Cross(from, to), Dot(from, to)) * Scalar::RadToDeg;
    }
    /// The z component of the 3D cross product: positive when `b` lies counter-clockwise of `a`.
    static constexpr float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }
    /// Component-wise product.
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    /// v turned 90 degrees counter-clockwise.
    static constexpr Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }
    static constexpr Vector2 Min(Vector2 a, Vector2 b) { return {Scalar::Min(a.x, b.x), Scalar::Min(a.y, b.y)}; }
    static constexpr Vector2 Max(Vector2 a, Vector2 b) { return {Scalar::Max(a.x, b.x), Scalar::Max(a.y, b.y)}; }
    /// v shortened to at most maxLength.
    static Vector2 ClampLength(Vector2 v, float maxLength)
    {
        float sq = v.LengthSquared();
        if (sq <= maxLength * maxLength)
            return v;
        float k = maxLength / std::sqrt(sq);
        return {v.x * k, v.y * k};
    }
};

constexpr Vector2 operator+(Vector2 a, Vector2 b)
{
    return {a.x + b.x, a.y + b.y};
}
constexpr Vector2 operator-(Vector2 a, Vector2 b)
{
    return {a.x - b.x, a.y - b.y};
}
constexpr Vector2 operator*(Vector2 a, float s)
{
    return {a.x * s, a.y * s};
}
constexpr Vector2 operator*(float s, Vector2 a)
{
    return {a.x * s, a.y * s};
}
constexpr Vector2 operator/(Vector2 a, float s)
{
    return {a.x / s, a.y / s};
}
/// Exact comparison.
constexpr bool operator==(Vector2 a, Vector2 b)
{
    return a.x == b.x && a.y == b.y;
}
} // namespace engine
