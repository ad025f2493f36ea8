#include "framework/util/Grid.h"

#include "engine/core/Exception.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

namespace
{
constexpr int StepCost = 10;
constexpr int DiagonalCost = 14;
constexpr int Blocked = 1;
constexpr long long MaxCells = 100'000'000;

// A search record is one word: a state (unseen, open, closed), then 27 bits of steps from the start, then 27 bits of
// opening order (a path has fewer steps, and a search opens fewer cells, than the 100 million cells a grid may hold).
constexpr int StepShift = 27;
constexpr std::uint64_t FieldMask = (std::uint64_t{1} << StepShift) - 1;
constexpr std::uint64_t OpenRecord = std::uint64_t{1} << 62;
/// Closed, blocked or border: never looked at again in this search.
constexpr std::uint64_t ClosedRecord = std::uint64_t{1} << 63;

/// How far ahead of the current total a newly opened cell's total lies, by lane: a step costs 10 and changes the
/// estimate by −10 (the pending cell, lane 0), −4, +4 or +10.
constexpr int LaneAhead[4] = {0, 6, 14, 20};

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
    m_stride = static_cast<std::uint32_t>(y) + 1;
    m_strideInverse = ~std::uint64_t{0} / m_stride + 1;
    const std::size_t stored = static_cast<std::size_t>(x + 2) * m_stride;
    _grid.reserve(stored);
    for (int row = -1; row <= x; ++row)
        for (int column = 0; column <= y; ++column)
        {
            const bool border = row < 0 || row == x || column == y;
            _grid.emplace_back(border ? Blocked : 0,
                               engine::Vector3{static_cast<float>(row), 0.0f, static_cast<float>(column)}, row, column);
        }
    m_search.assign(stored, 0);
    m_rowStamps.assign(static_cast<std::size_t>(x) + 2, 0);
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
    const auto release = [](auto& storage)
    {
        storage.clear();
        storage.shrink_to_fit();
    };
    release(_grid);
    release(m_search);
    release(m_rowStamps);
    for (auto& bucket : m_buckets)
        release(bucket);
    release(m_sorted);
    release(m_levels);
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
    // 10 × (dx + dy) − 6 × min(dx, dy), the minimum without a branch: the search's estimates follow no pattern.
    const int difference = dx - dy;
    const int low = dy + (difference & (difference >> 31));
    return StepCost * (dx + dy) - (2 * StepCost - DiagonalCost) * low;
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

// The open list. The estimate changes by 4 or 10 per step, never more than a step's cost, so the total cost of every
// cell opened while a cell is taken lies between that cell's total and 20 above it: the search takes cells in rising
// total, and a ring of buckets by total holds the whole open list. Within a total the least estimate goes first, then
// the earliest opened. A cell opened into the current total has an estimate 10 below the cell being taken, the least
// of all, so it is taken next; only the one neighbour along the larger index difference toward the target loses 10,
// so there is at most one such cell, kept apart as the pending one.

void Grid::NextSearch()
{
    if (++m_searchStamp == 0)
    {
        std::fill(m_rowStamps.begin(), m_rowStamps.end(), 0);
        m_searchStamp = 1;
    }
    m_filled = 0;
    std::fill(std::begin(m_bucketSizes), std::end(m_bucketSizes), 0);
}

// The cells' types are read a stored row at a time, as the search first comes next to the row: one pass over
// consecutive cells rather than a scattered read per cell, and walls become closed records so the search never asks
// again.
void Grid::ReadRow(std::uint32_t row)
{
    m_rowStamps[row] = m_searchStamp;
    const std::size_t first = static_cast<std::size_t>(row) * m_stride;
    for (std::size_t cell = first; cell < first + m_stride; ++cell)
        m_search[cell] = _grid[cell].type == Blocked ? ClosedRecord : 0;
}

// Moves the entries of the bucket of `total` (at least one) into m_sorted, least key first, and returns their number.
// A bucket that came almost in order (on open ground it comes as two rising runs) is sorted by insertion. Otherwise,
// the estimates being all the total minus a multiple of 10, the entries are counted by estimate; within an estimate
// they came in opening order, save the few cells whose cost fell after they were opened, which the closing insertion
// pass moves into place.
std::size_t Grid::SortBucket(int total)
{
    const unsigned slot = static_cast<unsigned>(total) % BucketCount;
    const Entry* const bucket = m_buckets[slot].data();
    const std::size_t n = std::exchange(m_bucketSizes[slot], 0);
    m_sorted.resize(n);
    std::uint64_t least = bucket[0].key;
    std::uint64_t most = least;
    std::size_t descents = 0;
    for (std::size_t i = 1; i < n; ++i)
    {
        least = std::min(least, bucket[i].key);
        most = std::max(most, bucket[i].key);
        descents += bucket[i].key < bucket[i - 1].key;
    }
    Entry* const sorted = m_sorted.data();
    // Insertion is given up for counting once it has moved entries more places than the bucket holds.
    if (descents <= 2)
    {
        std::copy(bucket, bucket + n, sorted);
        std::size_t moves = 0;
        std::size_t i = 1;
        for (; i < n && moves <= n; ++i)
        {
            const Entry moving = sorted[i];
            std::size_t j = i;
            for (; j > 0 && moving.key < sorted[j - 1].key; --j)
                sorted[j] = sorted[j - 1];
            sorted[j] = moving;
            moves += i - j;
        }
        if (i == n)
            return n;
    }
    const auto lowest = static_cast<std::uint32_t>(least >> 32);
    const std::size_t levels = (static_cast<std::uint32_t>(most >> 32) - lowest) / StepCost + 1;
    const auto byKey = [](const Entry& a, const Entry& b) { return a.key < b.key; };
    if (levels > 4 * n + 64 || n > std::numeric_limits<std::uint16_t>::max())
    {
        std::copy(bucket, bucket + n, m_sorted.begin());
        std::sort(m_sorted.begin(), m_sorted.begin() + static_cast<std::ptrdiff_t>(n), byKey);
        return n;
    }
    // 16-bit counts, turned into running starts four at a time: one multiply spreads the sums of the lower counts of a
    // word into the higher ones (no sum exceeds the bucket's size, so none carries into the next count).
    static_assert(std::endian::native == std::endian::little, "the counts of a word are read lowest first");
    const std::size_t words = (levels + 3) / 4;
    m_levels.assign(4 * words, 0);
    std::uint16_t* const counts = m_levels.data();
    for (std::size_t i = 0; i < n; ++i)
        ++counts[(static_cast<std::uint32_t>(bucket[i].key >> 32) - lowest) / StepCost];
    constexpr std::uint64_t Lanes = 0x0001'0001'0001'0001;
    std::uint64_t start = 0;
    for (std::size_t word = 0; word < words; ++word)
    {
        std::uint64_t four;
        std::memcpy(&four, counts + 4 * word, sizeof four);
        const std::uint64_t starts = four * (Lanes << 16) + start * Lanes;
        start += (four * Lanes) >> 48;
        std::memcpy(counts + 4 * word, &starts, sizeof starts);
    }
    for (std::size_t i = 0; i < n; ++i)
        sorted[counts[(static_cast<std::uint32_t>(bucket[i].key >> 32) - lowest) / StepCost]++] = bucket[i];
    for (std::size_t i = 1; i < n; ++i)
        for (std::size_t j = i; j > 0 && sorted[j].key < sorted[j - 1].key; --j)
            std::swap(sorted[j - 1], sorted[j]);
    return n;
}

std::optional<std::vector<AStarNode*>> Grid::FindPath(engine::Vector3 start, engine::Vector3 target)
{
    AStarNode& s = GetNodeFromWorld(start);
    AStarNode& e = GetNodeFromWorld(target);
    NextSearch();
    if (!Search(s.gridX, s.gridY, e.gridX, e.gridY))
        return std::nullopt;
    return RetracePath(s, e);
}

// The loop keeps its state in locals, so that the stores to cells and records in between need not be taken to
// change it. Every open cell has its own row and the rows on either side read (the records of a row not read in this
// search are stale), so taking a cell reads no row.
bool Grid::Search(int startX, int startY, int targetX, int targetY)
{
    std::uint64_t* const records = m_search.data();
    AStarNode* const cells = _grid.data();
    const std::uint32_t* const rowStamps = m_rowStamps.data();
    const std::uint32_t stamp = m_searchStamp;
    const std::uint32_t stride = m_stride;
    const std::uint64_t strideInverse = m_strideInverse;
    const std::uint32_t goal = Index(targetX, targetY);

    // While a total is taken, the cells it opens go straight into the three buckets ahead of it, one per lane: where
    // each bucket is filled to and where its room ends. Lane 0, the pending cell, writes into a slot of its own and
    // never moves on, so that keeping the pending cell apart takes no branch.
    Entry* laneEnd[4] = {};
    Entry* laneLimit[4] = {};
    Entry pendingSlot[1];
    laneEnd[0] = pendingSlot;
    laneLimit[0] = pendingSlot + 1;
    const auto aim = [&](int from) __attribute__((always_inline))
    {
        for (unsigned lane = 1; lane < 4; ++lane)
        {
            const unsigned slot = static_cast<unsigned>(from + LaneAhead[lane]) % BucketCount;
            auto& bucket = m_buckets[slot];
            if (bucket.size() < 64)
                bucket.resize(64);
            laneEnd[lane] = bucket.data() + m_bucketSizes[slot];
            laneLimit[lane] = bucket.data() + bucket.size();
        }
    };
    // The total is done: the buckets keep how far they are filled.
    const auto settle = [&](int from) __attribute__((always_inline))
    {
        for (unsigned lane = 1; lane < 4; ++lane)
        {
            const unsigned slot = static_cast<unsigned>(from + LaneAhead[lane]) % BucketCount;
            const auto size = static_cast<std::size_t>(laneEnd[lane] - m_buckets[slot].data());
            m_bucketSizes[slot] = size;
            m_filled |= static_cast<std::uint32_t>(size != 0) << slot;
        }
    };
    const Entry* sorted = nullptr;
    std::size_t cursor = 0;
    std::size_t sortedCount = 0;
    std::uint64_t nextOrder = 1;

    int total = Distance(startX - targetX, startY - targetY);
    Entry pending{static_cast<std::uint64_t>(total) << 32, Index(startX, startY), 0};
    bool hasPending = true;
    for (auto row = static_cast<std::uint32_t>(startX); row <= static_cast<std::uint32_t>(startX) + 2; ++row)
        if (rowStamps[row] != stamp)
            ReadRow(row);
    records[pending.cell] = OpenRecord;
    cells[pending.cell].gCost = 0;
    cells[pending.cell].hCost = total;
    cells[pending.cell].parent = nullptr;
    aim(total);

    for (;;)
    {
        Entry entry;
        if (hasPending)
        {
            entry = pending;
            hasPending = false;
        }
        else if (cursor != sortedCount)
        {
            entry = sorted[cursor++];
            // The sorted entries are taken in a known order: ask for the records around a later one now.
            if (cursor + 8 < sortedCount)
            {
                const std::uint32_t later = sorted[cursor + 8].cell;
                __builtin_prefetch(records + later - stride);
                __builtin_prefetch(records + later);
                __builtin_prefetch(records + later + stride);
                __builtin_prefetch(&cells[later - stride].gCost, 1);
                __builtin_prefetch(&cells[later + stride].gCost, 1);
                __builtin_prefetch(&cells[later - 1].gCost, 1);
                __builtin_prefetch(&cells[later + 1].gCost, 1);
            }
        }
        else
        {
            settle(total);
            const auto slot = static_cast<int>(static_cast<unsigned>(total) % BucketCount);
            m_filled &= ~(1u << slot);
            const std::uint32_t ahead = std::rotr(m_filled, slot);
            if (ahead == 0)
                return false;
            total += std::countr_zero(ahead);
            sortedCount = SortBucket(total);
            sorted = m_sorted.data();
            cursor = 0;
            aim(total);
            continue;
        }
        const std::uint32_t cell = entry.cell;
        // A cheaper way to a cell leaves its older entry behind, with a greater total: taken after the cheaper one.
        if (records[cell] >= ClosedRecord)
            continue;
        records[cell] = ClosedRecord;
        if (cell == goal)
            return true;
        const auto hCost = static_cast<int>(entry.key >> 32);
        const auto row = static_cast<std::uint32_t>((static_cast<unsigned __int128>(cell) * strideInverse) >> 64);
        const int dx = static_cast<int>(row) - 1 - targetX;
        const int dy = static_cast<int>(cell - row * stride) - targetY;
        const std::uint32_t steps = entry.steps + 1; // neighbours are one step apart
        const int cost = static_cast<int>(steps) * StepCost;
        const std::uint64_t cheaperFrom = OpenRecord | std::uint64_t{steps + 1} << StepShift;
        AStarNode* const parent = cells + cell;
        const auto relax = [&](std::uint32_t neighbour, int stepX, int stepY) __attribute__((always_inline))
        {
            const std::uint64_t held = records[neighbour];
            // Unseen, or open at a greater cost: open with no more steps than this way fall short of cheaperFrom.
            const bool fresh = held == 0;
            if (!(fresh | (held - cheaperFrom < ClosedRecord - cheaperFrom)))
                return; // closed, blocked, border, or open at no greater cost
            // A cheaper way to an open cell keeps its opening order.
            const std::uint64_t order = fresh ? nextOrder++ : held & FieldMask;
            records[neighbour] = OpenRecord | std::uint64_t{steps} << StepShift | order;
            if (stepX != 0 && rowStamps[row + 2 * stepX] != stamp) [[unlikely]]
                ReadRow(row + 2 * stepX);
            const int estimate = Distance(dx + stepX, dy + stepY);
            AStarNode& node = cells[neighbour];
            node.gCost = cost;
            node.hCost = estimate;
            node.parent = parent;
            // The estimate moved by −10, −4, +4 or +10: lanes 0 to 3.
            const auto lane = static_cast<std::uint32_t>((estimate - hCost + StepCost) * 11) >> 6;
            const Entry opened{static_cast<std::uint64_t>(estimate) << 32 | order, neighbour, steps};
            const bool next = lane == 0; // taken right after this cell
            pending.key = next ? opened.key : pending.key;
            pending.cell = next ? opened.cell : pending.cell;
            pending.steps = next ? opened.steps : pending.steps;
            hasPending |= next;
            if (laneEnd[lane] == laneLimit[lane]) [[unlikely]]
            {
                const unsigned slot = static_cast<unsigned>(total + LaneAhead[lane]) % BucketCount;
                auto& bucket = m_buckets[slot];
                const auto size = static_cast<std::size_t>(laneEnd[lane] - bucket.data());
                bucket.resize(2 * bucket.size());
                laneEnd[lane] = bucket.data() + size;
                laneLimit[lane] = bucket.data() + bucket.size();
            }
            *laneEnd[lane] = opened;
            laneEnd[lane] += !next;
        };
        relax(cell - stride, -1, 0);
        relax(cell - 1, 0, -1);
        relax(cell + 1, 0, 1);
        relax(cell + stride, 1, 0);
    }
}

std::size_t Grid::MemoryBytes() const
{
    std::size_t bytes = _grid.capacity() * sizeof(AStarNode) + m_search.capacity() * sizeof(std::uint64_t) +
                        m_rowStamps.capacity() * sizeof(std::uint32_t) + m_sorted.capacity() * sizeof(Entry) +
                        m_levels.capacity() * sizeof(std::uint32_t);
    for (const auto& bucket : m_buckets)
        bytes += bucket.capacity() * sizeof(Entry);
    return bytes;
}
