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
    static int Range(int min, int maxExclusive);
    /// A float in [min, max], both ends included.
    static float Range(float min, float max);
    /// A float in [0, 1].
    static float Value();
    static Vector3 InsideUnitSphere();
    static Vector3 OnUnitSphere();
    static Vector2 InsideUnitCircle();
};
} // namespace engine
