#include "framework/util/ScopeDetection.h"

#include "engine/core/Transform.h"
#include "engine/math/Scalar.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float ShortestAxis = 1e-5f;

// Vectors no longer than the threshold give zero instead of a division by almost nothing.
engine::Vector3 Direction(const engine::Vector3& v)
{
    float length = v.Length();
    return length > ShortestAxis ? v / length : engine::Vector3::Zero();
}
} // namespace

bool ScopeDetection::Circle(const engine::Transform* self, const engine::Transform* target, float radius)
{
    return engine::Vector3::Distance(self->Position(), target->Position()) < radius;
}

bool ScopeDetection::Umbrella(const engine::Transform* self, const engine::Transform* target, float angle, float radius)
{
    engine::Vector3 v = target->Position() - self->Position();
    if (!(v.LengthSquared() < radius * radius))
        return false;
    // Rounding can put the dot product of two unit vectors just past ±1, where the arc cosine has no value.
    float dot = std::clamp(engine::Vector3::Dot(Direction(v), self->Forward()), -1.0f, 1.0f);
    return std::acos(dot) * engine::Scalar::RadToDeg < angle / 2;
}

bool ScopeDetection::Rectangle(const engine::Transform* Player, const engine::Transform* target, float rectangleWide,
                               float rectangleHigh)
{
    engine::Vector3 v = target->Position() - Player->Position();
    float ahead = engine::Vector3::Dot(v, Direction(Player->Forward()));
    float across = engine::Vector3::Dot(v, Direction(Player->Right()));
    // The near and far edges are excluded, the sides included: with width 4, an `across` of -2
    // still counts.
    return ahead > 0 && ahead < rectangleHigh && std::fabs(across) <= rectangleWide / 2;
}
