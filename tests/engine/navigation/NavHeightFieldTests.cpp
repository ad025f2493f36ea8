/*
 * Bakes navigation meshes from a height grid and checks that they follow the ground, leave out
 * what lies under water and can be read from a scene file. The function Height is the single
 * source of truth: Grid samples it, Terrain wraps the samples in a collider shape, and the tests
 * compare the mesh's answers with it again. The scene file test writes the same grid as text and
 * expects the same geometry back.
 */
#include "NavTestSupport.h"

#include "engine/navigation/NavSceneFile.h"
#include "engine/physics/HeightFieldCollider.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace navtest
{
namespace
{
/// A 41 x 41 grid, 1 unit apart, from (-20, _, -20): ground at height 2 sloping gently up towards +x, a pond sunk
/// to -1 around (-10, -10) (its shore at radius 4), and a hill of height 4 at (8, 8).
float Height(float x, float z)
{
    // The pond's slope runs from radius 6 to radius 4: at 5 the factor is (6 - 5) / 2 = 0.5 and
    // the ground drops by 1.5; from 4 inwards it drops by the full 3.
    float h = 2 + 0.05f * x;
    float pond = std::hypot(x + 10, z + 10);
    if (pond < 6)
        h -= 3 * std::clamp((6 - pond) / 2, 0.0f, 1.0f);
    return h + 4 * std::exp(-((x - 8) * (x - 8) + (z - 8) * (z - 8)) / 30.0f);
}

std::vector<float> Grid()
{
    std::vector<float> h;
    // Columns run fastest, so the sample for column c and row r is at index 41 * r + c and stands
    // for x = c - 20, z = r - 20. The collider reads the same order.
    for (int r = 0; r < 41; ++r)
        for (int c = 0; c < 41; ++c)
            h.push_back(Height(c - 20.0f, r - 20.0f));
    return h;
}

NavBakeGeometry Terrain()
{
    // The shape only holds a pointer to the heights, so they must outlive it; being static, they
    // are also computed just once.
    static const std::vector<float> heights = Grid();
    ColliderShape field;
    field.kind = ColliderShapeKind::HeightField;
    field.columns = field.rows = 41;
    field.cellSize = 1;
    field.heights = &heights;
    NavBakeGeometry g;
    // The grid's own coordinates run from 0 to 40. This shift puts them at -20 to 20, where Height
    // expects them.
    g.AddShape(field, Matrix4x4::Translate({-20, 0, -20}));
    return g;
}

class NavHeightFieldTest : public ::testing::Test
{
protected:
    testsupport::EngineHarness harness;
};

TEST_F(NavHeightFieldTest, TheMeshLiesOnTheGroundOverHillAndSlope)
{
    NavBakeGeometry g = Terrain();
    // 41 samples a side enclose 40 cells, and each cell is two triangles.
    EXPECT_EQ(g.TriangleCount(), 40u * 40u * 2u);
    EXPECT_TRUE(g.solids.empty()) << "a surface, not a solid";
    NavMesh& mesh = LoadMesh(g);
    for (Vector3 p : {Vector3{0, 0, 0}, Vector3{8, 0, 8}, Vector3{15, 0, -12}, Vector3{-15, 0, 12}})
    {
        NavPoint hit;
        ASSERT_TRUE(mesh.NearestPointWithin({p.x, Height(p.x, p.z) + 0.5f, p.z}, 1, hit)) << p.x << ", " << p.z;
        EXPECT_NEAR(hit.position.y, Height(p.x, p.z), 0.3f) << p.x << ", " << p.z;
    }
    NavPath path;
    ASSERT_EQ(mesh.FindPath({-15, Height(-15, 15), 15}, {15, Height(15, -15), -15}, path), NavStatus::Success);
    EXPECT_NEAR(path.Corners().back().x, 15, 0.1f);
}

TEST_F(NavHeightFieldTest, GroundUnderTheWaterLevelIsNoPlaceToWalk)
{
    NavBakeSettings s = SmallSettings();
    NavMesh& dry = LoadMesh(Terrain(), s);
    NavPoint hit;
    ASSERT_TRUE(dry.NearestPointWithin({-10, Height(-10, -10) + 0.5f, -10}, 1, hit)) << "without water: walkable";
    s.waterLevel = 0.5f;
    NavMesh& wet = LoadMesh(Terrain(), s);
    // The reach is wider than in the dry check, yet finds nothing, since the full depth extends 4
    // units from the pond's centre.
    EXPECT_FALSE(wet.NearestPointWithin({-10, Height(-10, -10) + 0.5f, -10}, 2, hit));
    ASSERT_TRUE(wet.ClosestPoint({-10, 1, -10}, hit));
    EXPECT_GT(Height(hit.position.x, hit.position.z), 0.5f) << "the nearest point is on the shore";
    // A path past the pond goes around it.
    NavPath path;
    // The straight line between these points passes through the pond's centre, so a path that
    // ignored the water would fail the samples below.
    ASSERT_EQ(wet.FindPath({-18, Height(-18, -10), -10}, {-2, Height(-2, -10), -10}, path), NavStatus::Success);
    for (std::size_t i = 1; i < path.Corners().size(); ++i)
        for (float t = 0; t <= 1; t += 0.05f)
        {
            Vector3 p = Vector3::Lerp(path.Corners()[i - 1], path.Corners()[i], t);
            EXPECT_GT(Height(p.x, p.z), 0.5f) << p.x << ", " << p.z;
        }
}

TEST_F(NavHeightFieldTest, SceneFilesBakeTheirGridsAndNameABadOne)
{
    testsupport::TempDir dir;
    std::ostringstream heights;
    // Nine significant digits bring any float back exactly, which the exact comparison of vertices
    // below depends on.
    heights.precision(9);
    std::vector<float> grid = Grid();
    for (std::size_t i = 0; i < grid.size(); ++i)
        heights << (i ? "," : "") << grid[i];
    std::string path = (dir.Path() / "Land.json").string();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before it is read.
    std::ofstream(path) << R"({"format": 1, "settings": {"navigation": {"bake": true, "waterLevel": 0.5}},
        "objects": [{"name": "Land", "position": [-20, 0, -20], "components": [{"type": "HeightFieldCollider",
        "columns": 41, "rows": 41, "cellSize": 1, "heights": [)"
                        << heights.str() << "]}]}]}";
    NavBakeSettings settings;
    NavBakeGeometry geometry;
    ASSERT_TRUE(ReadSceneForBaking(path, dir.Path().string(), settings, geometry));
    EXPECT_EQ(settings.waterLevel, 0.5f);
    EXPECT_EQ(geometry.TriangleCount(), Terrain().TriangleCount());
    EXPECT_EQ(geometry.vertices, Terrain().vertices);

    // Each pair is the collider's fields and a part of the expected error. The first gives 3
    // heights where 3 x 2 needs 6.
    const char* bad[][2] = {
        {R"("columns": 3, "rows": 2, "cellSize": 1, "heights": [0, 0, 0])",
         "Land: HeightFieldCollider: 3 heights for 3 x 2"},
        {R"("columns": 2, "rows": 2, "heights": [0, 0, "high", 0])", "\"heights\" must be an array of numbers"},
        {R"("rows": 2, "heights": [0, 0, 0, 0])", "\"columns\" must be a whole number"}};
    for (const auto& [fields, error] : bad)
    {
        std::ofstream(path) << R"({"settings": {"navigation": {"bake": true}}, "objects": [{"name": "Land",
            "components": [{"type": "HeightFieldCollider", )"
                            << fields << "}]}]}";
        NavBakeGeometry none;
        EXPECT_ERROR_TEXT(ReadSceneForBaking(path, dir.Path().string(), settings, none), error);
    }
}
} // namespace
} // namespace navtest
