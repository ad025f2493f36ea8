/*
 * Turns the content sizes measured by LayoutSizes::Of into a size offset on the rectangle, one
 * axis at a time.
 */
#include "engine/ui/FitToContent.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutHints.h"
#include "engine/ui/UIRect.h"

namespace engine
{
const EnumInfo& DescribeEnum(FitMode)
{
    static const EnumInfo info{{{"None", 0}, {"Minimum", 1}, {"Preferred", 2}}};
    return info;
}

void FitToContent::Fit(UIRect& rect, const UIFrame& parent) const
{
    // Width first: the height of a flowing layout depends on it.
    for (int axis = 0; axis < 2; ++axis)
    {
        FitMode mode = axis == 0 ? m_widthFit : m_heightFit;
        if (mode == FitMode::None)
            continue;
        LayoutSizes sizes = LayoutSizes::Of(*rect.GetSceneObject(), axis);
        float size = mode == FitMode::Minimum ? sizes.min : sizes.preferred;
        Vector2 delta = rect.SizeOffset();
        // The anchors already span part of the parent, so only the difference is stored: content
        // of 300 in a parent of 400 with anchors 0.25 to 0.75 gives 300 - 200 = 100.
        delta[axis] = size - parent.local.Size()[axis] * (rect.AnchorMax()[axis] - rect.AnchorMin()[axis]);
        rect.SetSizeOffset(delta);
    }
}

void FitToContent::DeclareFields(FieldList<FitToContent>& f)
{
    f.Add<&FitToContent::m_widthFit>("widthFit");
    f.Add<&FitToContent::m_heightFit>("heightFit");
}
} // namespace engine
