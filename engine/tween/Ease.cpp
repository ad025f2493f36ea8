/*
 * Computes easing curves without keeping anything between calls. EaseValue clamps the progress and
 * picks the curve; the power curves share In, Out and InOut, while the bounce and elastic ones are
 * built from their own helpers. The piecewise in-out curves squeeze an in curve into the first
 * half of the time and an out curve into the second, meeting at 0.5.
 */
#include "engine/tween/Ease.h"

#include "engine/core/TypeRegistry.h"
#include "engine/math/Scalar.h"

#include <cmath>

namespace engine
{
// The numbers are the enumerators' values, counted from 0 in the order of the enum. An enumerator
// inserted in the middle shifts the later ones, and this table must follow.
const EnumInfo& DescribeEnum(Ease)
{
    static const EnumInfo info{{{"linear", 0},      {"inSine", 1},     {"outSine", 2},     {"inOutSine", 3},
                                {"inQuad", 4},      {"outQuad", 5},    {"inOutQuad", 6},   {"inCubic", 7},
                                {"outCubic", 8},    {"inOutCubic", 9}, {"inQuart", 10},    {"outQuart", 11},
                                {"inOutQuart", 12}, {"inQuint", 13},   {"outQuint", 14},   {"inOutQuint", 15},
                                {"inExpo", 16},     {"outExpo", 17},   {"inOutExpo", 18},  {"inCirc", 19},
                                {"outCirc", 20},    {"inOutCirc", 21}, {"inBack", 22},     {"outBack", 23},
                                {"inOutBack", 24},  {"inElastic", 25}, {"outElastic", 26}, {"inOutElastic", 27},
                                {"inBounce", 28},   {"outBounce", 29}, {"inOutBounce", 30}}};
    return info;
}

namespace
{
// Makes InBack dip to about -0.1 near t = 0.42 before it rises.
constexpr float Overshoot = 1.70158f;

float Power(float t, int n)
{
    float r = 1;
    for (int i = 0; i < n; ++i)
        r *= t;
    return r;
}

float In(int n, float t)
{
    return Power(t, n);
}

float Out(int n, float t)
{
    return 1 - Power(1 - t, n);
}

// For n = 2, t = 0.25 gives 0.25 / 2 = 0.125, and t = 0.75 gives 1 - 0.125 = 0.875.
float InOut(int n, float t)
{
    return t < 0.5f ? Power(2 * t, n) / 2 : 1 - Power(2 - 2 * t, n) / 2;
}

// Four parabolas that meet at 1. As k is 2.75 squared, the first reaches 1 at t = 1/2.75; the next
// three have their low points at 0.75, 0.9375 and 0.984375, so each rebound is smaller.
float OutBounce(float t)
{
    constexpr float k = 7.5625f;
    if (t < 1 / 2.75f)
        return k * t * t;
    if (t < 2 / 2.75f)
    {
        t -= 1.5f / 2.75f;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f)
    {
        t -= 2.25f / 2.75f;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return k * t * t + 0.984375f;
}

float InElastic(float t)
{
    // The formula gives about -0.0005 at t = 0, so the ends bypass it; OutElastic would likewise
    // miss 1 at t = 1.
    if (t <= 0 || t >= 1)
        return t;
    return -std::pow(2.0f, 10 * t - 10) * std::sin((10 * t - 10.75f) * (2 * Scalar::Pi / 3));
}

float OutElastic(float t)
{
    if (t <= 0 || t >= 1)
        return t;
    return std::pow(2.0f, -10 * t) * std::sin((10 * t - 0.75f) * (2 * Scalar::Pi / 3)) + 1;
}
} // namespace

float EaseValue(Ease ease, float t)
{
    // Without the clamp, InCirc would take the root of a negative number for t above 1.
    t = Scalar::Saturate(t);
    switch (ease)
    {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1 - std::cos(t * Scalar::Pi / 2);
    case Ease::OutSine:
        return std::sin(t * Scalar::Pi / 2);
    case Ease::InOutSine:
        return (1 - std::cos(Scalar::Pi * t)) / 2;
    case Ease::InQuad:
        return In(2, t);
    case Ease::OutQuad:
        return Out(2, t);
    case Ease::InOutQuad:
        return InOut(2, t);
    case Ease::InCubic:
        return In(3, t);
    case Ease::OutCubic:
        return Out(3, t);
    case Ease::InOutCubic:
        return InOut(3, t);
    case Ease::InQuart:
        return In(4, t);
    case Ease::OutQuart:
        return Out(4, t);
    case Ease::InOutQuart:
        return InOut(4, t);
    case Ease::InQuint:
        return In(5, t);
    case Ease::OutQuint:
        return Out(5, t);
    case Ease::InOutQuint:
        return InOut(5, t);
    case Ease::InExpo:
        // 2^-10 is about 0.001, so the start needs its own exact 0; OutExpo treats its end the
        // same way.
        return t <= 0 ? 0 : std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo:
        return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
        if (t <= 0 || t >= 1)
            return t;
        return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InCirc:
        return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc:
        return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
        return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - (2 - 2 * t) * (2 - 2 * t)) + 1) / 2;
    case Ease::InBack:
        return t * t * ((Overshoot + 1) * t - Overshoot);
    case Ease::OutBack:
    {
        const float u = t - 1;
        return 1 + u * u * ((Overshoot + 1) * u + Overshoot);
    }
    case Ease::InOutBack:
    {
        // Each half of the curve is scaled down by 2, so the larger factor keeps the dip near 0.1.
        constexpr float s = Overshoot * 1.525f;
        if (t < 0.5f)
            return (2 * t) * (2 * t) * ((s + 1) * 2 * t - s) / 2;
        const float u = 2 * t - 2;
        return (u * u * ((s + 1) * u + s) + 2) / 2;
    }
    case Ease::InElastic:
        return InElastic(t);
    case Ease::OutElastic:
        return OutElastic(t);
    case Ease::InOutElastic:
        return t < 0.5f ? InElastic(2 * t) / 2 : (OutElastic(2 * t - 1) + 1) / 2;
    case Ease::InBounce:
        return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached only for a value outside the enumerators, which then acts as Linear.
    return t;
}
} // namespace engine
