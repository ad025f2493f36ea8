#include "NavTestSupport.h"

#include "engine/core/Exception.h"

#include <gtest/gtest.h>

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
    ASSERT_GE(path.Corners().size(), 3u);
    EXPECT_NEAR(path.Corners().front().z, -10.0f, 1e-3f);
    EXPECT_NEAR(path.Corners().back().z, 10.0f, 1e-3f);
    EXPECT_GT(path.Length(), 20.5f);
    EXPECT_LT(path.Length(), 25.0f);
    for (std::size_t i = 1; i < path.Corners().size(); ++i)
        for (float t = 0; t <= 1; t += 0.05f)
            EXPECT_FALSE(InsideBlock(Vector3::Lerp(path.Corners()[i - 1], path.Corners()[i], t), 0.3f));
}

TEST_F(NavMeshTest, DestinationInsideTheBlockEndsAtTheNearestMeshPoint)
{
    NavMesh& mesh = LoadMesh(FloorWithBlock());
    NavPath path;
    NavStatus status = mesh.FindPath({0, 0, -10}, {0, 1, -2}, path);
    EXPECT_EQ(status, NavStatus::Success);
    ASSERT_TRUE(path.IsValid());
    EXPECT_NEAR(path.Corners().back().z, -3.5f, 0.3f);
    EXPECT_NEAR(path.Corners().back().x, 0.0f, 0.3f);
}

TEST_F(NavMeshTest, UnreachableIslandGivesAPartialPath)
{
    NavBakeGeometry g = FloorWithBlock(false);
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
    LoadMesh(FloorWithBlock());
    EXPECT_EQ(mesh.FindPath({0, 0, -10}, {Scalar::Infinity, 0, 0}, path), NavStatus::InvalidInput);
    EXPECT_EQ(mesh.FindPath({0, 50, -100}, {0, 0, 0}, path), NavStatus::StartOffMesh);
}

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
    std::vector<std::uint8_t> data = BakeNavMesh(FloorWithBlock(false), SmallSettings());
    GetParam().damage(data);
    EXPECT_ERROR_TEXT(mesh.Load(data, "Map.navmesh"), "Map.navmesh");
    EXPECT_ERROR_TEXT(mesh.Load(data, "Map.navmesh"), GetParam().error);
    NavPath path;
    ASSERT_EQ(mesh.FindPath({0, 0, -10}, {0, 0, 10}, path), NavStatus::Success);
    EXPECT_GT(path.Length(), 20.5f) << "the old mesh, with its block, is still there";
}

INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedNavMeshTest,
    ::testing::Values(DamagedNavMeshCase{"Magic", [](auto& d) { d[0] = 'X'; }, "not a navigation mesh"},
                      DamagedNavMeshCase{"Version", [](auto& d) { d[4] = 9; }, "version"},
                      DamagedNavMeshCase{"Truncated", [](auto& d) { d.resize(d.size() - 10); }, "cut short"},
                      DamagedNavMeshCase{"Trailing", [](auto& d) { d.push_back(0); }, "after the last tile"},
                      DamagedNavMeshCase{"TileData", [](auto& d) { d[4 + 4 + 44 + 12] ^= 0xff; }, "damaged"},
                      DamagedNavMeshCase{"Empty", [](auto& d) { d.clear(); }, "not a navigation mesh"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NavBake, TooManyTilesForThirtyTwoBitReferencesIsRefused)
{
    NavBakeGeometry g;
    AddBox(g, {0, -0.5f, 0}, {3000, 1, 3000});
    NavBakeSettings s;
    s.cellSize = 0.1f;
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
    s = SmallSettings();
    s.agentSlope = 90;
    EXPECT_ERROR_TEXT(BakeNavMesh(FloorWithBlock(), s), "agentSlope");
    NavBakeGeometry broken = FloorWithBlock();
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
    EXPECT_EQ(a, BakeNavMesh(FloorWithBlock(), many));
}
} // namespace
} // namespace navtest
