/*
 * Validates, stores and samples a grid of ground heights and describes it to the physics shape
 * code. One check decides whether a grid is usable: SetGrid throws on its message before touching
 * any member, while HeightAt runs it again on the stored fields, since these are also declared for
 * serialization and can be set without SetGrid.
 */
#include "engine/physics/HeightFieldCollider.h"

#include "engine/core/Exception.h"

#include <cmath>

namespace engine
{
std::string HeightFieldCollider::Problem(int columns, int rows, float cellSize, const std::vector<float>& heights)
{
    if (columns < 2 || rows < 2)
        return std::to_string(columns) + " x " + std::to_string(rows) + " samples: a grid needs at least 2 a side";
    // The negated comparison also catches NaN.
    if (!(cellSize > 0) || !std::isfinite(cellSize))
        return "cell size " + std::to_string(cellSize) + " must be above 0";
    // Both counts are at least 2 by now, so the casts cannot wrap a negative, and the product is
    // not computed in int.
    if (heights.size() != static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows))
        return std::to_string(heights.size()) + " heights for " + std::to_string(columns) + " x " +
               std::to_string(rows) + " samples";
    for (float h : heights)
        if (!std::isfinite(h))
            return "a height is not a finite number";
    return {};
}

void HeightFieldCollider::SetGrid(int columns, int rows, float cellSize, std::vector<float> heights)
{
    if (std::string problem = Problem(columns, rows, cellSize, heights); !problem.empty())
        throw FormatError("HeightFieldCollider: " + problem);
    m_columns = columns;
    m_rows = rows;
    m_cellSize = cellSize;
    m_heights = std::move(heights);
    ShapeChanged();
}

bool HeightFieldCollider::HeightAt(float x, float z, float& height) const
{
    if (!Problem(m_columns, m_rows, m_cellSize, m_heights).empty())
        return false;
    float u = (x - Center().x) / m_cellSize, v = (z - Center().z) / m_cellSize;
    // Written so that NaN fails too, before the casts to int below.
    if (!(u >= 0 && v >= 0 && u <= m_columns - 1 && v <= m_rows - 1))
        return false;
    // The far edge belongs to the last square: with 5 columns, u = 4 gives c = 3 and fu = 1, so
    // at(1, ...) stays inside the row.
    int c = std::min(static_cast<int>(u), m_columns - 2), r = std::min(static_cast<int>(v), m_rows - 2);
    float fu = u - c, fv = v - r;
    auto at = [&](int dc, int dr) { return m_heights[static_cast<std::size_t>(r + dr) * m_columns + c + dc]; };
    // The square's two triangles meet on the diagonal from (c, r + 1) to (c + 1, r).
    if (fu + fv <= 1)
        height = at(0, 0) + (at(1, 0) - at(0, 0)) * fu + (at(0, 1) - at(0, 0)) * fv;
    else
        height = at(1, 1) + (at(0, 1) - at(1, 1)) * (1 - fu) + (at(1, 0) - at(1, 1)) * (1 - fv);
    height += Center().y;
    return true;
}

ColliderShape HeightFieldCollider::Shape() const
{
    ColliderShape s;
    s.kind = ColliderShapeKind::HeightField;
    s.center = Center();
    s.columns = m_columns;
    s.rows = m_rows;
    s.cellSize = m_cellSize;
    // Borrowed, not copied: the pointer is good only while this collider lives.
    s.heights = &m_heights;
    return s;
}

void HeightFieldCollider::DeclareFields(FieldList<HeightFieldCollider>& f)
{
    f.Add<&HeightFieldCollider::m_columns>("columns").AtLeast(0);
    f.Add<&HeightFieldCollider::m_rows>("rows").AtLeast(0);
    f.Add<&HeightFieldCollider::m_cellSize>("cellSize");
    f.Add<&HeightFieldCollider::m_heights>("heights");
}
} // namespace engine
