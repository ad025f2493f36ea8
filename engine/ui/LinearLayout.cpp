/*
 * Works out how much room a row or column needs and divides the room it gets among its children.
 * SizesAlong reports the totals upward, and Arrange places the children along x and then y. Both
 * rest on ChildSizes and Totals, so measuring and placing agree on what a child asks for. Along
 * the layout's own direction sizes add up, while across it the largest child decides.
 */
#include "engine/ui/LinearLayout.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UIRect.h"

namespace engine
{
// A child whose size is not controlled counts its size offset as both min and preferred, so it
// never shrinks. Expanding raises its flexible share to at least 1 and keeps a larger share.
LayoutSizes LinearLayout::ChildSizes(const UIRect& child, int axis) const
{
    bool control = axis == 0 ? m_sizesChildWidth : m_sizesChildHeight;
    bool expand = axis == 0 ? m_stretchesChildWidth : m_stretchesChildHeight;
    LayoutSizes sizes;
    if (control)
        sizes = LayoutSizes::Of(*child.GetSceneObject(), axis);
    else
        sizes.min = sizes.preferred = child.SizeOffset()[axis];
    if (expand)
        sizes.flexible = Scalar::Max(sizes.flexible, 1.0f);
    return sizes;
}

LayoutSizes LinearLayout::Totals(const std::vector<UIRect*>& children, int axis) const
{
    float padding = static_cast<float>(axis == 0 ? Padding().Horizontal() : Padding().Vertical());
    // True for the axis the children do not follow one another on: x for a column, y for a row.
    bool across = IsVertical() != (axis == 1);
    LayoutSizes total{padding, padding, 0};
    for (const UIRect* child : children)
    {
        LayoutSizes s = ChildSizes(*child, axis);
        if (across)
        {
            total.min = Scalar::Max(total.min, s.min + padding);
            total.preferred = Scalar::Max(total.preferred, s.preferred + padding);
            total.flexible = Scalar::Max(total.flexible, s.flexible);
        }
        else
        {
            total.min += s.min + m_spacing;
            total.preferred += s.preferred + m_spacing;
            total.flexible += s.flexible;
        }
    }
    if (!across && !children.empty())
    {
        // The loop adds a gap after every child, but the last has no neighbour: three children of
        // 10 with spacing 5 sum to 45, and 40 is right.
        total.min -= m_spacing;
        total.preferred -= m_spacing;
    }
    total.preferred = Scalar::Max(total.preferred, total.min);
    return total;
}

LayoutSizes LinearLayout::SizesAlong(int axis) const
{
    return Totals(LaidOutChildren(), axis);
}

void LinearLayout::ArrangeAlong(const std::vector<UIRect*>& children, int axis) const
{
    bool control = axis == 0 ? m_sizesChildWidth : m_sizesChildHeight;
    float size = OwnSize()[axis];
    float padding = static_cast<float>(axis == 0 ? Padding().Horizontal() : Padding().Vertical());
    float alignment = AlignmentOnAxis(axis);
    bool across = IsVertical() != (axis == 1);
    if (across)
    {
        float inner = size - padding;
        for (UIRect* child : children)
        {
            LayoutSizes s = ChildSizes(*child, axis);
            // A flexible child fills the inner room, others stop at their preferred size, and min
            // holds even where it overflows the padding.
            float space = Scalar::Clamp(inner, s.min, s.flexible > 0 ? size : s.preferred);
            float start = StartOffset(axis, space);
            if (control)
                PlaceChild(*child, axis, start, space);
            else
                MoveChild(*child, axis, start + (space - child->SizeOffset()[axis]) * alignment);
        }
        return;
    }
    LayoutSizes total = Totals(children, axis);
    float position = static_cast<float>(axis == 0 ? Padding().left : Padding().top);
    float perFlexible = 0;
    // Spare room either moves the whole group by its alignment, when nobody is flexible, or is
    // split by share: 100 spare over shares 1 and 3 gives 25 and 75.
    float surplus = size - total.preferred;
    if (surplus > 0)
    {
        if (total.flexible == 0)
            position = StartOffset(axis, total.preferred - padding);
        else
            perFlexible = surplus / total.flexible;
    }
    float minToPreferred = 0;
    // Equal totals would divide by zero. Otherwise, a size of 150 between min 100 and preferred
    // 200 puts each child halfway between its own two sizes.
    if (total.min != total.preferred)
        minToPreferred = Scalar::Saturate((size - total.min) / (total.preferred - total.min));
    for (std::size_t k = 0; k < children.size(); ++k)
    {
        UIRect* child = children[m_reversed ? children.size() - 1 - k : k];
        LayoutSizes s = ChildSizes(*child, axis);
        float childSize = Scalar::Lerp(s.min, s.preferred, minToPreferred) + s.flexible * perFlexible;
        if (control)
            PlaceChild(*child, axis, position, childSize);
        else
            MoveChild(*child, axis, position + (childSize - child->SizeOffset()[axis]) * alignment);
        // Advances by the computed slot even when the child keeps its own size, since alignment
        // has placed it inside that slot.
        position += childSize + m_spacing;
    }
}

void LinearLayout::Arrange() const
{
    const std::vector<UIRect*>& children = LaidOutChildren();
    if (children.empty())
        return;
    ArrangeAlong(children, 0);
    ArrangeAlong(children, 1);
}

void LinearLayout::DeclareFields(FieldList<LinearLayout>& f)
{
    f.Add<&LinearLayout::m_spacing>("spacing");
    f.Add<&LinearLayout::m_sizesChildWidth>("sizesChildWidth");
    f.Add<&LinearLayout::m_sizesChildHeight>("sizesChildHeight");
    f.Add<&LinearLayout::m_stretchesChildWidth>("stretchesChildWidth");
    f.Add<&LinearLayout::m_stretchesChildHeight>("stretchesChildHeight");
    f.Add<&LinearLayout::m_reversed>("reversed");
}
} // namespace engine
