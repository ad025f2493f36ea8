#pragma once

#include "engine/ui/Layout.h"

namespace engine
{
/// Places the children one after another in a row or a column, with a gap between them. Along each axis a layout
/// either sizes its children (from their min, preferred and flexible sizes, sharing spare room among the flexible
/// ones) or leaves their sizes and only places them; "force expand" makes every child flexible.
class LinearLayout : public Layout
{
    ENGINE_COMPONENT(LinearLayout, Layout)
public:
    /// Gap between neighbours, reference pixels.
    float Spacing() const { return m_spacing; }
    void SetSpacing(float spacing) { SetLaidOut(m_spacing, spacing); }
    bool SizesChildWidth() const { return m_sizesChildWidth; }
    void SetSizesChildWidth(bool control) { SetLaidOut(m_sizesChildWidth, control); }
    bool SizesChildHeight() const { return m_sizesChildHeight; }
    void SetSizesChildHeight(bool control) { SetLaidOut(m_sizesChildHeight, control); }
    bool StretchesChildWidth() const { return m_stretchesChildWidth; }
    void SetStretchesChildWidth(bool expand) { SetLaidOut(m_stretchesChildWidth, expand); }
    bool StretchesChildHeight() const { return m_stretchesChildHeight; }
    void SetStretchesChildHeight(bool expand) { SetLaidOut(m_stretchesChildHeight, expand); }
    /// Places the last child first.
    bool Reversed() const { return m_reversed; }
    void SetReversed(bool reverse) { SetLaidOut(m_reversed, reverse); }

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
    bool m_sizesChildWidth = false;
    bool m_sizesChildHeight = false;
    bool m_stretchesChildWidth = false;
    bool m_stretchesChildHeight = false;
    bool m_reversed = false;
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
