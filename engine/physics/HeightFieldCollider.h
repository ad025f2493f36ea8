#pragma once

#include "engine/physics/Collider.h"

#include <vector>

namespace engine
{
/// Static ground given as a grid of heights: sample (column c, row r) stands at (c * cellSize, height, r * cellSize)
/// from `center` in the object's space, so the object's origin is the grid's first corner. Each grid square is two
/// triangles split from (c, r + 1) to (c + 1, r). Like a mesh it never joins a rigid body; an empty or inconsistent
/// grid collides with nothing.
class HeightFieldCollider final : public Collider
{
    ENGINE_COMPONENT(HeightFieldCollider, Collider)
public:
    /// Samples along x (columns) and z (rows), each >= 2 for a grid that has any square.
    int Columns() const { return m_columns; }
    int Rows() const { return m_rows; }
    /// Distance between neighbouring samples along x and z, scene units.
    float CellSize() const { return m_cellSize; }
    /// Row after row, `Columns()` heights each, scene units.
    const std::vector<float>& Heights() const { return m_heights; }
    /// Replaces the grid. A height count other than columns × rows, fewer than 2 samples a side, a cell size not
    /// above 0 or a height that is not finite is an error (FormatError); the old grid then stays.
    void SetGrid(int columns, int rows, float cellSize, std::vector<float> heights);
    /// The grid's height below a point of the object's space (x, z), or false outside the grid.
    bool HeightAt(float x, float z, float& height) const;
    ColliderShape Shape() const override;
    static void DeclareFields(FieldList<HeightFieldCollider>& f);

    /// Why a grid is unusable, or empty when it is sound.
    static std::string Problem(int columns, int rows, float cellSize, const std::vector<float>& heights);

private:
    int m_columns = 0;
    int m_rows = 0;
    float m_cellSize = 1;
    std::vector<float> m_heights;
};
} // namespace engine
