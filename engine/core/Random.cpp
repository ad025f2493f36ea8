/*
 * Draws its random numbers from one shared 64-bit Mersenne Twister, so a given seed and order of
 * calls repeats the same results.
 */
#include "engine/core/Random.h"

#include "engine/math/Scalar.h"

#include <cmath>
#include <random>

namespace engine
{
namespace
{
std::mt19937_64& Generator()
{
    // Starts from the fixed seed 1 until Seed is called.
    static std::mt19937_64 g(1);
    return g;
}

// 24 random bits give every float of [0, 1] with 2^-24 spacing, both ends included.
float UnitDraw()
{
    return static_cast<float>(Generator()() >> 40) / static_cast<float>((1u << 24) - 1);
}
} // namespace

void Random::Seed(std::uint64_t seed)
{
    Generator().seed(seed);
}

int Random::Between(int min, int maxExclusive)
{
    if (maxExclusive <= min)
        return min;
    // Widened to 64 bits because the span of the full int range, 4294967295, does not fit an int.
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(Generator()() % span));
}

float Random::Between(float min, float max)
{
    return min + (max - min) * UnitDraw();
}

float Random::Unit()
{
    return UnitDraw();
}

Vector3 Random::PointOnSphere()
{
    float z = Between(-1.0f, 1.0f);
    float a = Between(0.0f, 2.0f * Scalar::Pi);
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

Vector3 Random::PointInSphere()
{
    // Volume grows with the cube of the radius, so the cube root spreads the points evenly.
    return PointOnSphere() * std::cbrt(Unit());
}

Vector2 Random::PointInCircle()
{
    float a = Between(0.0f, 2.0f * Scalar::Pi);
    // Area grows with the square of the radius, hence the square root.
    float r = std::sqrt(Unit());
    return {r * std::cos(a), r * std::sin(a)};
}
} // namespace engine
