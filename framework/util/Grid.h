#pragma once

#include "framework/util/AStarNode.h"

#include <cstdint>
#include <optional>
#include <vector>

/// A* path search on a rectangular grid of cells one scene unit apart, lying in the horizontal plane from the scene
/// origin: cell [x, y] sits at scene position (x, 0, y). Paths move four ways (no diagonals), 10 per step; the
/// estimate to the target is 14 per diagonal and 10 per straight cell of the index difference.
///
/// Memory is proportional to the grid: per cell the cell itself and an 8-byte search record (48 bytes in all, plus a
/// border one cell wide), and the open list (at most one 16-byte entry per opening or improvement of a cell, and a
/// sorted copy of the entries of one total). The working storage is kept between searches, so a repeated search
/// allocates only its result once the storage has grown.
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
    /// then of least estimate to the target, then the one opened first. Every cell the search opens is left with
    /// its `gCost`, `hCost` and `parent` from this search.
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
    /// An open-list entry: its key (hCost << 32 | opening order), its stored cell and its steps from the start.
    struct Entry
    {
        std::uint64_t key;
        std::uint32_t cell;
        std::uint32_t steps;
    };

    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < _gridSizeX && y < _gridSizeY; }
    /// Cells are stored with a border: row x is stored row x + 1, starting at (x + 1) × m_stride, and the slot after
    /// its last cell is the border on both its own far side and the next row's near side.
    std::uint32_t Index(int x, int y) const
    {
        return static_cast<std::uint32_t>(x + 1) * m_stride + static_cast<std::uint32_t>(y);
    }
    static int Distance(int dx, int dy);
    void NextSearch();
    void ReadRow(std::uint32_t row);
    std::size_t SortBucket(int total);
    bool Search(int startX, int startY, int targetX, int targetY);

    /// The cells and their border (blocked, never handed out), indexed by Index(x, y).
    std::vector<AStarNode> _grid;
    int _gridSizeX = 0;
    int _gridSizeY = 0;
    std::uint32_t m_stride = 0;          ///< _gridSizeY + 1
    std::uint64_t m_strideInverse = 0;   ///< ⌈2⁶⁴ / m_stride⌉: stored row = high half of index × this
    std::vector<std::uint64_t> m_search; ///< per stored cell: state, steps from the start, opening order
    /// A stored row's records belong to this search when its stamp is m_searchStamp; the search reads a row's
    /// types when it first reaches the row.
    std::vector<std::uint32_t> m_rowStamps;
    std::uint32_t m_searchStamp = 0;

    // The open list as buckets by total cost, a ring over the next BucketCount totals; the search fills a bucket up to
    // its size in m_bucketSizes, the vector's own size being its room.
    static constexpr int BucketCount = 32;
    std::vector<Entry> m_buckets[BucketCount];
    std::size_t m_bucketSizes[BucketCount] = {};
    std::uint32_t m_filled = 0;          ///< bit b: bucket b holds entries
    std::vector<Entry> m_sorted;         ///< the current total's entries, least key first
    std::vector<std::uint16_t> m_levels; ///< sorting counts by estimate
};
