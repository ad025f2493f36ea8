#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine
{
class Camera;
class UIRect;

/// Conversions between screen points, world points and UI rectangles.
///
/// A rectangle is mapped to the screen by its own canvas: an overlay canvas covers the screen and a camera canvas
/// covers its camera's pixel rectangle. So the `camera` a caller passes (the camera that renders the UI, or null)
/// does not change where a rectangle is; it is taken so that callers can pass what they render with.
class RectUtility
{
public:
    /// The screen point `screen` (pixels) in the rectangle's own space (reference pixels, origin at its pivot).
    /// False when the rectangle has collapsed to a line or point; `local` is then left alone.
    static bool ScreenToLocal(const UIRect& rect, Vector2 screen, const Camera* camera, Vector2& local);
    /// The screen position (pixels) of a world point seen by `camera`; without a camera the point's x and y.
    static Vector2 WorldToScreenPoint(const Camera* camera, const Vector3& world);
    /// Whether the rectangle (rotated and scaled as it is) holds the screen point.
    static bool ContainsScreenPoint(const UIRect& rect, Vector2 screen, const Camera* camera = nullptr);
};
} // namespace engine
