#pragma once

#include "engine/ui/LayoutHints.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIComponent.h"

#include <vector>

namespace engine
{
class UIRect;

/// Padding inside a rectangle, reference pixels.
struct Insets
{
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    int Horizontal() const { return left + right; }
    int Vertical() const { return top + bottom; }
    bool operator==(const Insets&) const = default;
    static void DeclareFields(FieldList<Insets>& f);
};

/// Base of the layouts that place the children of their object. A layout takes the active children that have a
/// UIRect and do not ignore layout, in sibling order; it pins each child's anchors to the top-left corner of its
/// own rectangle and sets the child's anchor offset and size offset. It runs in the layout pass (UILayout),
/// before its children are placed.
class Layout : public UIComponent
{
    ENGINE_COMPONENT(Layout, UIComponent)
public:
    const Insets& Padding() const { return m_padding; }
    void SetPadding(const Insets& padding) { SetLaidOut(m_padding, padding); }
    /// Where the children sit when they do not fill the rectangle.
    Align9 ChildAnchor() const { return m_childAnchor; }
    void SetChildAnchor(Align9 alignment) { SetLaidOut(m_childAnchor, alignment); }

    /// This layout's own sizes along `axis`, from its children.
    virtual LayoutSizes SizesAlong(int axis) const = 0;
    /// Places the children in this object's rectangle.
    virtual void Arrange() const = 0;

    static void DeclareFields(FieldList<Layout>& f);

protected:
    /// The children this layout places (reused storage: valid until the next call on this layout).
    const std::vector<UIRect*>& LaidOutChildren() const;
    /// This object's rectangle size now.
    Vector2 OwnSize() const;
    /// The offset from the top-left (x right, y down) at which content of `required` size (padding excluded)
    /// starts along `axis`, by the child alignment.
    float StartOffset(int axis, float required) const;
    /// 0, 0.5 or 1: the child alignment along `axis` (x: left to right, y: top to bottom).
    float AlignmentOnAxis(int axis) const;
    static void PlaceChild(UIRect& child, int axis, float position, float size);
    static void MoveChild(UIRect& child, int axis, float position);

private:
    Insets m_padding;
    Align9 m_childAnchor = Align9::TopLeft;
    mutable std::vector<UIRect*> m_children;
};
} // namespace engine
