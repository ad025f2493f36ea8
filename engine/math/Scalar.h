#pragma once

#include <cmath>
#include <limits>

/// Scalar helpers in single precision. Angles are in degrees unless a name says otherwise.
namespace engine::Scalar
{
inline constexpr float Pi = 3.14159265358979323846f;
/// Multiply degrees by this to get radians.
inline constexpr float DegToRad = Pi / 180.0f;
/// Multiply radians by this to get degrees.
inline constexpr float RadToDeg = static_cast<float>(180.0 / 3.14159265358979323846);
/// Tolerance below which a length or difference counts as zero.
inline constexpr float Epsilon = 1e-5f;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

constexpr float Abs(float v)
{
    return v < 0.0f ? -v : v;
}

constexpr float Min(float a, float b)
{
    return a < b ? a : b;
}

constexpr float Max(float a, float b)
{
    return a > b ? a : b;
}

constexpr float Clamp(float v, float lo, float hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

constexpr int Clamp(int v, int lo, int hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

constexpr float Saturate(float v)
{
    return Clamp(v, 0.0f, 1.0f);
}

/// a + (b - a) * t with t clamped to [0, 1].
constexpr float Lerp(float a, float b, float t)
{
    return a + (b - a) * Saturate(t);
}

constexpr float LerpOpen(float a, float b, float t)
{
    return a + (b - a) * t;
}

/// Where v lies between a and b, in [0, 1]; 0 when a == b.
constexpr float InverseLerp(float a, float b, float v)
{
    return a == b ? 0.0f : Saturate((v - a) / (b - a));
}

/// Moves current toward target by at most maxDelta, never past it. A negative maxDelta moves away.
constexpr float StepToward(float current, float target, float maxDelta)
{
    return Abs(target - current) <= maxDelta ? target : current + (target > current ? maxDelta : -maxDelta);
}

/// 1 for v >= 0 (including +0 and -0), -1 otherwise.
constexpr float Sign(float v)
{
    return v >= 0.0f ? 1.0f : -1.0f;
}

/// t modulo length, in [0, length). length must be positive (0 is returned otherwise).
inline float Wrap(float t, float length)
{
    if (!(length > 0.0f))
        return 0.0f;
    float r = t - std::floor(t / length) * length;
    // Rounding can land exactly on length (t slightly below a multiple): that is the start of the next turn.
    return (r >= length || r < 0.0f) ? 0.0f : r;
}

/// Bounces t between 0 and length: 0 at t = 0, length at t = length, 0 again at 2 * length; symmetric for negative t.
inline float Bounce(float t, float length)
{
    float r = Wrap(t, length * 2.0f);
    return length - Abs(r - length);
}

/// Signed shortest turn from current to target, in (-180, 180].
inline float AngleDifference(float current, float target)
{
    float d = Wrap(target - current, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
}

/// StepToward for angles: turns by the shortest way, at most maxDelta degrees, and lands exactly on target.
inline float StepTowardAngle(float current, float target, float maxDelta)
{
    float d = AngleDifference(current, target);
    if (-maxDelta < d && d < maxDelta)
        return target;
    return StepToward(current, current + d, maxDelta);
}

/// Interpolates angles the shortest way round; t is clamped to [0, 1]. The result is not wrapped.
inline float LerpAngle(float a, float b, float t)
{
    return a + AngleDifference(a, b) * Saturate(t);
}

/// Critically damped smoothing toward target: no oscillation and no overshoot.
/// `velocity` (units per second) carries state between calls; smoothTime (seconds, > 0) is roughly the time to
/// reach the target; deltaTime in seconds (a non-positive step changes nothing); maxSpeed caps the speed.
float CriticallyDamped(float current, float target, float& velocity, float smoothTime, float deltaTime,
                       float maxSpeed = Infinity);

/// Relative and absolute tolerance: |a - b| <= max(Epsilon, Epsilon * max(|a|, |b|)). Equal infinities match.
constexpr bool NearlyEqual(float a, float b)
{
    if (a == b)
        return true;
    float diff = Abs(a - b);
    return diff <= Max(Epsilon, Epsilon * Max(Abs(a), Abs(b)));
}

/// Hermite ease between from and to; t clamped to [0, 1].
constexpr float SmoothStep(float from, float to, float t)
{
    t = Saturate(t);
    t = t * t * (3.0f - 2.0f * t);
    return from + (to - from) * t;
}

/// Nearest integer, halves to the even one (2.5 -> 2, 3.5 -> 4, -0.5 -> 0). v must lie within the int range.
inline int RoundHalfEven(float v)
{
    float f = std::floor(v);
    float frac = v - f;
    if (frac > 0.5f)
        f += 1.0f;
    else if (frac == 0.5f && std::fmod(f, 2.0f) != 0.0f)
        f += 1.0f;
    return static_cast<int>(f);
}

inline int FloorInt(float v)
{
    return static_cast<int>(std::floor(v));
}

inline int CeilInt(float v)
{
    return static_cast<int>(std::ceil(v));
}
} // namespace engine::Scalar
