/*
 * Finds the screen point where a scripted finger should touch a UI object, or the reason why it
 * cannot, and tells whether an object or text is showing. Both questions rest on VisibleRect,
 * which cuts an object's rectangle down to the screen and the masks above it. Aiming also runs a
 * hit test at the chosen point, while the showing check looks at group opacity and ignores
 * covering objects.
 */
#include "engine/ui/FingerAim.h"

#include "engine/core/Find.h"
#include "engine/render/Screen.h"
#include "engine/ui/ClipRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIGroup.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UIRect.h"

#include <cstdio>
#include <optional>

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
    // The object itself counts as within the root, and a null object gives false.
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

/// The part of an active object's rectangle on the screen and inside every clipping mask above it; none, saying
/// why, when nothing of it is left.
std::optional<Rect> VisibleRect(const SceneObject& object, std::string& why)
{
    if (!object.ActiveInTree())
    {
        why = "it is inactive";
        return std::nullopt;
    }
    // The rectangles read below depend on the layout, so it is updated before the first one is
    // taken.
    UILayout::Update();
    Rect visible = ScreenRectOf(object);
    const Rect screen{0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    // Written as a negated test so that a NaN size is refused as well.
    if (!(visible.width > 0 && visible.height > 0))
    {
        why = "its rectangle has no area";
        return std::nullopt;
    }
    if (!visible.Overlaps(screen))
    {
        why = "it is off screen, at " + Pixels(visible.Center());
        return std::nullopt;
    }
    visible = Intersect(visible, screen);
    // The walk starts at the parent, since a mask on the object itself does not cut its own
    // rectangle.
    for (const SceneObject* above = object.Parent(); above; above = above->Parent())
    {
        const ClipRect* mask = above->GetComponent<ClipRect>();
        if (!mask || !mask->Enabled())
            continue;
        const Rect area = ScreenRectOf(*above);
        if (!visible.Overlaps(area))
        {
            why = "it is clipped away by \"" + above->Path() + "\"";
            return std::nullopt;
        }
        // Each mask cuts what the earlier ones left, so the next test also catches masks that
        // overlap the object but not each other's remainder.
        visible = Intersect(visible, area);
    }
    return visible;
}

bool Seen(const SceneObject& object)
{
    std::string why;
    return UIGroup::At(object).alpha > 0 && VisibleRect(object, why).has_value();
}
} // namespace

InputScript::Aim AimFinger(const std::string& path)
{
    SceneObject* object = FindByPath(path, true);
    if (!object)
        return Refuse("no such UI object");
    std::string why;
    const std::optional<Rect> visible = VisibleRect(*object, why);
    if (!visible)
        return Refuse(why);
    // The centre of the visible part, not of the whole object: a rectangle from x 1800 to 2000 on
    // a screen 1920 wide is aimed at x 1860.
    const Vector2 at = visible->Center();
    const SceneObject* hit = UILayout::HitTestTop(at).Object();
    if (!hit)
        return Refuse("a tap at " + Pixels(at) + " hits nothing there");
    // A hit on a descendant counts, such as the label inside a button. Anything else on top is
    // named in the refusal.
    if (!IsWithin(hit, object))
        return Refuse("it is covered by \"" + hit->Path() + "\" at " + Pixels(at));
    InputScript::Aim aim;
    aim.point = at;
    return aim;
}

bool ShownOnScreen(bool text, const std::string& what)
{
    if (!text)
    {
        const SceneObject* object = FindByPath(what, true);
        return object && Seen(*object);
    }
    for (Text* t : FindAll<Text>())
        if (t->Enabled() && t->GetText().find(what) != std::string::npos && Seen(*t->GetSceneObject()))
            return true;
    return false;
}
} // namespace engine
