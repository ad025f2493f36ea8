/*
 * Works out how many columns and rows a set of children needs, reports the resulting size, and
 * places each child in its cell. CellCounts is the shared step: SizesAlong uses it for the height
 * and Arrange for the placing, both with the rectangle's current size. Since the row count of a
 * free grid that fills rows follows from its width, the width must be settled before the height is
 * asked for.
 */
#include "engine/ui/GridLayout.h"

#include "engine/ui/UIRect.h"

#include <climits>
#include <cmath>

namespace engine
{
namespace
{
int CeilDiv(int n, int d)
{
    // Rounds up, so a part-filled line counts as a whole one: 7 children in lines of 3 give 9 / 3
    // = 3.
    return d <= 0 ? n : (n + d - 1) / d;
}

/// How many cells of `cell` with `gap` between them fit in `room` (at least 1).
int Fitting(float room, float cell, float gap)
{
    // Cells that take no room would mean dividing by zero or less; CellCounts cuts this huge
    // answer down to the child count.
    if (cell + gap <= 0)
        return INT_MAX;
    // A small allowance so that an exact fit is not lost to rounding.
    return std::max(1, static_cast<int>(std::floor((room + gap + 0.001f) / (cell + gap))));
}
} // namespace

const EnumInfo& DescribeEnum(GridCorner)
{
    static const EnumInfo info{{{"TopLeft", 0}, {"TopRight", 1}, {"BottomLeft", 2}, {"BottomRight", 3}}};
    return info;
}

const EnumInfo& DescribeEnum(GridAxis)
{
    static const EnumInfo info{{{"Horizontal", 0}, {"Vertical", 1}}};
    return info;
}

const EnumInfo& DescribeEnum(GridLimit)
{
    static const EnumInfo info{{{"Free", 0}, {"Columns", 1}, {"Rows", 2}}};
    return info;
}

void GridLayout::CellCounts(int children, Vector2 size, int& columns, int& rows) const
{
    // Counting no children as one keeps the divided counts at 1 or more.
    int count = std::max(children, 1);
    if (m_limit == GridLimit::Columns)
    {
        columns = m_limitCount;
        rows = CeilDiv(count, columns);
        return;
    }
    if (m_limit == GridLimit::Rows)
    {
        rows = m_limitCount;
        columns = CeilDiv(count, rows);
        return;
    }
    const Insets& pad = Padding();
    if (m_fillAxis == GridAxis::Horizontal)
    {
        // With 320 of room, cells of 100 and gaps of 10, Fitting gives 330 / 110 = 3; the added
        // gap stands in for the one the last cell lacks.
        columns = std::min(Fitting(size.x - static_cast<float>(pad.Horizontal()), m_cellSize.x, m_spacing.x), count);
        rows = CeilDiv(count, columns);
    }
    else
    {
        rows = std::min(Fitting(size.y - static_cast<float>(pad.Vertical()), m_cellSize.y, m_spacing.y), count);
        columns = CeilDiv(count, rows);
    }
}

LayoutSizes GridLayout::SizesAlong(int axis) const
{
    int n = static_cast<int>(LaidOutChildren().size());
    int cells = 0;
    int minCells = 0;
    if (axis == 0)
    {
        if (m_limit == GridLimit::Columns)
            cells = minCells = m_limitCount;
        else if (m_limit == GridLimit::Rows)
            cells = minCells = CeilDiv(n, m_limitCount);
        else
        {
            // A flexible grid can be a single column; it prefers to be about square.
            minCells = 1;
            // 7 children prefer ceil(2.65) = 3 columns.
            cells = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
        }
    }
    else
    {
        int columns = 1, rows = 1;
        CellCounts(n, OwnSize(), columns, rows);
        if (m_limit == GridLimit::Rows)
            cells = minCells = m_limitCount;
        else
            cells = minCells = n == 0 ? 0 : rows;
    }
    float cell = m_cellSize[axis];
    float gap = m_spacing[axis];
    float padding = static_cast<float>(axis == 0 ? Padding().Horizontal() : Padding().Vertical());
    // Gaps lie only between cells: 3 cells of 100 with gaps of 10 and padding of 20 take 340. No
    // cells leaves just the padding, not a negative gap.
    auto extent = [&](int k) { return k <= 0 ? padding : padding + cell * k + gap * (k - 1); };
    return {extent(minCells), extent(cells), 0};
}

void GridLayout::Arrange() const
{
    const std::vector<UIRect*>& children = LaidOutChildren();
    int n = static_cast<int>(children.size());
    if (n == 0)
        return;
    int columns = 1, rows = 1;
    CellCounts(n, OwnSize(), columns, rows);
    int perLine = m_fillAxis == GridAxis::Horizontal ? columns : rows;
    // The block that is aligned: lines beyond the fixed count still continue past it.
    int usedColumns = m_fillAxis == GridAxis::Horizontal ? std::min(columns, n) : CeilDiv(n, perLine);
    int usedRows = m_fillAxis == GridAxis::Horizontal ? CeilDiv(n, perLine) : std::min(rows, n);
    // Only used cells count: two children in a row of three make a block two cells wide, and that
    // block is what gets aligned.
    Vector2 required{m_cellSize.x * usedColumns + m_spacing.x * (usedColumns - 1),
                     m_cellSize.y * usedRows + m_spacing.y * (usedRows - 1)};
    Vector2 start{StartOffset(0, required.x), StartOffset(1, required.y)};
    bool fromRight = m_firstCorner == GridCorner::TopRight || m_firstCorner == GridCorner::BottomRight;
    bool fromBottom = m_firstCorner == GridCorner::BottomLeft || m_firstCorner == GridCorner::BottomRight;
    for (int i = 0; i < n; ++i)
    {
        int column = m_fillAxis == GridAxis::Horizontal ? i % perLine : i / perLine;
        int row = m_fillAxis == GridAxis::Horizontal ? i / perLine : i % perLine;
        // Mirrored within the used block, so a short last line also begins at the start corner: of
        // 5 children in 3 columns from the right, child 3 moves from column 0 to 2.
        if (fromRight)
            column = usedColumns - 1 - column;
        if (fromBottom)
            row = usedRows - 1 - row;
        UIRect& child = *children[static_cast<std::size_t>(i)];
        PlaceChild(child, 0, start.x + (m_cellSize.x + m_spacing.x) * static_cast<float>(column), m_cellSize.x);
        PlaceChild(child, 1, start.y + (m_cellSize.y + m_spacing.y) * static_cast<float>(row), m_cellSize.y);
    }
}

void GridLayout::DeclareFields(FieldList<GridLayout>& f)
{
    f.Add<&GridLayout::m_cellSize>("cellSize");
    f.Add<&GridLayout::m_spacing>("spacing");
    f.Add<&GridLayout::m_firstCorner>("firstCorner");
    f.Add<&GridLayout::m_fillAxis>("fillAxis");
    f.Add<&GridLayout::m_limit>("limit");
    f.Add<&GridLayout::m_limitCount>("limitCount");
}
} // namespace engine
