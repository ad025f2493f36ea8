#include "framework/util/Grid.h"

#include "engine/core/Exception.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace
{
constexpr int StepCost = 10;
constexpr int DiagonalCost = 14;
constexpr int Blocked = 1;
constexpr long long MaxCells = 100'000'000;

std::string CellText(int x, int y)
{
    return "[" + std::to_string(x) + ", " + std::to_string(y) + "]";
}
} // namespace

Grid::Grid(int x, int y) : _gridSizeX(x), _gridSizeY(y)
{
    if (x < 1 || y < 1)
        throw engine::FormatError("Grid: the size " + std::to_string(x) + " × " + std::to_string(y) +
                                  " has an axis below 1");
    // Costs are ints and cells are numbered in 32 bits: beyond this a search's totals could overflow.
    if (static_cast<double>(x) * static_cast<double>(y) > MaxCells)
        throw engine::FormatError("Grid: the size " + std::to_string(x) + " × " + std::to_string(y) + " exceeds " +
                                  std::to_string(MaxCells) + " cells");
    _grid.reserve(static_cast<std::size_t>(x) * static_cast<std::size_t>(y));
    for (int i = 0; i < x; ++i)
        for (int j = 0; j < y; ++j)
            _grid.emplace_back(0, engine::Vector3{static_cast<float>(i), 0.0f, static_cast<float>(j)}, i, j);
    m_search.assign(_grid.size(), SearchCell{});
    m_opened.assign(_grid.size(), Opened{});
}

void Grid::SetNodeType(int x, int y, int type)
{
    GetNode(x, y).type = type;
}

AStarNode& Grid::GetNode(int x, int y)
{
    if (!Inside(x, y))
        throw engine::IndexOutOfRangeError("Grid: the cell " + CellText(x, y) + " lies outside the grid of " +
                                           std::to_string(_gridSizeX) + " × " + std::to_string(_gridSizeY));
    return _grid[Index(x, y)];
}

AStarNode& Grid::GetNodeFromWorld(engine::Vector3 position)
{
    // nearbyint rounds halves to even under the default rounding mode; out-of-range values fail the test below.
    const double x = std::nearbyint(static_cast<double>(position.x));
    const double y = std::nearbyint(static_cast<double>(position.z));
    const double limit = std::numeric_limits<int>::max();
    if (!(std::fabs(x) <= limit && std::fabs(y) <= limit))
        throw engine::IndexOutOfRangeError("Grid: the position (" + std::to_string(position.x) + ", " +
                                           std::to_string(position.z) + ") lies outside the grid");
    return GetNode(static_cast<int>(x), static_cast<int>(y));
}

void Grid::Clear()
{
    _grid.clear();
    _grid.shrink_to_fit();
    m_search.clear();
    m_search.shrink_to_fit();
    m_opened.clear();
    m_opened.shrink_to_fit();
    for (auto& bucket : m_buckets)
    {
        bucket.clear();
        bucket.shrink_to_fit();
    }
    _gridSizeX = 0;
    _gridSizeY = 0;
}

std::vector<AStarNode*> Grid::GetNeighbours(const AStarNode& n)
{
    std::vector<AStarNode*> out;
    out.reserve(4);
    const int x = n.gridX;
    const int y = n.gridY;
    // The order matters: the search opens neighbours in it, and the opening order breaks ties.
    const int steps[4][2] = {{-1, 0}, {0, -1}, {0, 1}, {1, 0}};
    for (const auto& step : steps)
        if (Inside(x + step[0], y + step[1]))
            out.push_back(&_grid[Index(x + step[0], y + step[1])]);
    return out;
}

[[gnu::always_inline]] inline int Grid::Distance(int dx, int dy)
{
    dx = std::abs(dx);
    dy = std::abs(dy);
    const int low = std::min(dx, dy);
    return DiagonalCost * low + StepCost * (std::max(dx, dy) - low);
}

