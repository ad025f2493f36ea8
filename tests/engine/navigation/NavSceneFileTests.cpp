/*
 * Takes scene JSON from disk through reading, baking and loading, and checks each stage by
 * triangle counts, bounds and points on the mesh. The fixture writes a scene and the template it
 * names into a temporary folder; ReadSceneForBaking fills settings and geometry from them,
 * BakeNavMesh turns those into bytes, and NavMesh loads the bytes. Malformed scenes go through the
 * same reader and must raise an error that names both the file and the place. Later tests reach
 * the same result by other routes: the navbake program, a scene load that picks up a baked file,
 * and geometry collected from live objects.
 */
#include "NavTestSupport.h"

#include "engine/core/App.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/navigation/NavSceneFile.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace navtest
{
namespace
{
namespace fs = std::filesystem;

/// A ground on layer 19 with a house template on layer 5 (an obstacle layer), a trigger, a rigid body, an
/// inactive wall, and a ramp mesh.
const char* kScene = R"({
  "format": 1,
  "settings": { "navigation": { "bake": true, "layers": [19], "obstacleLayers": [5], "agentRadius": 0.5,
                                "agentHeight": 2.0, "agentClimb": 0.4, "cellSize": 0.25, "tileSize": 32 } },
  "objects": [
    { "name": "Ground", "layer": 19, "position": [0, -0.5, 0], "scale": [40, 1, 40],
      "components": [ { "type": "BoxCollider", "size": [1, 1, 1] }, { "type": "Unrelated", "x": 1 } ] },
    { "template": "House/Hut", "name": "Hut 1", "position": [5, 0, 0], "rotation": [0, 90, 0] },
    { "name": "Zone", "layer": 19, "components": [ { "type": "BoxCollider", "size": [4, 4, 4], "isTrigger": true } ] },
    { "name": "Crate", "layer": 19, "position": [-5, 0.5, 0],
      "components": [ { "type": "RigidBody" } ], "children": [ { "name": "Box", "layer": 19,
      "components": [ { "type": "BoxCollider" } ] } ] },
    { "name": "Wall", "layer": 19, "active": false, "position": [0, 1, 8],
      "components": [ { "type": "BoxCollider", "size": [10, 2, 1] } ] },
    { "name": "Ramp", "layer": 19, "position": [-10, 0, -10],
      "components": [ { "type": "MeshCollider", "vertices": [[0,0,0],[0,1,4],[2,1,4],[2,0,0]], "triangles": [0,1,2,0,2,3] } ] }
  ]
})";

// The centre lifts the box by half its height, so the hut stands on y = 0 with its top at 3. The
// scene places it at x = 5 turned by 90 degrees, which swaps its sides: it covers x 3 to 7 and z
// -1 to 1.
const char* kHut = R"({ "format": 1, "objects": [ { "name": "Hut", "layer": 5, "components": [
    { "type": "BoxCollider", "size": [2, 3, 4], "center": [0, 1.5, 0] } ] } ] })";

class NavSceneFileTest : public ::testing::Test
{
protected:
    // The template name "House/Hut" in the scene resolves to House/Hut.json under the resources
    // folder, so both must keep matching names. Folders come first because opening a file for
    // writing does not create them.
    void SetUp() override
    {
        fs::create_directories(dir.Path() / "scenes");
        fs::create_directories(dir.Path() / "resources" / "House");
        Write("resources/House/Hut.json", kHut);
        Write("scenes/Field.json", kScene);
    }
    // Returns the full path so that a call can stand directly as the reader's argument. The stream
    // is a temporary that closes at the end of its statement, so the text is on disk before the
    // path is handed on. An existing file of that name is replaced.
    std::string Write(const std::string& relative, const std::string& text)
    {
        std::string path = (dir.Path() / relative).string();
        std::ofstream(path) << text;
        return path;
    }
    std::string Resources() const { return (dir.Path() / "resources").string(); }
    testsupport::TempDir dir;
};

