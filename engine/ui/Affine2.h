#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine
{
/// A 2D affine map: p' = (a * x + c * y + tx, b * x + d * y + ty). The UI uses it to go from a rectangle's own
/// space to screen pixels; products with the identity are exact.
struct Affine2
{
    float a = 1;
    float b = 0;
    float c = 0;
    float d = 1;
    float tx = 0;
    float ty = 0;

    static constexpr Affine2 Identity() { return {}; }
    static constexpr Affine2 Translate(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static constexpr Affine2 Scale(float s) { return {s, 0, 0, s, 0, 0}; }
    /// The map whose x axis goes to `xAxis` and y axis to `yAxis`, then moved by `t`.
    static constexpr Affine2 FromAxes(Vector2 xAxis, Vector2 yAxis, Vector2 t)
    {
        return {xAxis.x, xAxis.y, yAxis.x, yAxis.y, t.x, t.y};
    }

    constexpr Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// A direction or offset: the translation is left out.
    constexpr Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    constexpr float Determinant() const { return a * d - b * c; }
    constexpr bool IsIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
    /// True when the map keeps axis-aligned rectangles axis-aligned (no rotation or shear).
    constexpr bool IsAxisAligned() const { return b == 0 && c == 0; }

    /// The inverse map; a singular map (zero scale) gives a map that sends everything to a point far away, so
    /// that nothing hits a collapsed rectangle.
    constexpr Affine2 Inverse() const
    {
        float det = Determinant();
        if (det == 0)
            return {0, 0, 0, 0, 3.0e38f, 3.0e38f};
        if (IsAxisAligned())
            return {1 / a, 0, 0, 1 / d, -tx / a, -ty / d};
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }

    /// The bounding box of a rectangle's four mapped corners.
    constexpr Rect ApplyRect(const Rect& r) const
    {
        Vector2 p0 = Apply({r.XMin(), r.YMin()});
        Vector2 p1 = Apply({r.XMin(), r.YMax()});
        Vector2 p2 = Apply({r.XMax(), r.YMax()});
        Vector2 p3 = Apply({r.XMax(), r.YMin()});
        float xmin = Scalar::Min(Scalar::Min(p0.x, p1.x), Scalar::Min(p2.x, p3.x));
        float xmax = Scalar::Max(Scalar::Max(p0.x, p1.x), Scalar::Max(p2.x, p3.x));
        float ymin = Scalar::Min(Scalar::Min(p0.y, p1.y), Scalar::Min(p2.y, p3.y));
        float ymax = Scalar::Max(Scalar::Max(p0.y, p1.y), Scalar::Max(p2.y, p3.y));
        return Rect::FromCorners(xmin, ymin, xmax, ymax);
    }
};

/// Composition: (m * n) applies n first, then m.
constexpr Affine2 operator*(const Affine2& m, const Affine2& n)
{
    if (n.IsIdentity())
        return m;
    if (m.IsIdentity())
        return n;
    return {m.a * n.a + m.c * n.b, m.b * n.a + m.d * n.b,          m.a * n.c + m.c * n.d,
            m.b * n.c + m.d * n.d, m.a * n.tx + m.c * n.ty + m.tx, m.b * n.tx + m.d * n.ty + m.ty};
}
} // namespace engine
