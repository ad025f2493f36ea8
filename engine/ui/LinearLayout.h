#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine
{
/// Places the children one after another in a row or a column, with a gap between them. Along each axis a layout
/// either sizes its children (from their min, preferred and flexible sizes, sharing spare room among the flexible
/// ones) or leaves their sizes and only places them; "force expand" makes every child flexible.
class LinearLayout : public LayoutGroup
{
    ENGINE_COMPONENT(LinearLayout, LayoutGroup)
public:
    /// Gap between neighbours, reference pixels.
    float Spacing() const { return m_spacing; }
    void SetSpacing(float spacing) { m_spacing = spacing; }
    bool ChildControlWidth() const { return m_childControlWidth; }
    void SetChildControlWidth(bool control) { m_childControlWidth = control; }
    bool ChildControlHeight() const { return m_childControlHeight; }
    void SetChildControlHeight(bool control) { m_childControlHeight = control; }
    bool ChildForceExpandWidth() const { return m_childForceExpandWidth; }
    void SetChildForceExpandWidth(bool expand) { m_childForceExpandWidth = expand; }
    bool ChildForceExpandHeight() const { return m_childForceExpandHeight; }
    void SetChildForceExpandHeight(bool expand) { m_childForceExpandHeight = expand; }
    /// Places the last child first.
    bool ReverseArrangement() const { return m_reverseArrangement; }
    void SetReverseArrangement(bool reverse) { m_reverseArrangement = reverse; }

    /// True for a column, false for a row.
    virtual bool IsVertical() const = 0;

    LayoutSizes SizesAlong(int axis) const override;
    void Arrange() const override;

    static void DeclareFields(FieldList<LinearLayout>& f);

private:
    LayoutSizes ChildSizes(const UIRect& child, int axis) const;
    LayoutSizes Totals(const std::vector<UIRect*>& children, int axis) const;
    void ArrangeAlong(const std::vector<UIRect*>& children, int axis) const;

    float m_spacing = 0;
    bool m_childControlWidth = false;
    bool m_childControlHeight = false;
    bool m_childForceExpandWidth = false;
    bool m_childForceExpandHeight = false;
    bool m_reverseArrangement = false;
};

/// A row, left to right.
class HorizontalLayout final : public LinearLayout
{
    ENGINE_COMPONENT(HorizontalLayout, LinearLayout)
public:
    bool IsVertical() const override { return false; }
};

/// A column, top to bottom.
class VerticalLayout final : public LinearLayout
{
    ENGINE_COMPONENT(VerticalLayout, LinearLayout)
public:
    bool IsVertical() const override { return true; }
};
} // namespace engine