TEST_F(NavSceneFileTest, ReadsSettingsAndOnlyTheStaticCollidersOfTheChosenLayers)
{
    NavBakeSettings settings;
    NavBakeGeometry geometry;
    ASSERT_TRUE(ReadSceneForBaking(Write("scenes/Field.json", kScene), Resources(), settings, geometry));
    EXPECT_EQ(settings.cellSize, 0.25f);
    EXPECT_EQ(settings.layers, std::vector<int>{19});
    EXPECT_EQ(settings.obstacleLayers, std::vector<int>{5});
    // Ground box (12), hut box (12), ramp (2); no trigger, body, or inactive wall.
    EXPECT_EQ(geometry.TriangleCount(), 26u);
    // The obstacle flags run parallel to the triangles, one entry each. The 12 set ones are the
    // hut's, since layer 5 is listed as an obstacle layer.
    ASSERT_EQ(geometry.obstacle.size(), 26u);
    EXPECT_EQ(std::count(geometry.obstacle.begin(), geometry.obstacle.end(), 1), 12);
    Bounds b = geometry.ComputeBounds();
    // The ground is 40 wide around x = 0, which puts its edge at -20. The hut's top at 3 is the
    // highest point; the ramp reaches 1.
    EXPECT_NEAR(b.Min().x, -20.0f, 1e-4f);
    EXPECT_NEAR(b.Max().y, 3.0f, 1e-4f) << "the hut's top";

    // The hut turned by 90 degrees about y is 2 deep along z: its nearest walkable point lies beyond z = 1 (plus
    // the agent radius), straight across from its middle.
    NavMesh mesh;
    mesh.Load(BakeNavMesh(geometry, settings));
    NavPoint hit;
    ASSERT_TRUE(mesh.ClosestPoint({5, 0, 0}, hit));
    // Both long sides of the hut are equally near, so the sign of z is open and its size is
    // compared: 1 for half the depth plus 0.5 for the agent radius. The tolerance is a little more
    // than one 0.25 cell.
    EXPECT_NEAR(std::abs(hit.position.z), 1.5f, 0.35f) << hit.position.x << " " << hit.position.z;
    EXPECT_NEAR(hit.position.x, 5.0f, 0.35f);
    EXPECT_FALSE(mesh.NearestPointWithin({5, 3, 0}, 0.5f, hit)) << "the hut's roof is an obstacle";
    // The ramp starts at (-10, 0, -10) and climbs 1 over 4 units of z. At z = -9 it has gone one
    // unit in, so its surface is at 0.25.
    ASSERT_TRUE(mesh.NearestPointWithin({-9, 0.3f, -9}, 0.5f, hit));
    EXPECT_NEAR(hit.position.y, 0.25f, 0.12f) << "on the ramp";
}

TEST_F(NavSceneFileTest, IncludeInactiveAndEveryLayer)
{
    std::string text = kScene;
    // The 16 characters are the whole "layers" entry with its trailing comma and space, so the
    // JSON stays valid. With no layer list, colliders are no longer picked by layer 19.
    text.replace(text.find(R"("layers": [19], )"), 16, R"("includeInactive": true, )");
    NavBakeSettings settings;
    NavBakeGeometry geometry;
    ASSERT_TRUE(ReadSceneForBaking(Write("scenes/All.json", text), Resources(), settings, geometry));
    // The 26 triangles of the unedited scene plus 12 for the wall. The trigger and the crate with
    // a body stay out; either would add another 12.
    EXPECT_EQ(geometry.TriangleCount(), 38u) << "the inactive wall counts now";
}

TEST_F(NavSceneFileTest, SceneWithoutBakeIsSkipped)
{
    NavBakeSettings settings;
    NavBakeGeometry geometry;
    // A scene with no navigation settings and one with "bake" set to false both give a plain
    // false, not an error, so a caller can tell "nothing to bake" from a broken file.
    EXPECT_FALSE(
        ReadSceneForBaking(Write("scenes/A.json", R"({"format": 1, "objects": []})"), Resources(), settings, geometry));
    EXPECT_FALSE(ReadSceneForBaking(
        Write("scenes/B.json", R"({"format": 1, "settings": {"navigation": {"bake": false}}, "objects": []})"),
        Resources(), settings, geometry));
}

// One malformed scene and a fragment its error must contain. The name becomes part of the test's
// name, so it must be unique and hold just letters, digits and underscores.
struct BadNavScene
{
    const char* name;
    const char* text;
    const char* error;
};

class BadNavSceneTest : public NavSceneFileTest, public ::testing::WithParamInterface<BadNavScene>
{
};

TEST_P(BadNavSceneTest, NamesTheFileAndThePlace)
{
    std::string path = Write("scenes/Bad.json", GetParam().text);
    NavBakeSettings settings;
    NavBakeGeometry geometry;
    // The scene is read once per check because the file name and the place are matched as separate
    // fragments of the message.
    EXPECT_ERROR_TEXT(ReadSceneForBaking(path, Resources(), settings, geometry), "Bad.json");
    EXPECT_ERROR_TEXT(ReadSceneForBaking(path, Resources(), settings, geometry), GetParam().error);
}

