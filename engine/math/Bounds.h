#pragma once

#include "engine/math/Vector3.h"

namespace engine
{
/// An axis-aligned box given by its centre and its half size (extents, non-negative), in scene units.
struct Bounds
{
    Vector3 center;
    Vector3 extents;

    constexpr Vector3 Min() const { return center - extents; }
    constexpr Vector3 Max() const { return center + extents; }
    constexpr Vector3 Size() const { return extents * 2.0f; }
    constexpr void SetMinMax(Vector3 min, Vector3 max)
    {
        extents = (max - min) * 0.5f;
        center = min + extents;
    }

    /// The faces belong to the box.
    constexpr bool Contains(Vector3 p) const
    {
        Vector3 lo = Min(), hi = Max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    /// Grows the box just enough to contain p.
    constexpr void Include(Vector3 p) { SetMinMax(Vector3::Min(Min(), p), Vector3::Max(Max(), p)); }
    constexpr void Include(const Bounds& b) { SetMinMax(Vector3::Min(Min(), b.Min()), Vector3::Max(Max(), b.Max())); }
    /// True when the boxes share a point (touching faces count).
    constexpr bool Intersects(const Bounds& b) const
    {
        Vector3 lo = Min(), hi = Max(), blo = b.Min(), bhi = b.Max();
        return lo.x <= bhi.x && hi.x >= blo.x && lo.y <= bhi.y && hi.y >= blo.y && lo.z <= bhi.z && hi.z >= blo.z;
    }
    /// Whether the half-line from origin along direction (need not be unit; zero never hits) meets the box. On a
    /// hit, distance is how far along the unit direction the ray enters it: 0 when origin is inside.
    bool IntersectRay(Vector3 origin, Vector3 direction, float& distance) const;
    /// The point of the box nearest to p (p itself when inside).
    constexpr Vector3 ClosestPoint(Vector3 p) const { return Vector3::Min(Vector3::Max(p, Min()), Max()); }
    /// Squared distance from p to the box; 0 inside.
    constexpr float SqrDistance(Vector3 p) const { return (p - ClosestPoint(p)).LengthSquared(); }
};

constexpr bool operator==(const Bounds& a, const Bounds& b)
{
    return a.center == b.center && a.extents == b.extents;
}
} // namespace engine
