#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <cstdint>

namespace engine
{
/// One seeded generator for the whole engine.
class Random
{
public:
    static void Seed(std::uint64_t seed);
    /// An integer in [min, maxExclusive); min when the range is empty.
    static int Between(int min, int maxExclusive);
    /// A float in [min, max], both ends included.
    static float Between(float min, float max);
    /// A float in [0, 1].
    static float Unit();
    static Vector3 PointInSphere();
    static Vector3 PointOnSphere();
    static Vector2 PointInCircle();
};
} // namespace engine
