#pragma once

#include "framework/util/AStarNode.h"

#include <cstdint>
#include <optional>
#include <vector>

/// A* path search on a rectangular grid of cells one scene unit apart, lying in the horizontal plane from the scene
/// origin: cell [x, y] sits at scene position (x, 0, y). Paths move four ways (no diagonals), 10 per step; the
/// estimate to the target is 14 per diagonal and 10 per straight cell of the index difference.
///
/// Memory is proportional to the grid: per cell the cell itself, a search record and an opening-order entry (about 60
/// bytes in all), plus the open list (at most one entry per improvement of a cell). The working storage is kept
/// between searches, so a repeated search allocates only its result once the storage has grown.
class Grid
{
public:
    /// Makes `x` × `y` walkable cells (both at least 1, at most 100 million cells in all; FormatError otherwise).
    Grid(int x, int y);

    /// Sets the type of cell [x, y] (1 blocks it); IndexOutOfRangeError outside the grid.
    void SetNodeType(int x, int y, int type);
    /// The cell [x, y]; IndexOutOfRangeError outside the grid.
    AStarNode& GetNode(int x, int y);
    /// The cell [round(position.x), round(position.z)], halves rounding to the even integer (2.5 → 2, 3.5 → 4);
    /// IndexOutOfRangeError when that cell lies outside the grid.
    AStarNode& GetNodeFromWorld(engine::Vector3 position);

    /// The cells of a shortest four-way path from the cell of `start` to the cell of `target`, from the first step
    /// after the start up to and including the target; empty when both fall in one cell; no value when there is no
    /// path (the target is blocked or cannot be reached). IndexOutOfRangeError when either position lies outside
    /// the grid. Among shortest paths the search takes, at each step, the open cell of least estimated total cost,
    /// then of least estimate to the target, then the one opened first.
    std::optional<std::vector<AStarNode*>> FindPath(engine::Vector3 start, engine::Vector3 target);

    /// Removes every cell: the grid is unusable (every lookup is out of range) until it is made again.
    void Clear();

    /// The walkable-or-not neighbours of `n` inside the grid, in the order [x−1, y], [x, y−1], [x, y+1], [x+1, y].
    std::vector<AStarNode*> GetNeighbours(const AStarNode& n);
    /// 14 × min(dx, dy) + 10 × (max(dx, dy) − min(dx, dy)) of the cells' index differences.
    static int GetDistance(const AStarNode& a, const AStarNode& b);
    /// Follows `parent` from `end` back to `start`: the cells after `start` up to `end`, in walking order.
    static std::vector<AStarNode*> RetracePath(const AStarNode& start, AStarNode& end);

    int SizeX() const { return _gridSizeX; }
    int SizeY() const { return _gridSizeY; }
    /// Bytes held by the grid and its working storage now.
    std::size_t MemoryBytes() const;

private:
    /// The search's own record of a cell, apart from the cells so that a search reads as little memory as it can.
    struct SearchCell
    {
        std::uint32_t stamp = 0; ///< m_openStamp: open in this search; m_openStamp + 1: closed, or found blocked
        std::uint32_t order = 0; ///< when the cell first entered the open list in this search
        int gCost = 0;
    };

    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < _gridSizeX && y < _gridSizeY; }
    std::size_t Index(int x, int y) const
    {
        return static_cast<std::size_t>(x) * static_cast<std::size_t>(_gridSizeY) + static_cast<std::size_t>(y);
    }
    static int Distance(int dx, int dy);
    void NextSearch();
    void Push(int fCost, int hCost, std::uint32_t order);
    void Open(std::uint32_t cell, int x, int y, int gCost, int hCost, AStarNode* parent);
    void Expand(std::uint32_t cell, int x, int y, int gCost);
    void Prefetch(std::uint32_t order) const;
    void Relax(AStarNode* current, int gCost, std::uint32_t cell, int x, int y);
    bool AdvanceBucket();

    /// The cells, indexed [x, y] as x × sizeY + y.
    std::vector<AStarNode> _grid;
    int _gridSizeX = 0;
    int _gridSizeY = 0;

    /// The coordinates of a cell by its opening order.
    struct Opened
    {
        std::uint32_t x;
        std::uint32_t y;
    };

    // Working storage of the search: one record per cell (stamps other than this search's are left over from
    // earlier ones), and the way from an opening order back to its cell.
    std::vector<SearchCell> m_search;
    std::vector<Opened> m_opened;
    std::uint32_t m_openStamp = 0;
    std::uint32_t m_nextOrder = 0;
    int m_targetX = 0;
    int m_targetY = 0;

    // The open list as buckets by total cost, a ring over the next BucketCount totals. Each entry is the key
    // (hCost << 32 | order); the current bucket is kept sorted from the largest key to the least, so its back is the
    // next cell to take.
    static constexpr int BucketCount = 32;
    std::vector<std::uint64_t> m_buckets[BucketCount];
    std::uint32_t m_filled = 0; ///< bit b: bucket b holds entries
    int m_currentF = 0;
};
