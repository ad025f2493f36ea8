#pragma once

#include "engine/math/Vector2.h"
#include "engine/ui/Layout.h"

namespace engine
{
struct EnumInfo;

enum class GridCorner
{
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
};
const EnumInfo& DescribeEnum(GridCorner);

enum class GridAxis
{
    Horizontal, ///< fill rows first
    Vertical,   ///< fill columns first
};
const EnumInfo& DescribeEnum(GridAxis);

enum class GridLimit
{
    Free,    ///< as many columns (or rows) as fit in the rectangle
    Columns, ///< `limitCount` columns
    Rows,    ///< `limitCount` rows
};
const EnumInfo& DescribeEnum(GridLimit);

/// Places the children in cells of one size, row by row (or column by column) from a start corner. Every child
/// is sized to the cell. The block of cells is aligned in the rectangle by the child alignment.
class GridLayout final : public Layout
{
    ENGINE_COMPONENT(GridLayout, Layout)
public:
    /// Size of a cell, reference pixels.
    Vector2 CellSize() const { return m_cellSize; }
    void SetCellSize(Vector2 size) { SetLaidOut(m_cellSize, size); }
    /// Gap between cells, reference pixels.
    Vector2 Spacing() const { return m_spacing; }
    void SetSpacing(Vector2 spacing) { SetLaidOut(m_spacing, spacing); }
    GridCorner FirstCorner() const { return m_firstCorner; }
    void SetFirstCorner(GridCorner corner) { SetLaidOut(m_firstCorner, corner); }
    GridAxis FillAxis() const { return m_fillAxis; }
    void SetFillAxis(GridAxis axis) { SetLaidOut(m_fillAxis, axis); }
    GridLimit Constraint() const { return m_limit; }
    void SetConstraint(GridLimit constraint) { SetLaidOut(m_limit, constraint); }
    /// Columns or rows of a fixed constraint (>= 1).
    int LimitCount() const { return m_limitCount; }
    void SetLimitCount(int count) { SetLaidOut(m_limitCount, count < 1 ? 1 : count); }

    /// Columns and rows the children occupy in a rectangle of `size` (both >= 1 when there are children).
    void CellCounts(int children, Vector2 size, int& columns, int& rows) const;

    LayoutSizes SizesAlong(int axis) const override;
    void Arrange() const override;

    static void DeclareFields(FieldList<GridLayout>& f);

private:
    Vector2 m_cellSize{100, 100};
    Vector2 m_spacing{0, 0};
    GridCorner m_firstCorner = GridCorner::TopLeft;
    GridAxis m_fillAxis = GridAxis::Horizontal;
    GridLimit m_limit = GridLimit::Free;
    int m_limitCount = 2;
};
} // namespace engine