// Expands to a string literal that the preprocessor places between its neighbours, where the
// compiler joins them into one text. It ends in a comma and a space, so another key must follow
// it. The cases about objects need it because a scene that doesn't ask for a bake is skipped.
#define NAV_BAKE R"("settings": {"navigation": {"bake": true}}, )"
// Columns count from 1. The "Syntax" text is 13 characters long, so its error sits at column 14,
// just past the end. In "HugeNumber" the 1e400 begins at column 44; it exceeds what a double can
// hold, and it is refused although that scene has no bake settings.
INSTANTIATE_TEST_SUITE_P(
    Files, BadNavSceneTest,
    ::testing::Values(
        BadNavScene{"Syntax", "{\"format\": 1,", "line 1, column 14: syntax error"},
        BadNavScene{"HugeNumber", R"({"objects": [{"name": "A", "position": [0, 1e400, 0]}]})",
                    "line 1, column 44: the number 1e400 is out of range"},
        BadNavScene{"Layer", R"({"settings": {"navigation": {"bake": true, "layers": [40]}}, "objects": []})",
                    "from 0 to 31, got 40"},
        BadNavScene{"CellSize", R"({"settings": {"navigation": {"bake": true, "cellSize": "big"}}, "objects": []})",
                    "\"cellSize\" must be a number"},
        BadNavScene{"Size", R"({)" NAV_BAKE R"("objects": [{"name": "Ground", "children": [{"name": "Rock",
                 "components": [{"type": "BoxCollider", "size": [1, 2]}]}]}]})",
                    "Ground/Rock: BoxCollider: \"size\" must be an array of 3 numbers"},
        BadNavScene{"Template", R"({)" NAV_BAKE R"("objects": [{"template": "House/None"}]})",
                    "template \"House/None\" not found"},
        BadNavScene{"MeshIndex", R"({)" NAV_BAKE R"("objects": [{"name": "M", "components": [{"type": "MeshCollider",
                 "vertices": [[0,0,0]], "triangles": [0, 0, 5]}]}]})",
                    "M: MeshCollider: triangle index 5 is outside its 1 vertices"},
        BadNavScene{"Children", R"({)" NAV_BAKE R"("objects": [{"name": "P", "children": 3}]})",
                    "P: \"children\" must be an array"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavSceneFileTest, TemplateCycleIsRefused)
{
    // The template contains itself, so expanding it without a limit would never end. The reader
    // has to give up with an error instead.
    Write("resources/House/Loop.json", R"({"objects": [{"template": "House/Loop"}]})");
    std::string path = Write("scenes/Loop.json", R"({)" NAV_BAKE R"("objects": [{"template": "House/Loop"}]})");
    NavBakeSettings settings;
    NavBakeGeometry geometry;
    EXPECT_ERROR_TEXT(ReadSceneForBaking(path, Resources(), settings, geometry), "a cycle?");
}

