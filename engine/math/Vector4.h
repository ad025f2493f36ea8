/*
 * Provides a four-component float value type with component-wise arithmetic, a dot product and
 * linear blending. The operations treat w like the other three components, so keeping it
 * meaningful as a point or direction marker is up to the caller. Nothing here divides by w or
 * normalises.
 */
#pragma once

#include "engine/math/Scalar.h"
#include "engine/math/Vector3.h"

#include <cmath>

namespace engine
{
/// A 4D vector: homogeneous points (w = 1) and directions (w = 0), clip-space positions.
struct Vector4
{
    float x = 0;
    float y = 0;
    float z = 0;
    // Defaults to 0, so a default-constructed vector is a direction, not a point.
    float w = 0;

    static constexpr Vector4 Zero() { return {0, 0, 0, 0}; }
    static constexpr Vector4 One() { return {1, 1, 1, 1}; }
    /// (v.x, v.y, v.z, w).
    static constexpr Vector4 FromXYZ(Vector3 v, float w) { return {v.x, v.y, v.z, w}; }
    // Drops w without dividing by it; a clip-space position needs its perspective divide done
    // separately.
    constexpr Vector3 XYZ() const { return {x, y, z}; }

    /// 0 -> x, 1 -> y, 2 -> z, 3 -> w.
    constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    // An index outside 0 to 3 is not rejected: it reads w.
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }

    constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
    constexpr Vector4& operator+=(Vector4 o)
    {
        x += o.x;
        y += o.y;
        z += o.z;
        w += o.w;
        return *this;
    }
    constexpr Vector4& operator-=(Vector4 o)
    {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        w -= o.w;
        return *this;
    }
    constexpr Vector4& operator*=(float s)
    {
        x *= s;
        y *= s;
        z *= s;
        w *= s;
        return *this;
    }
    // There is no check for s == 0; the components then become infinite or NaN.
    constexpr Vector4& operator/=(float s)
    {
        x /= s;
        y /= s;
        z /= s;
        w /= s;
        return *this;
    }

    constexpr float LengthSquared() const { return x * x + y * y + z * z + w * w; }
    float Length() const { return std::sqrt(LengthSquared()); }

    // For two points with w = 1 the w term adds 1 to the 3D dot product.
    static constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    /// t clamped to [0, 1].
    static constexpr Vector4 Lerp(Vector4 a, Vector4 b, float t) { return LerpOpen(a, b, Scalar::Saturate(t)); }
    // A t outside [0, 1] extrapolates: from 2 to 6 with t = 1.5 gives 8.
    static constexpr Vector4 LerpOpen(Vector4 a, Vector4 b, float t)
    {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    }
};

constexpr Vector4 operator+(Vector4 a, Vector4 b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
constexpr Vector4 operator-(Vector4 a, Vector4 b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
constexpr Vector4 operator*(Vector4 a, float s)
{
    return {a.x * s, a.y * s, a.z * s, a.w * s};
}
constexpr Vector4 operator*(float s, Vector4 a)
{
    return {a.x * s, a.y * s, a.z * s, a.w * s};
}
constexpr Vector4 operator/(Vector4 a, float s)
{
    return {a.x / s, a.y / s, a.z / s, a.w / s};
}
/// Exact comparison.
constexpr bool operator==(Vector4 a, Vector4 b)
{
    // A NaN component makes a vector unequal even to itself, while 0 and -0 compare equal.
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
} // namespace engine
