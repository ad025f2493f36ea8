#pragma once

namespace engine
{
class Transform;
}

/// Whether a target lies within a circle, a cone or a rectangle in front of an object. With s and t the two
/// positions, v = t - s.
class ScopeDetection
{
public:
    /// |v| < `radius` (scene units).
    static bool Circle(const engine::Transform* self, const engine::Transform* target, float radius);
    /// |v|² < `radius`² and the angle between v's direction and `self`'s forward axis is below `angle` / 2
    /// (degrees). A target at `self`'s position has no direction, which makes the angle 90°.
    static bool Umbrella(const engine::Transform* self, const engine::Transform* target, float angle, float radius);
    /// 0 < v·f < `rectangleHigh` and |v·r| <= `rectangleWide` / 2, with f and r the unit forward and right axes of
    /// `Player`: a rectangle standing on `Player`'s position, reaching `rectangleHigh` ahead and `rectangleWide`
    /// across; height is not tested.
    static bool Rectangle(const engine::Transform* Player, const engine::Transform* target, float rectangleWide,
                          float rectangleHigh);
};
