/*
 * Maps screen points into a rectangle's space through the inverse of its frame's screen transform,
 * and builds the hit test on that.
 */
#include "engine/ui/RectUtility.h"

#include "engine/render/Camera.h"
#include "engine/ui/UIRect.h"

namespace engine
{
bool RectUtility::ScreenToLocal(const UIRect& rect, Vector2 screen, const Camera*, Vector2& local)
{
    const UIFrame& frame = rect.Frame();
    // A zero determinant means the transform has no inverse.
    if (frame.toScreen.Determinant() == 0)
        return false;
    local = frame.toScreen.Inverse().Apply(screen);
    return true;
}

Vector2 RectUtility::WorldToScreenPoint(const Camera* camera, const Vector3& world)
{
    if (!camera)
        return {world.x, world.y};
    Vector3 screen = camera->WorldToScreen(world);
    return {screen.x, screen.y};
}

bool RectUtility::ContainsScreenPoint(const UIRect& rect, Vector2 screen, const Camera* camera)
{
    Vector2 local;
    // The order matters: local is filled only when the conversion succeeds.
    return ScreenToLocal(rect, screen, camera, local) && rect.GetRect().Contains(local);
}
} // namespace engine
