#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

/// Distance tests and horizontal angles between vectors. Distances are scene units, angles degrees; y is up,
/// +z forward and +x right.
class VectorExtend
{
public:
    /// True when the squared distance from `a` to `b` is less than `dis`² (strict).
    static bool DistanceV2(engine::Vector2 a, engine::Vector2 b, float dis);
    /// The distance from `a` to `b`.
    static float DistanceV2(engine::Vector2 a, engine::Vector2 b);
    /// True when the squared distance from `a` to `b` is less than `dis`² (strict).
    static bool DistanceV3(engine::Vector3 a, engine::Vector3 b, float dis);
    /// The distance from `a` to `b`.
    static float DistanceV3(engine::Vector3 a, engine::Vector3 b);
    /// The angle from `a` to `b` turning clockwise seen from above, in (0, 360]: 90 for `b` to the right of `a`,
    /// 270 to the left, 180 behind, 360 straight ahead (and for a zero vector).
    static float Angle360(engine::Vector3 a, engine::Vector3 b);
    /// The sector of Angle360(a, b): 0 ahead (below 45 or above 315), 3 right (45..135), 1 behind (135..225),
    /// 2 left (225..315), all bounds exclusive; -1 exactly on a boundary.
    static int Direction(engine::Vector3 a, engine::Vector3 b);

    /// The unsigned angle between `a` and `b`, 0..180 degrees; 0 when either is (nearly) zero.
    static float UnsignedAngle(engine::Vector3 a, engine::Vector3 b);
    /// The sector of an angle in degrees as Direction gives it.
    static int Sector(float angle360);
};
