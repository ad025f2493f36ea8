#include "engine/ui/FingerAim.h"

#include "engine/core/Find.h"
#include "engine/render/Screen.h"
#include "engine/ui/ClipRect.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UIRect.h"

#include <cstdio>

namespace engine
{
namespace
{
InputScript::Aim Refuse(std::string why)
{
    InputScript::Aim aim;
    aim.refusal = std::move(why);
    return aim;
}

std::string Pixels(Vector2 p)
{
    char text[64];
    std::snprintf(text, sizeof text, "(%g, %g)", static_cast<double>(p.x), static_cast<double>(p.y));
    return text;
}

bool IsWithin(const SceneObject* object, const SceneObject* root)
{
    for (; object; object = object->Parent())
        if (object == root)
            return true;
    return false;
}

Rect ScreenRectOf(const SceneObject& object)
{
    UIFrame frame = UIRect::FrameOf(object);
    return frame.toScreen.ApplyRect(frame.local);
}
} // namespace

InputScript::Aim AimFinger(const std::string& path)
{
    SceneObject* object = FindByPath(path, true);
    if (!object)
        return Refuse("no such UI object");
    if (!object->ActiveInTree())
        return Refuse("it is inactive");
    UILayout::Update();
    Rect visible = ScreenRectOf(*object);
    const Rect screen{0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    if (!(visible.width > 0 && visible.height > 0))
        return Refuse("its rectangle has no area");
    if (!visible.Overlaps(screen))
        return Refuse("it is off screen, at " + Pixels(visible.Center()));
    visible = Intersect(visible, screen);
    for (const SceneObject* above = object->Parent(); above; above = above->Parent())
    {
        const ClipRect* mask = above->GetComponent<ClipRect>();
        if (!mask || !mask->Enabled())
            continue;
        const Rect area = ScreenRectOf(*above);
        if (!visible.Overlaps(area))
            return Refuse("it is clipped away by \"" + above->Path() + "\"");
        visible = Intersect(visible, area);
    }
    const Vector2 at = visible.Center();
    const SceneObject* hit = UILayout::HitTestTop(at).Object();
    if (!hit)
        return Refuse("a tap at " + Pixels(at) + " hits nothing there");
    if (!IsWithin(hit, object))
        return Refuse("it is covered by \"" + hit->Path() + "\" at " + Pixels(at));
    InputScript::Aim aim;
    aim.point = at;
    return aim;
}
} // namespace engine