int Grid::GetDistance(const AStarNode& a, const AStarNode& b)
{
    return Distance(a.gridX - b.gridX, a.gridY - b.gridY);
}

std::vector<AStarNode*> Grid::RetracePath(const AStarNode& start, AStarNode& end)
{
    // Counted first, so that the path is one allocation.
    std::size_t steps = 0;
    for (const AStarNode* cell = &end; cell && cell != &start; cell = cell->parent)
        ++steps;
    std::vector<AStarNode*> path(steps);
    AStarNode* cell = &end;
    for (std::size_t i = steps; i > 0; --i, cell = cell->parent)
        path[i - 1] = cell;
    return path;
}

// The open list. The estimate never falls by more than a step's cost from a cell to its neighbour (it changes by
// 4 or 10 per step), so the total cost of every cell opened while a cell is taken lies between that cell's total and
// 20 above it: the search takes cells in rising total, and a ring of buckets by total holds the whole open list.
// Within a total the least estimate goes first, then the earliest opened: the key (hCost << 32 | order) orders both.
// A cell opened into the current bucket has an estimate 10 below the cell being taken, the least in the bucket, so
// it goes on the bucket's back; a later bucket is sorted when the search reaches it.

void Grid::NextSearch()
{
    if (m_openStamp >= std::numeric_limits<std::uint32_t>::max() - 3)
    {
        for (SearchCell& cell : m_search)
            cell.stamp = 0;
        m_openStamp = 0;
    }
    m_openStamp += 2;
    m_nextOrder = 0;
    for (auto& bucket : m_buckets)
        bucket.clear();
    m_filled = 0;
}

[[gnu::always_inline]] inline void Grid::Push(int fCost, int hCost, std::uint32_t order)
{
    const std::uint64_t key = (static_cast<std::uint64_t>(hCost) << 32) | order;
    const unsigned slot = static_cast<unsigned>(fCost) % BucketCount;
    m_buckets[slot].push_back(key);
    m_filled |= 1u << slot;
}

[[gnu::always_inline]] inline void Grid::Open(std::uint32_t cell, int x, int y, int gCost, int hCost, AStarNode* parent)
{
    const std::uint32_t order = m_nextOrder++;
    m_search[cell] = {m_openStamp, order, gCost};
    m_opened[order] = {static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)};
    AStarNode& node = _grid[cell];
    node.gCost = gCost;
    node.hCost = hCost;
    node.parent = parent;
    Push(gCost + hCost, hCost, order);
}

[[gnu::always_inline]] inline void Grid::Expand(std::uint32_t cell, int x, int y, int gCost)
{
    const auto sizeY = static_cast<std::uint32_t>(_gridSizeY);
    AStarNode* current = &_grid[cell];
    if (x > 0)
        Relax(current, gCost, cell - sizeY, x - 1, y);
    if (y > 0)
        Relax(current, gCost, cell - 1, x, y - 1);
    if (y + 1 < _gridSizeY)
        Relax(current, gCost, cell + 1, x, y + 1);
    if (x + 1 < _gridSizeX)
        Relax(current, gCost, cell + sizeY, x + 1, y);
}

[[gnu::always_inline]] inline void Grid::Relax(AStarNode* current, int gCost, std::uint32_t cell, int x, int y)
{
    SearchCell& record = m_search[cell];
    if (record.stamp == m_openStamp + 1)
        return;
    const int cost = gCost + StepCost; // the distance between neighbours
    const int hCost = Distance(x - m_targetX, y - m_targetY);
    if (record.stamp != m_openStamp)
    {
        if (_grid[cell].type == Blocked)
            record.stamp = m_openStamp + 1; // never opened; no need to look at the cell again
        else
            Open(cell, x, y, cost, hCost, current);
        return;
    }
    if (cost >= record.gCost)
        return;
    // A cheaper way to an open cell: it keeps its opening order; its old entry goes stale.
    record.gCost = cost;
    AStarNode& node = _grid[cell];
    node.gCost = cost;
    node.hCost = hCost;
    node.parent = current;
    Push(cost + hCost, hCost, record.order);
}

