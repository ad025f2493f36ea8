#pragma once

#include "engine/math/Scalar.h"

namespace engine
{
/// A linear RGBA colour, each channel nominally in [0, 1] (values outside are kept, not clamped).
struct Color
{
    float r = 0;
    float g = 0;
    float b = 0;
    // A default-constructed colour is opaque black, unlike Clear().
    float a = 1;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    /// Transparent black.
    static constexpr Color Transparent() { return {0, 0, 0, 0}; }
    static constexpr Color Grey() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color Yellow() { return {1, 1, 0, 1}; }

    /// Channel by channel, alpha included; t clamped to [0, 1].
    static constexpr Color Lerp(Color x, Color y, float t) { return LerpOpen(x, y, Scalar::Saturate(t)); }
    static constexpr Color LerpOpen(Color x, Color y, float t)
    {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
};

constexpr Color operator+(Color x, Color y)
{
    return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
// Two opaque colours give alpha 0, and channels can go negative.
constexpr Color operator-(Color x, Color y)
{
    return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
}
/// Channel-wise product (a tint).
constexpr Color operator*(Color x, Color y)
{
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
// Fades alpha as well: White() * 0.5f is {0.5, 0.5, 0.5, 0.5}, not an opaque grey.
constexpr Color operator*(Color x, float s)
{
    return {x.r * s, x.g * s, x.b * s, x.a * s};
}
constexpr Color operator*(float s, Color x)
{
    return x * s;
}
constexpr Color operator/(Color x, float s)
{
    return {x.r / s, x.g / s, x.b / s, x.a / s};
}
/// Exact comparison.
constexpr bool operator==(Color x, Color y)
{
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
} // namespace engine
