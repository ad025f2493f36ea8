/*
 * Gives concrete layouts their common steps: collecting the children, aligning a block of content,
 * and writing a child's position and size. An Arrange can take LaidOutChildren, ask StartOffset
 * where its block begins and call PlaceChild once per axis. Positions are measured down from the
 * top-left, while anchor offsets grow upward.
 */
#include "engine/ui/Layout.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UIRect.h"

namespace engine
{
void Insets::DeclareFields(FieldList<Insets>& f)
{
    f.Add<&Insets::left>("left");
    f.Add<&Insets::right>("right");
    f.Add<&Insets::top>("top");
    f.Add<&Insets::bottom>("bottom");
}

const std::vector<UIRect*>& Layout::LaidOutChildren() const
{
    m_children.clear();
    const SceneObject* owner = GetSceneObject();
    if (!owner)
        return m_children;
    for (std::size_t i = 0; i < owner->ChildCount(); ++i)
    {
        SceneObject* child = owner->Child(i);
        if (child->IsDestroyed() || !child->ActiveInTree())
            continue;
        UIRect* rect = child->GetComponent<UIRect>();
        if (!rect)
            continue;
        const LayoutHints* element = rect->Parts().element;
        if (element && element->Enabled() && element->IgnoreLayout())
            continue;
        m_children.push_back(rect);
    }
    return m_children;
}

Vector2 Layout::OwnSize() const
{
    const UIRect* rect = GetComponent<UIRect>();
    return rect ? rect->Size() : Vector2{};
}

float Layout::AlignmentOnAxis(int axis) const
{
    int a = static_cast<int>(m_childAnchor);
    // Relies on Align9 counting row by row, three to a row: value 5 is the right column and middle
    // row, giving 1 and 0.5.
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float Layout::StartOffset(int axis, float required) const
{
    float padding = static_cast<float>(axis == 0 ? m_padding.Horizontal() : m_padding.Vertical());
    float start = static_cast<float>(axis == 0 ? m_padding.left : m_padding.top);
    // Negative when the content overflows, which moves centred content back past the start. Width
    // 400, padding 20 and 10, content 300: surplus 70, so centred content starts at 20 + 35 = 55.
    float surplus = OwnSize()[axis] - (required + padding);
    return start + surplus * AlignmentOnAxis(axis);
}

void Layout::PlaceChild(UIRect& child, int axis, float position, float size)
{
    child.SetAnchors({0, 1}, {0, 1});
    Vector2 delta = child.SizeOffset();
    delta[axis] = size;
    child.SetSizeOffset(delta);
    // Must follow the size: MoveChild reads it back to place the pivot.
    MoveChild(child, axis, position);
}

void Layout::MoveChild(UIRect& child, int axis, float position)
{
    child.SetAnchors({0, 1}, {0, 1});
    float size = child.SizeOffset()[axis];
    Vector2 pivot = child.Pivot();
    Vector2 p = child.AnchorOffset();
    // At y position 10, a child 40 high with pivot 0.5 gets -10 - 20 = -30.
    p[axis] = axis == 0 ? position + size * pivot.x : -position - size * (1 - pivot.y);
    child.SetAnchorOffset(p);
}

void Layout::DeclareFields(FieldList<Layout>& f)
{
    f.Add<&Layout::m_padding>("padding");
    f.Add<&Layout::m_childAnchor>("childAnchor");
}
} // namespace engine