void Grid::Prefetch(std::uint32_t order) const
{
    // On large grids the cells around the next one to take are cache misses: ask for them a step ahead.
    const Opened at = m_opened[order];
    const auto sizeY = static_cast<std::uint32_t>(_gridSizeY);
    const AStarNode* cell = &_grid[at.x * sizeY + at.y];
    const SearchCell* record = &m_search[at.x * sizeY + at.y];
    if (at.x > 0)
    {
        __builtin_prefetch(cell - sizeY);
        __builtin_prefetch(record - sizeY);
    }
    if (at.x + 1 < static_cast<std::uint32_t>(_gridSizeX))
    {
        __builtin_prefetch(cell + sizeY);
        __builtin_prefetch(record + sizeY);
    }
    __builtin_prefetch(cell);
    __builtin_prefetch(record);
}

bool Grid::AdvanceBucket()
{
    const unsigned slot = static_cast<unsigned>(m_currentF) % BucketCount;
    // The filled buckets from the current one on, in ring order.
    const std::uint32_t ahead = std::rotr(m_filled, static_cast<int>(slot));
    if (ahead == 0)
        return false;
    m_currentF += std::countr_zero(ahead);
    auto& bucket = m_buckets[static_cast<unsigned>(m_currentF) % BucketCount];
    std::sort(bucket.begin(), bucket.end(), std::greater<>());
    return true;
}

std::optional<std::vector<AStarNode*>> Grid::FindPath(engine::Vector3 start, engine::Vector3 target)
{
    AStarNode& s = GetNodeFromWorld(start);
    AStarNode& e = GetNodeFromWorld(target);
    const auto goal = static_cast<std::uint32_t>(Index(e.gridX, e.gridY));
    NextSearch();
    m_targetX = e.gridX;
    m_targetY = e.gridY;
    m_currentF = GetDistance(s, e);
    Open(static_cast<std::uint32_t>(Index(s.gridX, s.gridY)), s.gridX, s.gridY, 0, m_currentF, nullptr);
    for (;;)
    {
        auto& bucket = m_buckets[static_cast<unsigned>(m_currentF) % BucketCount];
        if (bucket.empty())
        {
            m_filled &= ~(1u << (static_cast<unsigned>(m_currentF) % BucketCount));
            if (!AdvanceBucket())
                return std::nullopt;
            continue;
        }
        const std::uint64_t key = bucket.back();
        bucket.pop_back();
        const Opened at = m_opened[static_cast<std::uint32_t>(key)];
        const std::uint32_t cell = at.x * static_cast<std::uint32_t>(_gridSizeY) + at.y;
        SearchCell& record = m_search[cell];
        const int gCost = m_currentF - static_cast<int>(key >> 32);
        if (record.stamp != m_openStamp || record.gCost != gCost)
            continue; // closed already, or superseded by a cheaper entry
        record.stamp = m_openStamp + 1;
        if (cell == goal)
            return RetracePath(s, e);
        const std::size_t batch = bucket.size();
        if (batch > 0)
            Prefetch(static_cast<std::uint32_t>(bucket.back()));
        Expand(cell, static_cast<int>(at.x), static_cast<int>(at.y), gCost);
        // The few cells just opened into this bucket share one estimate; put the earliest opened last.
        for (std::size_t i = batch + 1; i < bucket.size(); ++i)
            for (std::size_t j = i; j > batch && bucket[j - 1] < bucket[j]; --j)
                std::swap(bucket[j - 1], bucket[j]);
    }
}

std::size_t Grid::MemoryBytes() const
{
    std::size_t bytes = _grid.capacity() * sizeof(AStarNode) + m_search.capacity() * sizeof(SearchCell) +
                        m_opened.capacity() * sizeof(Opened);
    for (const auto& bucket : m_buckets)
        bytes += bucket.capacity() * sizeof(std::uint64_t);
    return bytes;
}
