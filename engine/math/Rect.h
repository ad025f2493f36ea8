#pragma once

#include "engine/math/Vector2.h"

namespace engine
{
/// An axis-aligned rectangle: (x, y) is its minimum corner, width and height its non-negative size. On screen,
/// in pixels with y up from the bottom edge.
struct Rect
{
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    /// The rectangle spanning the two corners.
    static constexpr Rect FromCorners(float xmin, float ymin, float xmax, float ymax)
    {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    constexpr float XMin() const { return x; }
    constexpr float XMax() const { return x + width; }
    constexpr float YMin() const { return y; }
    constexpr float YMax() const { return y + height; }
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Position() const { return {x, y}; }

    /// Minimum edges inside, maximum edges outside, so rectangles that tile a screen never both contain a point.
    constexpr bool Contains(Vector2 p) const { return p.x >= XMin() && p.x < XMax() && p.y >= YMin() && p.y < YMax(); }
    /// True when the interiors share area; rectangles that only touch along an edge do not overlap.
    constexpr bool Overlaps(const Rect& o) const
    {
        return o.XMax() > XMin() && o.XMin() < XMax() && o.YMax() > YMin() && o.YMin() < YMax();
    }
};

/// The area both share (empty, at the nearer corner, when they are apart).
constexpr Rect Intersect(const Rect& a, const Rect& b)
{
    float xmin = a.XMin() > b.XMin() ? a.XMin() : b.XMin();
    float ymin = a.YMin() > b.YMin() ? a.YMin() : b.YMin();
    float xmax = a.XMax() < b.XMax() ? a.XMax() : b.XMax();
    float ymax = a.YMax() < b.YMax() ? a.YMax() : b.YMax();
    return Rect::FromCorners(xmin, ymin, xmax > xmin ? xmax : xmin, ymax > ymin ? ymax : ymin);
}

/// Exact comparison.
constexpr bool operator==(const Rect& a, const Rect& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
} // namespace engine