/// The baker the build runs: it writes a mesh that loads.
TEST_F(NavSceneFileTest, TheBakerToolWritesALoadableMesh)
{
    fs::path tool = testsupport::BuildDir() / "tools" / "navbake" / "navbake";
    if (!fs::exists(tool))
    {
        // A missing tool is a failure under CI but just a skip elsewhere. Both macros return from
        // the test, so nothing below runs without the tool.
        if (testsupport::UnderCi())
            FAIL() << "navbake is not built at " << tool;
        GTEST_SKIP() << "navbake is not built at " << tool;
    }
    // SetUp does not make the "baked" folder, so the tool has to create it for this run to
    // succeed.
    fs::path out = dir.Path() / "baked" / "Field.navmesh";
    std::string command = tool.string() + " " + (dir.Path() / "scenes" / "Field.json").string() + " " + out.string() +
                          " --resources " + Resources() + " > " + (dir.Path() / "log").string();
    ASSERT_EQ(std::system(command.c_str()), 0);
    NavMesh mesh;
    mesh.LoadFile(out.string());
    // A tile is 32 cells of 0.25, or 8 units, so the 40-unit ground spans about 5 by 5 tiles. The
    // bound of 10 leaves room for changes in how tiles are cut.
    EXPECT_GT(mesh.TileCount(), 10);

    // Here the output is a bare file name with no folder part. The cd happens in the child shell,
    // so the test's own working directory stays as it was.
    std::string here = "cd " + dir.Path().string() + " && " + tool.string() + " scenes/Field.json Here.navmesh" +
                       " --resources " + Resources() + " > log 2>&1";
    EXPECT_EQ(std::system(here.c_str()), 0) << "an output in the current folder";
    EXPECT_TRUE(fs::is_regular_file(dir.Path() / "Here.navmesh"));

    // A lone brace is not valid JSON. The tool must exit with a non-zero code, name the file on
    // its error stream and leave no output behind.
    std::string bad = tool.string() + " " + Write("scenes/Bad.json", "{") + " " + (dir.Path() / "x").string() + " 2> " +
                      (dir.Path() / "err").string();
    EXPECT_NE(std::system(bad.c_str()), 0);
    std::ifstream err(dir.Path() / "err");
    // The extra parentheses around the first argument keep this line from being parsed as a
    // function declaration.
    std::string text((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Bad.json"), std::string::npos) << text;
    EXPECT_FALSE(fs::exists(dir.Path() / "x"));
}

/// A scene whose settings ask for a mesh finds it in the baked folder when it loads.
TEST_F(NavSceneFileTest, MeshLoadsWithItsSceneFromTheBakedFolder)
{
    NavBakeSettings settings;
    NavBakeGeometry geometry;
    ASSERT_TRUE(ReadSceneForBaking((dir.Path() / "scenes" / "Field.json").string(), Resources(), settings, geometry));
    fs::create_directories(dir.Path() / "baked");
    std::vector<std::uint8_t> data = BakeNavMesh(geometry, settings);
    // The file carries the name under which the scene is registered below, since the mesh is
    // looked up by scene name. It must exist before the scene loads, and binary mode keeps the
    // bytes unaltered on every platform.
    std::ofstream(dir.Path() / "baked" / "NavField.navmesh", std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));

    testsupport::TempDir persistent;
    EngineConfig config;
    config.persistentPath = persistent.String();
    config.bakedPath = (dir.Path() / "baked").string();
    // The engine is booted by hand because this test needs its own baked folder in the
    // configuration.
    Engine::Boot(config);
    // The second scene logs an expected error, so console output is off until the end of the test.
    Log::SetConsole(false);
    // The scene has an agent but no collider, so standing on a mesh at (-15, 0, -15) can come just
    // from the baked file.
    SceneManager::RegisterSceneText("NavField", R"({"format": 1, "settings": {"navigation": {"bake": true}},
        "objects": [{"name": "Walker", "position": [-15, 0, -15], "components": [{"type": "NavAgent", "speed": 6}]}]})");
    SceneManager::RegisterSceneText("NoMeshBaked", R"({"format": 1, "settings": {"navigation": {"bake": true}},
        "objects": []})");
    SceneManager::LoadNow("NavField");
    auto* agent = FindFirst<NavAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_TRUE(agent->IsOnMesh());
    EXPECT_EQ(agent->Speed(), 6.0f);
    EXPECT_TRUE(agent->SetDestination({15, 0, 15}));

    // A missing mesh does not stop the scene from loading: the scene becomes active without a
    // NavMesh, and the log gets an error that names the file looked for.
    SceneManager::LoadNow("NoMeshBaked");
    EXPECT_EQ(NavMesh::Of(*SceneManager::ActiveScene()), nullptr);
    bool reported = false;
    for (const auto& e : Log::Recent())
        reported |= e.kind == LogKind::Error && e.text.find("NoMeshBaked.navmesh") != std::string::npos;
    EXPECT_TRUE(reported);
    Engine::Shutdown();
    Log::SetConsole(true);
}

// Collects geometry from objects in the running scene, with no file involved. The crate has a
// collider and a rigid body, so it is left out and 24 triangles remain, 12 each for ground and
// wall.
TEST(NavLiveScene, BakesTheStaticCollidersOfALoadedScene)
{
    testsupport::EngineHarness harness;
    SceneObject* ground = SceneObject::Create("Ground");
    ground->GetTransform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({30, 1, 30});
    SceneObject* wall = SceneObject::Create("Wall");
    wall->SetLayer(5);
    wall->GetTransform()->SetPosition({0, 1, 0});
    wall->AddComponent<BoxCollider>()->SetSize({20, 2, 1});
    SceneObject* crate = SceneObject::Create("Crate");
    crate->AddComponent<BoxCollider>();
    crate->AddComponent<RigidBody>();
    NavBakeSettings settings = SmallSettings();
    settings.obstacleLayers = {5};
    NavBakeGeometry g = CollectSceneGeometry(*SceneManager::ActiveScene(), settings);
    EXPECT_EQ(g.TriangleCount(), 24u);
    // The mesh becomes part of the active scene here, ahead of the agent that plans its path on
    // it.
    LoadMesh(g, settings);
    NavAgent* agent = MakeAgent("Walker", {0, 0, -5});
    ASSERT_TRUE(agent->SetDestination({0, 0, 5}));
    // The straight line is 10 long, but the wall covers x -10 to 10. Even touching its end, each
    // leg is about 11, so a path over 20 shows that the agent goes around.
    EXPECT_GT(agent->RemainingDistance(), 20.0f) << "around the wall's end";
}
} // namespace
} // namespace navtest
