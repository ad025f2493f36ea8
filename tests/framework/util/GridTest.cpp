#include "framework/util/Grid.h"
#include "engine/core/Exception.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

using engine::Vector3;
using Cells = std::vector<std::pair<int, int>>;

namespace
{
/// A grid from rows of text, row y = index: '#' blocked, anything else walkable.
Grid Parse(const std::vector<std::string>& rows)
{
    Grid grid(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < static_cast<int>(rows.size()); ++y)
        for (int x = 0; x < static_cast<int>(rows[y].size()); ++x)
            if (rows[y][x] == '#')
                grid.SetNodeType(x, y, 1);
    return grid;
}

Vector3 At(int x, int y)
{
    return {static_cast<float>(x), 0.0f, static_cast<float>(y)};
}

Cells ToCells(const std::vector<AStarNode*>& path)
{
    Cells out;
    for (const AStarNode* n : path)
        out.emplace_back(n->gridX, n->gridY);
    return out;
}

/// What the plain search leaves in one cell.
struct ReferenceCell
{
    int g = 0, h = 0, parent = -1;
    bool open = false, closed = false;
};

struct Reference
{
    std::optional<Cells> path;
    std::vector<ReferenceCell> cells; ///< indexed x × sizeY + y
};

int Distance(int ax, int ay, int bx, int by)
{
    const int dx = std::abs(ax - bx), dy = std::abs(ay - by);
    return 14 * std::min(dx, dy) + 10 * (std::max(dx, dy) - std::min(dx, dy));
}

/// The search written as plainly as possible: an open list scanned from its front for the least total estimate,
/// then the least estimate to the target, the earlier entry winning a full tie. The grid under test must agree
/// with it cell for cell.
Reference ReferenceSearch(const std::vector<int>& blocked, int sx, int sy, std::pair<int, int> from,
                          std::pair<int, int> to)
{
    auto index = [&](int x, int y) { return x * sy + y; };
    Reference out;
    std::vector<ReferenceCell>& cells = out.cells;
    cells.resize(static_cast<std::size_t>(sx * sy));
    std::vector<int> open{index(from.first, from.second)};
    const int goal = index(to.first, to.second);
    while (!open.empty())
    {
        std::size_t best = 0;
        for (std::size_t i = 1; i < open.size(); ++i)
        {
            const ReferenceCell& a = cells[open[i]];
            const ReferenceCell& b = cells[open[best]];
            if (a.g + a.h < b.g + b.h || (a.g + a.h == b.g + b.h && a.h < b.h))
                best = i;
        }
        const int current = open[best];
        open.erase(open.begin() + static_cast<std::ptrdiff_t>(best));
        cells[current].open = false;
        cells[current].closed = true;
        const int cx = current / sy, cy = current % sy;
        if (current == goal)
        {
            Cells path;
            for (int c = goal; c != index(from.first, from.second); c = cells[c].parent)
                path.emplace_back(c / sy, c % sy);
            out.path = Cells(path.rbegin(), path.rend());
            return out;
        }
        const int steps[4][2] = {{-1, 0}, {0, -1}, {0, 1}, {1, 0}};
        for (const auto& step : steps)
        {
            const int nx = cx + step[0], ny = cy + step[1];
            if (nx < 0 || ny < 0 || nx >= sx || ny >= sy)
                continue;
            const int n = index(nx, ny);
            if (blocked[n] || cells[n].closed)
                continue;
            const int cost = cells[current].g + 10;
            if (cost < cells[n].g || !cells[n].open)
            {
                cells[n].g = cost;
                cells[n].h = Distance(nx, ny, to.first, to.second);
                cells[n].parent = current;
                if (!cells[n].open)
                {
                    cells[n].open = true;
                    open.push_back(n);
                }
            }
        }
    }
    return out;
}

struct CellFields
{
    int gCost, hCost;
    const AStarNode* parent;
};

std::vector<CellFields> Fields(Grid& grid)
{
    std::vector<CellFields> out;
    for (int x = 0; x < grid.SizeX(); ++x)
        for (int y = 0; y < grid.SizeY(); ++y)
        {
            const AStarNode& n = grid.GetNode(x, y);
            out.push_back({n.gCost, n.hCost, n.parent});
        }
    return out;
}

/// The first cell whose fields differ from what the plain search leaves: the start holds cost 0, its estimate and no
/// parent; every other cell the plain search opened holds its cost, estimate and parent; the rest hold what they
/// held before. Empty when all agree.
std::string FirstFieldMismatch(Grid& grid, const Reference& reference, const std::vector<CellFields>& before,
                               std::pair<int, int> from, std::pair<int, int> to)
{
    const int sy = grid.SizeY();
    for (int x = 0; x < grid.SizeX(); ++x)
        for (int y = 0; y < sy; ++y)
        {
            const auto i = static_cast<std::size_t>(x * sy + y);
            const ReferenceCell& r = reference.cells[i];
            CellFields expected = before[i];
            if (std::make_pair(x, y) == from)
                expected = {0, Distance(x, y, to.first, to.second), nullptr};
            else if (r.open || r.closed)
                expected = {r.g, r.h, &grid.GetNode(r.parent / sy, r.parent % sy)};
            const AStarNode& n = grid.GetNode(x, y);
            if (n.gCost != expected.gCost || n.hCost != expected.hCost || n.parent != expected.parent)
                return "cell [" + std::to_string(x) + ", " + std::to_string(y) + "]: gCost " + std::to_string(n.gCost) +
                       " hCost " + std::to_string(n.hCost) + ", expected " + std::to_string(expected.gCost) + " and " +
                       std::to_string(expected.hCost);
        }
    return {};
}

/// Random grids of up to `maxSize` cells a side compared with the plain search, several searches on each grid: what
/// one search leaves in the cells must not steer the next.
void CompareWithReference(unsigned seed, int rounds, int maxSize)
{
    std::mt19937 random(seed);
    for (int round = 0; round < rounds; ++round)
    {
        const int sx = 2 + static_cast<int>(random() % static_cast<unsigned>(maxSize - 1));
        const int sy = 2 + static_cast<int>(random() % static_cast<unsigned>(maxSize - 1));
        const double density = (random() % 45) / 100.0;
        Grid grid(sx, sy);
        std::vector<int> blocked(static_cast<std::size_t>(sx * sy), 0);
        std::uniform_real_distribution<double> unit(0, 1);
        for (int x = 0; x < sx; ++x)
            for (int y = 0; y < sy; ++y)
                if (unit(random) < density)
                {
                    blocked[x * sy + y] = 1;
                    grid.SetNodeType(x, y, 1);
                }
        for (int search = 0; search < 4; ++search)
        {
            std::pair<int, int> from{static_cast<int>(random() % sx), static_cast<int>(random() % sy)};
            std::pair<int, int> to{static_cast<int>(random() % sx), static_cast<int>(random() % sy)};
            const Reference expected = ReferenceSearch(blocked, sx, sy, from, to);
            const std::vector<CellFields> before = Fields(grid);
            auto path = grid.FindPath(At(from.first, from.second), At(to.first, to.second));
            ASSERT_EQ(path.has_value(), expected.path.has_value()) << "round " << round << " search " << search;
            if (path)
            {
                ASSERT_EQ(ToCells(*path), *expected.path) << "round " << round << " search " << search;
            }
            ASSERT_EQ(FirstFieldMismatch(grid, expected, before, from, to), "")
                << "round " << round << " search " << search;
        }
    }
}

struct PathCase
{
    const char* name;
    std::vector<std::string> rows;
    std::pair<int, int> from, to;
    Cells expected;
};

// The expected paths are worked by hand from the selection rule. Opening order follows the neighbour order
// [x-1, y], [x, y-1], [x, y+1], [x+1, y]; e.g. from (0,0) toward (1,1) both first steps tie on every estimate and
// (0,1), opened first, is taken; from (1,1) toward (0,0) the first opened is (0,1) again, now a step along x.
const PathCase PathCases[] = {
    {"a straight line along x",
     {".....", ".....", ".....", ".....", "....."},
     {0, 0},
     {4, 0},
     {{1, 0}, {2, 0}, {3, 0}, {4, 0}}},
    {"a diagonal goal takes the step opened first", {"..", ".."}, {0, 0}, {1, 1}, {{0, 1}, {1, 1}}},
    {"the reverse diagonal opens the step along x first", {"..", ".."}, {1, 1}, {0, 0}, {{0, 1}, {0, 0}}},
    // (1,1) beats (1,0) on the estimate to the goal at equal total; then (1,2) beats (2,1), opened later.
    {"a staircase decided by estimate then opening order",
     {"...", "...", "..."},
     {0, 0},
     {2, 2},
     {{0, 1}, {1, 1}, {1, 2}, {2, 2}}},
    {"around a single wall", {".#.", "...", "..."}, {0, 0}, {2, 0}, {{0, 1}, {1, 1}, {2, 1}, {2, 0}}},
    {"around a long wall", {".#.", ".#.", "..."}, {0, 0}, {2, 0}, {{0, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 1}, {2, 0}}},
    // Straight on while the estimate to the goal falls; at the wall (2,1) beats (1,1) and (0,1) on that estimate;
    // past the gap (4,1), opened before (5,2), wins the tie, and (5,0) beats (6,1), opened later.
    {"through a gap in a wall",
     {"...#...", "...#...", ".......", "...#..."},
     {0, 0},
     {6, 0},
     {{1, 0}, {2, 0}, {2, 1}, {2, 2}, {3, 2}, {4, 2}, {4, 1}, {5, 1}, {5, 0}, {6, 0}}},
};

class GridPathTable : public ::testing::TestWithParam<PathCase>
{
};
} // namespace

