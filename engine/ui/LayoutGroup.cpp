/*
 * Shared groundwork for layouts: collecting the children to place, turning the alignment into
 * offsets, and writing positions to child rectangles. Offsets run right and down from the top-left
 * corner and are converted to pivot-based anchored positions only when written.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UIRect.h"

namespace engine
{
void RectOffset::DeclareFields(FieldList<RectOffset>& f)
{
    f.Add<&RectOffset::left>("left");
    f.Add<&RectOffset::right>("right");
    f.Add<&RectOffset::top>("top");
    f.Add<&RectOffset::bottom>("bottom");
}

const std::vector<UIRect*>& LayoutGroup::LaidOutChildren() const
{
    // Refills the one shared vector, so a second call on the same layout changes the list an
    // earlier caller still holds.
    m_children.clear();
    const SceneObject* owner = GetSceneObject();
    if (!owner)
        return m_children;
    for (std::size_t i = 0; i < owner->ChildCount(); ++i)
    {
        SceneObject* child = owner->Child(i);
        if (child->IsDestroyed() || !child->ActiveInHierarchy())
            continue;
        UIRect* rect = child->GetComponent<UIRect>();
        if (!rect)
            continue;
        const LayoutElement* element = rect->Parts().element;
        if (element && element->Enabled() && element->IgnoreLayout())
            continue;
        m_children.push_back(rect);
    }
    return m_children;
}

Vector2 LayoutGroup::OwnSize() const
{
    const UIRect* rect = GetComponent<UIRect>();
    return rect ? rect->Size() : Vector2{};
}

float LayoutGroup::AlignmentOnAxis(int axis) const
{
    // Reads the anchor as a 3 by 3 grid numbered row by row: 5 gives column 2, so 1.0 on x, and
    // row 1, so 0.5 on y.
    int a = static_cast<int>(m_childAlignment);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float required) const
{
    float padding = static_cast<float>(axis == 0 ? m_padding.Horizontal() : m_padding.Vertical());
    float start = static_cast<float>(axis == 0 ? m_padding.left : m_padding.top);
    // With left 10, right 20, width 200 and required 100 the surplus is 70; centred content starts
    // at 10 + 35 = 45. Oversized content makes the surplus negative and, unless aligned to the
    // start, begins before the padding.
    float surplus = OwnSize()[axis] - (required + padding);
    return start + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(UIRect& child, int axis, float position, float size)
{
    child.SetAnchors({0, 1}, {0, 1});
    // The size must be written before the position, which is computed from the size delta. The
    // other axis keeps its value.
    Vector2 delta = child.SizeDelta();
    delta[axis] = size;
    child.SetSizeDelta(delta);
    SetChildPositionAlongAxis(child, axis, position);
}

void LayoutGroup::SetChildPositionAlongAxis(UIRect& child, int axis, float position)
{
    child.SetAnchors({0, 1}, {0, 1});
    float size = child.SizeDelta()[axis];
    Vector2 pivot = child.Pivot();
    Vector2 p = child.AnchoredPosition();
    // Anchored y grows upwards, hence the negation: position 10, size 40 and pivot y 0.25 give -10
    // - 30 = -40.
    p[axis] = axis == 0 ? position + size * pivot.x : -position - size * (1 - pivot.y);
    child.SetAnchoredPosition(p);
}

void LayoutGroup::DeclareFields(FieldList<LayoutGroup>& f)
{
    f.Add<&LayoutGroup::m_padding>("padding");
    f.Add<&LayoutGroup::m_childAlignment>("childAlignment");
}
} // namespace engine
