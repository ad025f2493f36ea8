#include "framework/util/VectorExtend.h"

#include "engine/math/Scalar.h"

#include <cmath>

bool VectorExtend::DistanceV2(engine::Vector2 a, engine::Vector2 b, float dis)
{
    return (a - b).LengthSquared() < dis * dis;
}

float VectorExtend::DistanceV2(engine::Vector2 a, engine::Vector2 b)
{
    return (a - b).Length();
}

bool VectorExtend::DistanceV3(engine::Vector3 a, engine::Vector3 b, float dis)
{
    return (a - b).LengthSquared() < dis * dis;
}

float VectorExtend::DistanceV3(engine::Vector3 a, engine::Vector3 b)
{
    return (a - b).Length();
}

float VectorExtend::UnsignedAngle(engine::Vector3 a, engine::Vector3 b)
{
    const float m = std::sqrt(a.LengthSquared() * b.LengthSquared());
    if (m < 1e-15f)
        return 0;
    const float k = engine::Scalar::Clamp(engine::Vector3::Dot(a, b) / m, -1.0f, 1.0f);
    return static_cast<float>(std::acos(static_cast<double>(k))) * 57.29578f;
}

float VectorExtend::Angle360(engine::Vector3 a, engine::Vector3 b)
{
    const float u = UnsignedAngle(a, b);
    // This is the y component of the cross product a × b. With a = (0, 0, 1), b = (1, 0, 0) gives
    // 1 and an angle of 90; b = (-1, 0, 0) gives -1 and 360 - 90 = 270. Parallel vectors give 0,
    // so an angle of 0 comes out as 360.
    const float s = a.z * b.x - a.x * b.z;
    return s > 0 ? u : 360.0f - u;
}

int VectorExtend::Sector(float r)
{
    if (r < 45 || r > 315)
        return 0;
    if (r > 135 && r < 225)
        return 1;
    if (r > 225 && r < 315)
        return 2;
    if (r > 45 && r < 135)
        return 3;
    return -1;
}

int VectorExtend::Direction(engine::Vector3 a, engine::Vector3 b)
{
    return Sector(Angle360(a, b));
}
