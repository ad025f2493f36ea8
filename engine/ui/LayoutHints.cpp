/*
 * Combines what an object's layout, graphic and hints say into one set of sizes per axis.
 * LayoutSizes::Of starts from the layout, lets the graphic raise the preferred size, and lets the
 * hints replace values last through Override. Disabled parts do not count.
 */
#include "engine/ui/LayoutHints.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UIRect.h"

namespace engine
{
LayoutSizes LayoutSizes::Of(const SceneObject& object, int axis)
{
    const UIRect* rect = object.GetComponent<UIRect>();
    UIParts parts = rect ? rect->Parts() : UIParts::Of(object);
    LayoutSizes sizes;
    if (parts.layout && parts.layout->Enabled())
        sizes = parts.layout->SizesAlong(axis);
    if (parts.graphic && parts.graphic->Enabled())
        sizes.preferred = Scalar::Max(sizes.preferred, parts.graphic->NaturalSize()[axis]);
    if (parts.element && parts.element->Enabled())
        parts.element->Override(sizes, axis);
    // A minimum of 120 with a preferred size of 80 ends as 120 for both, so callers never see
    // preferred below minimum.
    sizes.preferred = Scalar::Max(sizes.preferred, sizes.min);
    return sizes;
}

void LayoutHints::Override(LayoutSizes& sizes, int axis) const
{
    float min = axis == 0 ? m_minWidth : m_minHeight;
    float preferred = axis == 0 ? m_preferredWidth : m_preferredHeight;
    float flexible = axis == 0 ? m_flexibleWidth : m_flexibleHeight;
    // A negative hint means not set; zero is a real value and replaces the measured size.
    if (min >= 0)
        sizes.min = min;
    if (preferred >= 0)
        sizes.preferred = preferred;
    if (flexible >= 0)
        sizes.flexible = flexible;
}

void LayoutHints::DeclareFields(FieldList<LayoutHints>& f)
{
    f.Add<&LayoutHints::m_ignoreLayout>("ignoreLayout");
    f.Add<&LayoutHints::m_minWidth>("minWidth");
    f.Add<&LayoutHints::m_minHeight>("minHeight");
    f.Add<&LayoutHints::m_preferredWidth>("preferredWidth");
    f.Add<&LayoutHints::m_preferredHeight>("preferredHeight");
    f.Add<&LayoutHints::m_flexibleWidth>("flexibleWidth");
    f.Add<&LayoutHints::m_flexibleHeight>("flexibleHeight");
}
} // namespace engine
