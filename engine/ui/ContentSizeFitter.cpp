/*
 * Resizes a rectangle to the minimum or preferred size of its content, one axis after the other,
 * by rewriting its size delta.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/UIRect.h"

namespace engine
{
const EnumInfo& DescribeEnum(FitMode)
{
    static const EnumInfo info{{{"Unconstrained", 0}, {"MinSize", 1}, {"PreferredSize", 2}}};
    return info;
}

void ContentSizeFitter::Fit(UIRect& rect, const UIFrame& parent) const
{
    // Width first: the height of a flowing layout depends on it.
    for (int axis = 0; axis < 2; ++axis)
    {
        FitMode mode = axis == 0 ? m_horizontalFit : m_verticalFit;
        if (mode == FitMode::Unconstrained)
            continue;
        LayoutSizes sizes = LayoutSizes::Of(*rect.GetSceneObject(), axis);
        float size = mode == FitMode::MinSize ? sizes.min : sizes.preferred;
        Vector2 delta = rect.SizeDelta();
        // A rectangle's size is its anchor span times the parent's size, plus the delta. Content
        // of 300 in a parent of 400 with anchors 0 to 0.5 needs a delta of 300 - 200 = 100.
        delta[axis] = size - parent.local.Size()[axis] * (rect.AnchorMax()[axis] - rect.AnchorMin()[axis]);
        rect.SetSizeDelta(delta);
    }
}

void ContentSizeFitter::DeclareFields(FieldList<ContentSizeFitter>& f)
{
    f.Add<&ContentSizeFitter::m_horizontalFit>("horizontalFit");
    f.Add<&ContentSizeFitter::m_verticalFit>("verticalFit");
}
} // namespace engine
