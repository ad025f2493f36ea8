/*
 * Tests baking, loading and querying navigation meshes: where the mesh exists around solid shapes,
 * which status a path search reports, and how bad settings or damaged files are refused. The
 * damage tests bake a valid file, change a few bytes through a helper that finds its way around
 * Detour's tile layout, and expect Load to throw with a fitting message while the mesh loaded
 * earlier keeps working. The bake tests at the end need no engine harness, since they only turn
 * geometry into bytes.
 */
#include "NavTestSupport.h"

#include "engine/core/Exception.h"

#include <gtest/gtest.h>
#include <recastnavigation/DetourNavMesh.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace navtest
{
namespace
{
class NavMeshTest : public ::testing::Test
{
protected:
    testsupport::EngineHarness harness;
};

TEST_F(NavMeshTest, SamplesTheFloorAndKeepsClearOfTheBlock)
{
    NavMesh& mesh = LoadMesh(FloorWithBlock());
    ASSERT_TRUE(mesh.IsLoaded());
    EXPECT_GT(mesh.TileCount(), 4);
    NavPoint hit;
    ASSERT_TRUE(mesh.NearestPointWithin({10, 0.5f, 10}, 1, hit));
    EXPECT_NEAR(hit.position.y, 0.0f, 0.15f);
    EXPECT_NEAR(hit.position.x, 10.0f, 1e-3f);
    EXPECT_FALSE(mesh.NearestPointWithin({0, 1, 0}, 1, hit)) << "inside the block, no mesh within 1";
    EXPECT_FALSE(mesh.NearestPointWithin({0, 2.2f, 0}, 0.5f, hit)) << "an obstacle's roof is not walkable";
    ASSERT_TRUE(mesh.ClosestPoint({0, 0, 2}, hit));
    EXPECT_FALSE(InsideBlock(hit.position, 0.4f)) << hit.position.x << ", " << hit.position.z;
    EXPECT_NEAR(hit.position.z, 3.5f, 0.3f) << "the agent radius away from the block's near face";
}

TEST_F(NavMeshTest, TheTopOfAnOrdinaryColliderIsWalkable)
{
    NavBakeGeometry g = FloorWithBlock(false);
    // The arguments are centre and full size, so the top lies at 1 + 2 / 2 = 2. Without the last
    // argument that marks an obstacle, as used for the corner block below, the top counts as
    // ground.
    AddBox(g, {0, 1, 0}, {6, 2, 6});
    NavMesh& mesh = LoadMesh(g);
    NavPoint hit;
    ASSERT_TRUE(mesh.NearestPointWithin({0, 2.2f, 0}, 0.5f, hit));
    EXPECT_NEAR(hit.position.y, 2.0f, 0.15f);
    NavPath path;
    EXPECT_EQ(mesh.FindPath({0, 0, -10}, {0, 2, 0}, path), NavStatus::PartialPath) << "too high to climb onto";
}

TEST_F(NavMeshTest, ATallColliderIsSolidInsideAndWalkableOnTop)
{
    NavBakeGeometry g = FloorWithBlock(false);
    AddBox(g, {0, 2, 0}, {6, 4, 6}); // room for the agent inside a hollow shell: it must not count
    ColliderShape pillar;
    pillar.kind = ColliderShapeKind::Capsule;
    pillar.radius = 1.5f;
    pillar.height = 8;
    // The capsule stands centred at height 4. Its rounded lower end leaves open space just above
    // the floor, which must not be taken for ground.
    g.AddShape(pillar, Matrix4x4::Translate({10, 4, 10}));
    NavMesh& mesh = LoadMesh(g);
    NavPoint hit;
    EXPECT_FALSE(mesh.NearestPointWithin({0, 0.2f, 0}, 1, hit)) << "no floor inside the box";
    EXPECT_FALSE(mesh.NearestPointWithin({10, 0.2f, 10}, 1.8f, hit)) << "no floor under the capsule and its overhang";
    ASSERT_TRUE(mesh.NearestPointWithin({0, 4.2f, 0}, 0.5f, hit));
    EXPECT_NEAR(hit.position.y, 4.0f, 0.15f);
}

TEST_F(NavMeshTest, PathGoesAroundTheBlock)
{
    NavMesh& mesh = LoadMesh(FloorWithBlock());
    NavPath path;
    ASSERT_EQ(mesh.FindPath({0, 0, -10}, {0, 0, 10}, path), NavStatus::Success);
    // A straight path has two corners, start and end, so a detour needs at least three.
    ASSERT_GE(path.Corners().size(), 3u);
    EXPECT_NEAR(path.Corners().front().z, -10.0f, 1e-3f);
    EXPECT_NEAR(path.Corners().back().z, 10.0f, 1e-3f);
    EXPECT_GT(path.Length(), 20.5f);
    EXPECT_LT(path.Length(), 25.0f);
    // Sampling along each leg catches one that cuts through the block between two corners that are
    // themselves clear of it.
    for (std::size_t i = 1; i < path.Corners().size(); ++i)
        for (float t = 0; t <= 1; t += 0.05f)
            EXPECT_FALSE(InsideBlock(Vector3::Lerp(path.Corners()[i - 1], path.Corners()[i], t), 0.3f));
}

TEST_F(NavMeshTest, DestinationInsideTheBlockEndsAtTheNearestMeshPoint)
{
    NavMesh& mesh = LoadMesh(FloorWithBlock());
    NavPath path;
    // The goal is moved to the nearest mesh point first and the search reaches that, so the status
    // is Success. PartialPath is for a goal that lies on the mesh but cannot be reached.
    NavStatus status = mesh.FindPath({0, 0, -10}, {0, 1, -2}, path);
    EXPECT_EQ(status, NavStatus::Success);
    ASSERT_TRUE(path.IsValid());
    EXPECT_NEAR(path.Corners().back().z, -3.5f, 0.3f);
    EXPECT_NEAR(path.Corners().back().x, 0.0f, 0.3f);
}

TEST_F(NavMeshTest, UnreachableIslandGivesAPartialPath)
{
    NavBakeGeometry g = FloorWithBlock(false);
    // The island covers z from 35 to 45, so the goal at z = 40 is on the mesh but has no
    // connection to the main floor.
    AddBox(g, {0, -0.5f, 40}, {10, 1, 10}); // a separate floor beyond a gap
    NavMesh& mesh = LoadMesh(g);
    NavPath path;
    EXPECT_EQ(mesh.FindPath({0, 0, 0}, {0, 0, 40}, path), NavStatus::PartialPath);
    ASSERT_TRUE(path.IsValid());
    EXPECT_NEAR(path.Corners().back().z, 19.5f, 0.5f) << "stops at the edge facing the island";
}

TEST_F(NavMeshTest, QueriesWithoutAMeshFailCleanly)
{
    NavMesh& mesh = SceneManager::ActiveScene()->Extension<NavMesh>();
    NavPath path;
    EXPECT_EQ(mesh.FindPath({0, 0, 0}, {1, 0, 1}, path), NavStatus::NoMesh);
    EXPECT_FALSE(path.IsValid());
    NavPoint hit;
    EXPECT_FALSE(mesh.NearestPointWithin({0, 0, 0}, 5, hit));
    // This loads into the active scene's own mesh, so the reference taken above now answers with
    // the new data. The same object must go from NoMesh to real checks of its input.
    LoadMesh(FloorWithBlock());
    EXPECT_EQ(mesh.FindPath({0, 0, -10}, {Scalar::Infinity, 0, 0}, path), NavStatus::InvalidInput);
    EXPECT_EQ(mesh.FindPath({0, 50, -100}, {0, 0, 0}, path), NavStatus::StartOffMesh);
}

/// The Detour data of the tile with the most polygons inside a baked file, field by field (the file's layout:
/// engine/navigation/NavMeshFormat.h; the tile's: Detour's).
class BusiestTile
{
public:
    // 52 bytes: four for the magic, four for the version and 44 that begin with the mesh's origin
    // at byte 8. The tile records follow.
    static constexpr std::size_t FileHeader = 4 + 4 + 44;

    // Walks the tile records, each 12 bytes followed by the tile's data, with the data's size in
    // the last 4 of the 12. The first record is at 52, so its size is at 60 and its data at 64;
    // with 1000 bytes of data the next record is at 1064. The sizes are used as they stand, so the
    // file must still be whole when this runs.
    explicit BusiestTile(std::vector<std::uint8_t>& data) : m_data(data)
    {
        int most = -1;
        // Starting from -1 accepts even a tile without polygons, and the strict comparison keeps
        // the first of equally busy tiles.
        for (std::size_t at = FileHeader; at + 12 <= data.size(); at += 12 + Get<std::uint32_t>(at + 8))
            if (Get<dtMeshHeader>(at + 12).polyCount > most)
            {
                most = Get<dtMeshHeader>(at + 12).polyCount;
                Start = at + 12;
            }
    }

    // An offset from the start of the file, not of the record; it stays 0 if there is no tile.
    std::size_t Start = 0;

    // Read from the bytes on each call, and the offsets below are computed from its counts.
    // Changing a count therefore moves every later section for calls made afterwards.
    dtMeshHeader Header() const { return Get<dtMeshHeader>(Start); }
    void SetHeader(const dtMeshHeader& h) { Set(Start, h); }
    std::size_t VertsAt() const { return Start + Align4(sizeof(dtMeshHeader)); }
    // Vertices are three floats, 12 bytes each, and the polygons follow them. Detour pads each
    // section to a multiple of 4.
    std::size_t PolyAt(int i) const { return VertsAt() + Align4(12 * Header().vertCount) + sizeof(dtPoly) * i; }
    std::size_t DetailMeshAt(int i) const
    {
        const dtMeshHeader h = Header();
        // Room for maxLinkCount links lies between the polygons and the detail meshes. Detour
        // fills it when the tile is added, but it takes up space in the file.
        return PolyAt(h.polyCount) + Align4(sizeof(dtLink) * h.maxLinkCount) + sizeof(dtPolyDetail) * i;
    }
    std::size_t DetailTrisAt() const
    {
        const dtMeshHeader h = Header();
        // The index one past the last detail mesh gives the end of that section; the extra detail
        // vertices come next, then the triangles.
        return Align4(DetailMeshAt(h.detailMeshCount)) + Align4(12 * h.detailVertCount);
    }
    std::size_t TreeNodeAt(int i) const
    {
        // Detail triangles take 4 bytes each: three corner indices and a byte of edge flags. The
        // search tree starts after them.
        return DetailTrisAt() + Align4(4 * Header().detailTriCount) + sizeof(dtBVNode) * i;
    }

    // Copies the bytes because an offset in a byte vector need not be aligned for T. T must be
    // trivially copyable, and the caller must keep the whole value inside the data.
    template <class T>
    T Get(std::size_t at) const
    {
        T value;
        std::memcpy(&value, m_data.data() + at, sizeof value);
        return value;
    }
    template <class T>
    void Set(std::size_t at, const T& value)
    {
        std::memcpy(m_data.data() + at, &value, sizeof value);
    }
    template <class F>
    void EditHeader(F edit)
    {
        dtMeshHeader h = Header();
        edit(h);
        SetHeader(h);
    }
    // The edit also gets the header, so that it can pick a value just past one of the tile's
    // counts.
    template <class F>
    void EditPoly(int i, F edit)
    {
        dtPoly p = Get<dtPoly>(PolyAt(i));
        edit(p, Header());
        Set(PolyAt(i), p);
    }
    /// The first node of the search tree that is (or is not) a leaf.
    int TreeNode(bool leaf) const
    {
        // Detour stores a polygon index in a leaf and a negative skip distance in an inner node,
        // so the sign tells them apart.
        for (int i = 0; i < Header().bvNodeCount; ++i)
            if ((Get<dtBVNode>(TreeNodeAt(i)).i >= 0) == leaf)
                return i;
        return -1;
    }

private:
    // Rounds up to a multiple of 4: 5 becomes 8 and 8 stays 8.
    static std::size_t Align4(std::size_t n) { return (n + 3) & ~std::size_t(3); }
    // A reference, so edits land directly in the test's bytes, which must outlive this object.
    std::vector<std::uint8_t>& m_data;
};

// Overwrites the index of the first leaf or inner node. An index equal to the polygon count is one
// past the last polygon; the smallest int is a skip distance that has no positive counterpart.
void SetTreeNode(std::vector<std::uint8_t>& d, bool leaf, int value)
{
    BusiestTile tile(d);
    const int node = tile.TreeNode(leaf);
    // A failed assertion leaves only this function, not the test that called it, so the file would
    // then stay undamaged and the expected error would be missed as well.
    ASSERT_GE(node, 0);
    dtBVNode n = tile.Get<dtBVNode>(tile.TreeNodeAt(node));
    n.i = value;
    tile.Set(tile.TreeNodeAt(node), n);
}

// One kind of damage. The name becomes part of the test's name, so it must be unique and made of
// letters, digits or underscores; error is a part of the message that Load must give.
struct DamagedNavMeshCase
{
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> damage;
    const char* error;
};

class DamagedNavMeshTest : public NavMeshTest, public ::testing::WithParamInterface<DamagedNavMeshCase>
{
};

TEST_P(DamagedNavMeshTest, IsRefusedWithItsNameAndKeepsTheOldMesh)
{
    NavMesh& mesh = LoadMesh(FloorWithBlock());
    // A small block in one corner gives a few tiles of several polygons.
    NavBakeGeometry corner = FloorWithBlock(false);
    // The new map has no block in the centre, unlike the mesh already loaded, so the path search
    // at the end can tell which of the two is in use.
    AddBox(corner, {14, 1, 14}, {3, 2, 3}, true);
    std::vector<std::uint8_t> data = BakeNavMesh(corner, SmallSettings());
    GetParam().damage(data);
    // Loading the same bytes twice checks the file's name and the reason separately, and shows
    // that a refused load does not change how the next one ends.
    EXPECT_ERROR_TEXT(mesh.Load(data, "Map.navmesh"), "Map.navmesh");
    EXPECT_ERROR_TEXT(mesh.Load(data, "Map.navmesh"), GetParam().error);
    NavPath path;
    // Load must finish its checks before it replaces anything. Had the corner map taken over, this
    // path would be a straight 20 units.
    ASSERT_EQ(mesh.FindPath({0, 0, -10}, {0, 0, 10}, path), NavStatus::Success);
    EXPECT_GT(path.Length(), 20.5f) << "the old mesh, with its block, is still there";
}

INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedNavMeshTest,
    ::testing::Values(
        DamagedNavMeshCase{"Magic", [](auto& d) { d[0] = 'X'; }, "not a navigation mesh"},
        DamagedNavMeshCase{"Version", [](auto& d) { d[4] = 9; }, "version"},
        DamagedNavMeshCase{"Truncated", [](auto& d) { d.resize(d.size() - 10); }, "cut short"},
        DamagedNavMeshCase{"Trailing", [](auto& d) { d.push_back(0); }, "after the last tile"},
        DamagedNavMeshCase{"TileData", [](auto& d) { d[4 + 4 + 44 + 12] ^= 0xff; }, "damaged"},
        DamagedNavMeshCase{"Empty", [](auto& d) { d.clear(); }, "not a navigation mesh"},
        DamagedNavMeshCase{"InfiniteOrigin",
                           [](auto& d) { BusiestTile(d).Set(8, std::numeric_limits<float>::infinity()); },
                           "damaged header"},
        // Damage inside a tile, which Detour reads without checking.
        DamagedNavMeshCase{"OneBitOfTheLinkRoom", [](auto& d) { d[BusiestTile(d).Start + 32] ^= 0x02; },
                           "is damaged: its counts make"},
        DamagedNavMeshCase{"HugeLinkRoom",
                           [](auto& d)
                           { BusiestTile(d).EditHeader([](dtMeshHeader& h) { h.maxLinkCount = 1 << 24; }); },
                           "its counts make"},
        DamagedNavMeshCase{"MorePolygonsThanTheMeshAllows",
                           [](auto& d) { BusiestTile(d).Set<std::int32_t>(4 + 4 + 24, 1); }, "more than the mesh's 1"},
        DamagedNavMeshCase{"ElsewhereByItsOwnHeader",
                           [](auto& d) { BusiestTile(d).EditHeader([](dtMeshHeader& h) { h.x += 1; }); },
                           "its own header places it elsewhere"},
        DamagedNavMeshCase{"OffMeshCountsDisagree",
                           [](auto& d) { BusiestTile(d).EditHeader([](dtMeshHeader& h) { h.offMeshBase -= 1; }); },
                           "disagree"},
        DamagedNavMeshCase{"NotANumberVertex",
                           [](auto& d)
                           {
                               BusiestTile tile(d);
                               // Four bytes in is the y coordinate of the first vertex.
                               tile.Set(tile.VertsAt() + 4, std::nanf(""));
                           },
                           "a vertex is not finite"},
        DamagedNavMeshCase{"CornerOutsideTheVertices",
                           [](auto& d)
                           {
                               // Valid corner indices end at vertCount - 1, so the count itself is
                               // the smallest bad value.
                               BusiestTile(d).EditPoly(1, [](dtPoly& p, const dtMeshHeader& h)
                                                       { p.verts[2] = static_cast<unsigned short>(h.vertCount); });
                           },
                           "polygon 1 has a corner outside the tile's vertices"},
        DamagedNavMeshCase{"NeighbourOutsideTheTile",
                           [](auto& d)
                           {
                               // Detour stores a neighbour as its index plus one, with 0 for none.
                               // In a tile of 12 polygons, 12 means polygon 11 and is still valid,
                               // and 13 is the first bad value.
                               BusiestTile(d).EditPoly(0, [](dtPoly& p, const dtMeshHeader& h)
                                                       { p.neis[0] = static_cast<unsigned short>(h.polyCount + 1); });
                           },
                           "polygon 0 has a neighbour outside the tile"},
        DamagedNavMeshCase{"PortalToNoTile",
                           [](auto& d) {
                               // DT_EXT_LINK marks an edge that leads into another tile, with the
                               // side in the low bits. Sides run from 0 to 7, so 9 names none.
                               BusiestTile(d).EditPoly(0, [](dtPoly& p, const dtMeshHeader&)
                                                       { p.neis[1] = DT_EXT_LINK | 9; });
                           },
                           "polygon 0 has a neighbour outside the tile"},
        DamagedNavMeshCase{"SevenCorners",
                           [](auto& d)
                           { BusiestTile(d).EditPoly(0, [](dtPoly& p, const dtMeshHeader&) { p.vertCount = 7; }); },
                           "polygon 0 has 7 corners"},
        DamagedNavMeshCase{"OffMeshKindOnTheGround",
                           [](auto& d) {
                               // Off-mesh connections are stored after the ground polygons, from
                               // offMeshBase on, so polygon 0 cannot be one.
                               BusiestTile(d).EditPoly(0, [](dtPoly& p, const dtMeshHeader&)
                                                       { p.setType(DT_POLYTYPE_OFFMESH_CONNECTION); });
                           },
                           "polygon 0 is of the wrong kind"},
        DamagedNavMeshCase{"DetailMeshPastTheEnd",
                           [](auto& d)
                           {
                               BusiestTile tile(d);
                               auto m = tile.Get<dtPolyDetail>(tile.DetailMeshAt(0));
                               // The range now starts one past the last triangle, so even a single
                               // triangle would be outside.
                               m.triBase = static_cast<unsigned>(tile.Header().detailTriCount);
                               tile.Set(tile.DetailMeshAt(0), m);
                           },
                           "detail mesh 0 reaches outside the tile"},
        DamagedNavMeshCase{"DetailTriangleCornerOutside",
                           [](auto& d)
                           {
                               BusiestTile tile(d);
                               // The second corner of the tile's first triangle. An index of 250
                               // is beyond the polygon's own corners and its extra detail vertices
                               // together.
                               d[tile.DetailTrisAt() + 1] = 250;
                           },
                           "detail mesh 0 has a triangle with a corner outside it"},
        DamagedNavMeshCase{"DetailMeshWithoutTriangles",
                           [](auto& d)
                           {
                               BusiestTile tile(d);
                               auto m = tile.Get<dtPolyDetail>(tile.DetailMeshAt(0));
                               m.triCount = 0;
                               tile.Set(tile.DetailMeshAt(0), m);
                           },
                           "detail mesh 0 has no triangle on the polygon's edge"},
        DamagedNavMeshCase{"DetailTrianglesOffTheEdge",
                           [](auto& d)
                           {
                               BusiestTile tile(d);
                               auto m = tile.Get<dtPolyDetail>(tile.DetailMeshAt(0));
                               // Clears the flag byte of each triangle of this detail mesh, after
                               // its three corners. The triangles stay valid, but none of them
                               // claims an edge on the polygon's outline any more.
                               for (unsigned t = 0; t < m.triCount; ++t)
                                   d[tile.DetailTrisAt() + 4 * (m.triBase + t) + 3] = 0;
                           },
                           "detail mesh 0 has no triangle on the polygon's edge"},
        DamagedNavMeshCase{"TreeLeafOutside", [](auto& d) { SetTreeNode(d, true, BusiestTile(d).Header().polyCount); },
                           "search tree node"},
        DamagedNavMeshCase{"TreeEscapeBackwards",
                           [](auto& d) { SetTreeNode(d, false, std::numeric_limits<int>::min()); },
                           "search tree node"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NavBake, TooManyTilesForThirtyTwoBitReferencesIsRefused)
{
    NavBakeGeometry g;
    AddBox(g, {0, -0.5f, 0}, {3000, 1, 3000});
    NavBakeSettings s;
    s.cellSize = 0.1f;
    // 3000 / 0.1 is 30000 cells a side, and 30000 / 16 is 1875 tiles. That makes 3,515,625 tiles,
    // which takes 22 of the 32 bits in a reference; Detour wants 10 more for its salt, so none are
    // left for polygons.
    s.tileSize = 16; // 1875 x 1875 tiles
    EXPECT_ERROR_TEXT(BakeNavMesh(g, s), "1875 x 1875 tiles");
    EXPECT_ERROR_TEXT(BakeNavMesh(g, s), "raise tileSize or cellSize");
}

TEST(NavBake, BadSettingsAndEmptyGeometryAreRefused)
{
    NavBakeSettings s = SmallSettings();
    EXPECT_ERROR_TEXT(BakeNavMesh({}, s), "no static colliders");
    s.cellSize = 0;
    EXPECT_ERROR_TEXT(BakeNavMesh(FloorWithBlock(), s), "cellSize");
    // Starts again from good settings, so that the slope is the only thing wrong.
    s = SmallSettings();
    s.agentSlope = 90;
    EXPECT_ERROR_TEXT(BakeNavMesh(FloorWithBlock(), s), "agentSlope");
    NavBakeGeometry broken = FloorWithBlock();
    // Three indices add one complete triangle, so the list's length stays right and only the index
    // out of range can be refused.
    broken.triangles.push_back(99999);
    broken.triangles.push_back(0);
    broken.triangles.push_back(1);
    EXPECT_ERROR_TEXT(BakeNavMesh(broken, SmallSettings()), "triangle index 99999");
}

TEST(NavBake, TheSameInputBakesTheSameBytesWhateverTheThreads)
{
    NavBakeSettings one = SmallSettings(), many = SmallSettings();
    one.threads = 1;
    many.threads = 7;
    NavBakeStats stats;
    std::vector<std::uint8_t> a = BakeNavMesh(FloorWithBlock(), one, &stats);
    EXPECT_EQ(stats.threads, 1);
    EXPECT_EQ(stats.tilesX, 5);
    // Equal bytes mean that neither the contents nor the order of the tiles may depend on which
    // thread finishes first.
    EXPECT_EQ(a, BakeNavMesh(FloorWithBlock(), many));
}
} // namespace
} // namespace navtest
