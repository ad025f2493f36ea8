#pragma once

#include "engine/math/Vector3.h"

namespace engine
{
/// A half-line from origin along direction (unit length when made by Make).
struct Ray
{
    Vector3 origin;
    Vector3 direction;

    /// A ray from o along d normalised (a zero d stays zero).
    static Ray Make(Vector3 o, Vector3 d) { return {o, d.Normalized()}; }
    /// The point `distance` along the ray (scene units for a unit direction).
    constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};
} // namespace engine