TEST_P(GridPathTable, finds_the_expected_shortest_path)
{
    const PathCase& c = GetParam();
    Grid grid = Parse(c.rows);
    auto path = grid.FindPath(At(c.from.first, c.from.second), At(c.to.first, c.to.second));
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(ToCells(*path), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Grids, GridPathTable, ::testing::ValuesIn(PathCases),
                         [](const ::testing::TestParamInfo<PathCase>& info)
                         {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

TEST(GridTest, paths_on_random_walled_grids_match_the_plain_open_list_search)
{
    CompareWithReference(7, 300, 15);
}

// Wider grids reach totals far apart within one search and open lists of thousands of cells.
TEST(GridTest, paths_on_larger_random_grids_match_the_plain_open_list_search)
{
    CompareWithReference(11, 12, 80);
    CompareWithReference(5, 3, 240);
}

TEST(GridTest, no_path_when_the_goal_is_walled_in_or_blocked)
{
    Grid enclosed = Parse({".....", "..#..", ".#.#.", "..#..", "....."});
    EXPECT_FALSE(enclosed.FindPath(At(0, 0), At(2, 2)).has_value());
    EXPECT_FALSE(enclosed.FindPath(At(2, 2), At(0, 0)).has_value()) << "nor out of the enclosure";

    Grid blockedGoal = Parse({"...", ".#.", "..."});
    EXPECT_FALSE(blockedGoal.FindPath(At(0, 0), At(1, 1)).has_value());
}

TEST(GridTest, start_and_goal_in_one_cell_give_an_empty_path_even_on_a_blocked_cell)
{
    Grid grid = Parse({"...", ".#.", "..."});
    auto same = grid.FindPath(At(2, 0), {2.4f, 0.0f, 0.4f});
    ASSERT_TRUE(same.has_value());
    EXPECT_TRUE(same->empty());
    auto blocked = grid.FindPath(At(1, 1), At(1, 1));
    ASSERT_TRUE(blocked.has_value());
    EXPECT_TRUE(blocked->empty());
}

TEST(GridTest, positions_outside_the_grid_are_refused_by_name)
{
    Grid grid(4, 3);
    EXPECT_ERROR_TEXT(grid.FindPath(At(0, 0), At(4, 0)), "[4, 0] lies outside the grid of 4 × 3");
    EXPECT_ERROR_TEXT(grid.FindPath(At(0, -1), At(0, 0)), "[0, -1] lies outside");
    EXPECT_THROW(grid.FindPath(At(0, 0), {1e20f, 0, 0}), engine::IndexOutOfRangeError);
    EXPECT_THROW(grid.GetNode(0, 3), engine::IndexOutOfRangeError);
    EXPECT_THROW(grid.SetNodeType(-1, 0, 1), engine::IndexOutOfRangeError);
    // The last row and column are inside: halves round to even, so 3.5 would be cell 4 and 2.5 cell 2.
    EXPECT_EQ(&grid.GetNodeFromWorld({3.4f, 0, 2.5f}), &grid.GetNode(3, 2));
    EXPECT_THROW(grid.GetNodeFromWorld({3.5f, 0, 0}), engine::IndexOutOfRangeError);
}

TEST(GridTest, world_positions_round_halves_to_even)
{
    Grid grid(6, 6);
    struct Case
    {
        Vector3 position;
        int x, y;
    };
    const Case cases[] = {
        {{2.5f, 0, 3.5f}, 2, 4},   {{0.5f, 9, 1.5f}, 0, 2}, {{-0.5f, 0, 4.5f}, 0, 4},
        {{2.49f, 0, 2.51f}, 2, 3}, {{5.0f, 0, 0.0f}, 5, 0},
    };
    for (const Case& c : cases)
    {
        const AStarNode& n = grid.GetNodeFromWorld(c.position);
        EXPECT_EQ(std::make_pair(n.gridX, n.gridY), std::make_pair(c.x, c.y)) << c.position.x << ", " << c.position.z;
    }
}

TEST(GridTest, cells_sit_at_their_indices_and_list_their_neighbours_in_order)
{
    Grid grid(3, 2);
    const AStarNode& cell = grid.GetNode(2, 1);
    EXPECT_EQ(cell.type, 0);
    EXPECT_EQ(cell.worldPos, (Vector3{2, 0, 1}));
    EXPECT_EQ(ToCells(grid.GetNeighbours(grid.GetNode(1, 0))), (Cells{{0, 0}, {1, 1}, {2, 0}}));
    EXPECT_EQ(ToCells(grid.GetNeighbours(grid.GetNode(1, 1))), (Cells{{0, 1}, {1, 0}, {2, 1}}));
    grid.SetNodeType(0, 1, 1);
    EXPECT_EQ(ToCells(grid.GetNeighbours(grid.GetNode(0, 0))), (Cells{{0, 1}, {1, 0}})) << "blocked ones included";
}

TEST(GridTest, distances_count_fourteen_per_diagonal_and_ten_per_straight_cell)
{
    Grid grid(8, 8);
    EXPECT_EQ(Grid::GetDistance(grid.GetNode(0, 0), grid.GetNode(0, 0)), 0);
    EXPECT_EQ(Grid::GetDistance(grid.GetNode(0, 0), grid.GetNode(4, 0)), 40);
    EXPECT_EQ(Grid::GetDistance(grid.GetNode(1, 1), grid.GetNode(4, 3)), 2 * 14 + 10);
    EXPECT_EQ(Grid::GetDistance(grid.GetNode(7, 0), grid.GetNode(0, 7)), 7 * 14);
}

TEST(GridTest, a_found_path_links_its_cells_by_parent_and_costs_ten_a_step)
{
    Grid grid = Parse({".#..", ".#.#", "...."});
    auto path = grid.FindPath(At(0, 0), At(2, 0));
    ASSERT_TRUE(path.has_value());
    ASSERT_EQ(path->size(), 6u);
    EXPECT_EQ(path->back()->gCost, 60);
    EXPECT_EQ(path->front()->parent, &grid.GetNode(0, 0));
    EXPECT_EQ(Grid::RetracePath(grid.GetNode(0, 0), *path->back()), *path);
}

TEST(GridTest, a_cleared_grid_holds_no_cells)
{
    Grid grid(3, 3);
    grid.Clear();
    EXPECT_THROW(grid.GetNode(0, 0), engine::IndexOutOfRangeError);
    EXPECT_THROW(grid.FindPath(At(0, 0), At(0, 0)), engine::IndexOutOfRangeError);
    EXPECT_EQ(grid.MemoryBytes(), 0u);
}

TEST(GridTest, a_size_below_one_or_beyond_the_cost_range_is_refused)
{
    EXPECT_ERROR_TEXT(Grid(0, 4), "the size 0 × 4");
    EXPECT_THROW(Grid(3, -1), engine::FormatError);
    EXPECT_ERROR_TEXT(Grid(100000, 100000), "exceeds 100000000 cells");
}
