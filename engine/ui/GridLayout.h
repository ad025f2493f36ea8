#pragma once

#include "engine/math/Vector2.h"
#include "engine/ui/LayoutGroup.h"

namespace engine
{
struct EnumInfo;

enum class GridCorner
{
    UpperLeft,
    UpperRight,
    LowerLeft,
    LowerRight,
};
const EnumInfo& DescribeEnum(GridCorner);

enum class GridAxis
{
    Horizontal, ///< fill rows first
    Vertical,   ///< fill columns first
};
const EnumInfo& DescribeEnum(GridAxis);

enum class GridConstraint
{
    Flexible,         ///< as many columns (or rows) as fit in the rectangle
    FixedColumnCount, ///< `constraintCount` columns
    FixedRowCount,    ///< `constraintCount` rows
};
const EnumInfo& DescribeEnum(GridConstraint);

/// Places the children in cells of one size, row by row (or column by column) from a start corner. Every child
/// is sized to the cell. The block of cells is aligned in the rectangle by the child alignment.
class GridLayout final : public LayoutGroup
{
    ENGINE_COMPONENT(GridLayout, LayoutGroup)
public:
    /// Size of a cell, reference pixels.
    Vector2 CellSize() const { return m_cellSize; }
    void SetCellSize(Vector2 size) { m_cellSize = size; }
    /// Gap between cells, reference pixels.
    Vector2 Spacing() const { return m_spacing; }
    void SetSpacing(Vector2 spacing) { m_spacing = spacing; }
    GridCorner StartCorner() const { return m_startCorner; }
    void SetStartCorner(GridCorner corner) { m_startCorner = corner; }
    GridAxis StartAxis() const { return m_startAxis; }
    void SetStartAxis(GridAxis axis) { m_startAxis = axis; }
    GridConstraint Constraint() const { return m_constraint; }
    void SetConstraint(GridConstraint constraint) { m_constraint = constraint; }
    /// Columns or rows of a fixed constraint (>= 1).
    int ConstraintCount() const { return m_constraintCount; }
    void SetConstraintCount(int count) { m_constraintCount = count < 1 ? 1 : count; }

    /// Columns and rows the children occupy in a rectangle of `size` (both >= 1 when there are children).
    void CellCounts(int children, Vector2 size, int& columns, int& rows) const;

    LayoutSizes SizesAlong(int axis) const override;
    void Arrange() const override;

    static void DeclareFields(FieldList<GridLayout>& f);

private:
    Vector2 m_cellSize{100, 100};
    Vector2 m_spacing{0, 0};
    GridCorner m_startCorner = GridCorner::UpperLeft;
    GridAxis m_startAxis = GridAxis::Horizontal;
    GridConstraint m_constraint = GridConstraint::Flexible;
    int m_constraintCount = 2;
};
} // namespace engine
