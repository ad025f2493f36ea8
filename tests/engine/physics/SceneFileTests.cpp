/*
 * Checks that physics components and project settings are read correctly from JSON text, and that
 * bad values are reported with enough detail to find them. One scene text holds the component
 * types under test; it is loaded, simulated for a second and then probed with queries. The refusal
 * tests feed in single bad values and look for parts of the message, either where the call fails
 * or in the log. The settings tests write a temporary file, load it and read the result back
 * through Physics.
 */
#include "PhysicsTestSupport.h"

#include "engine/core/Find.h"
#include "engine/core/SceneFile.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/VehicleWheel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

namespace physicstest
{
namespace
{
const char* kScene = R"({
  "format": 1,
  "objects": [
    { "name": "Ground", "layer": 19, "position": [0, -0.5, 0], "scale": [100, 1, 100],
      "components": [ { "type": "BoxCollider", "size": [1, 1, 1], "material": { "friction": 0.8, "bounciness": 0 } } ] },
    { "name": "Ramp", "position": [20, 0, 0],
      "components": [ { "type": "MeshCollider", "vertices": [[0, 0, 0], [0, 2, 4], [4, 2, 4], [4, 0, 0]],
                        "triangles": [0, 1, 2, 0, 2, 3] } ] },
    { "name": "Zone", "position": [0, 1, 10],
      "components": [ { "type": "SphereCollider", "radius": 2, "isTrigger": true } ] },
    { "name": "Crate", "position": [5, 2, 0],
      "components": [ { "type": "BoxCollider" }, { "type": "RigidBody", "mass": 20, "linearDamping": 0.1 } ] },
    { "name": "Player", "position": [0, 0, 0],
      "components": [ { "type": "CharacterController", "center": [0, 1, 0], "radius": 0.4, "height": 1.8,
                        "stepOffset": 0.25, "slopeLimit": 50 } ] },
    { "name": "Pole", "layer": 20, "position": [-5, 1, 0],
      "components": [ { "type": "CapsuleCollider", "radius": 0.3, "height": 2, "direction": 1 } ] },
    { "name": "Cart", "position": [0, 1, -10],
      "components": [ { "type": "RigidBody", "mass": 500 } ],
      "children": [
        { "name": "Body", "components": [ { "type": "BoxCollider", "size": [2, 0.5, 3] } ] },
        { "name": "W0", "position": [-1, -0.3, 1], "components": [ { "type": "VehicleWheel", "radius": 0.4,
          "suspensionDistance": 0.2, "suspensionSpring": { "spring": 20000, "damper": 2000, "targetPosition": 0.5 } } ] },
        { "name": "W1", "position": [1, -0.3, 1], "components": [ { "type": "VehicleWheel", "radius": 0.4 } ] },
        { "name": "W2", "position": [-1, -0.3, -1], "components": [ { "type": "VehicleWheel", "radius": 0.4 } ] },
        { "name": "W3", "position": [1, -0.3, -1], "components": [ { "type": "VehicleWheel", "radius": 0.4 } ] }
      ] }
  ]
})";

class PhysicsSceneFileTest : public ::testing::Test
{
protected:
    testsupport::EngineHarness harness{""};
};

TEST_F(PhysicsSceneFileTest, SceneHoldsEveryKindOfPhysicsComponent)
{
    SceneManager::RegisterSceneText("PhysicsScene", kScene);
    SceneManager::LoadNow("PhysicsScene");
    // One second is enough for the crate, which needs about 0.55 s to fall from y 2 to 0.5, and
    // for the cart to come down on its wheels.
    harness.Simulate(1);

    SceneObject* crate = FindByPath("Crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->GetComponent<RigidBody>()->Mass(), 20.0f);
    EXPECT_NEAR(crate->GetTransform()->Position().y, 0.5f, 0.03f) << "fell onto the ground";

    auto* controller = FindByPath("Player")->GetComponent<CharacterController>();
    EXPECT_EQ(controller->StepOffset(), 0.25f);
    // The controller is pressed down by 0.1 first, so that the move meets the ground before
    // IsGrounded is asked.
    controller->Move({0, -0.1f, 0});
    EXPECT_TRUE(controller->IsGrounded());

    RayHit hit;
    // The ray comes down at z 2, halfway along the ramp, where the height is 2 * 2/4 = 1. In the
    // mesh's own coordinates that is x 2, z 2, which lies on the edge shared by both triangles,
    // and triangle 0 is the one expected.
    ASSERT_TRUE(Physics::Raycast({22, 5, 2}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->GetSceneObject()->Name(), "Ramp");
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
    EXPECT_EQ(hit.triangleIndex, 0);
    ASSERT_TRUE(Physics::Raycast({-5, 1, -5}, {0, 0, 1}, hit, Scalar::Infinity, 1u << 20));
    // The pole's axis is 5 away and its radius is 0.3, so the hit is at 4.7.
    EXPECT_NEAR(hit.distance, 4.7f, 1e-3f);
    // The sphere ends 0.5 above the ground, so the trigger zone is the one collider it touches,
    // and it is counted because triggers are not ruled out here.
    EXPECT_EQ(Physics::CollidersInSphere({0, 1, 10}, 0.5f).size(), 1u);

    auto* wheel = FindByPath("Cart/W0")->GetComponent<VehicleWheel>();
    EXPECT_EQ(wheel->SuspensionSpring().spring, 20000.0f);
    // The wheel sits on a child object but has to find the body on its parent.
    EXPECT_EQ(wheel->Body(), FindByPath("Cart")->GetComponent<RigidBody>());
    EXPECT_TRUE(wheel->IsGrounded());
    // Errors are logged rather than stopping the test, so a component or field that was reported
    // while loading would show up here.
    EXPECT_EQ(testsupport::EngineHarness::LogCount(LogKind::Error), 0);
}

// component is the JSON of one component, field the name that the message must mention, and error
// a part of the limit it must state. The limits differ: a body's mass and a wheel's radius must be
// above 0, while collider sizes and damping may be 0.
struct BadComponentValue
{
    const char* component;
    const char* field;
    const char* error;
};

TEST_F(PhysicsSceneFileTest, NegativeMassesRadiiAndSizesAreRefusedWithTheirField)
{
    const std::vector<BadComponentValue> cases = {
        {R"({"type": "RigidBody", "mass": -1})", "mass", "above 0, found -1"},
        {R"({"type": "RigidBody", "mass": 0})", "mass", "above 0, found 0"},
        {R"({"type": "RigidBody", "linearDamping": -0.1})", "linearDamping", "at least 0"},
        {R"({"type": "SphereCollider", "radius": -2})", "radius", "at least 0, found -2"},
        {R"({"type": "BoxCollider", "size": [1, -1, 1]})", "size", "at least 0, found [1,-1,1]"},
        {R"({"type": "CapsuleCollider", "height": -2})", "height", "at least 0"},
        {R"({"type": "CharacterController", "radius": -0.4})", "radius", "at least 0"},
        {R"({"type": "VehicleWheel", "radius": 0})", "radius", "above 0"},
        {R"({"type": "VehicleWheel", "mass": -20})", "mass", "above 0"},
    };
    for (const BadComponentValue& c : cases)
    {
        SCOPED_TRACE(c.component);
        // Wraps the component in a scene with one object called Odd, so the message can be checked
        // for the file name and the object as well as the field.
        std::string text = std::string(R"({"objects": [{"name": "Odd", "components": [)") + c.component + "]}]}";
        EXPECT_ERROR_TEXT(SceneFile::Read("odd.json", text), "odd.json: object \"Odd\"");
        EXPECT_ERROR_TEXT(SceneFile::Read("odd.json", text), std::string("field \"") + c.field + "\": expected ");
        EXPECT_ERROR_TEXT(SceneFile::Read("odd.json", text), c.error);
    }
}

TEST_F(PhysicsSceneFileTest, MalformedMeshIsReportedAndLeftEmpty)
{
    // The mesh has three vertices, so the valid indices are 0 to 2 and 7 is out of range.
    SceneManager::RegisterSceneText("BadMesh", R"({"format": 1, "objects": [
        {"name": "Broken", "components": [{"type": "MeshCollider", "vertices": [[0,0,0],[1,0,0],[0,0,1]],
                                            "triangles": [0, 1, 7]}]}]})");
    SceneManager::LoadNow("BadMesh");
    harness.Frame();
    bool reported = false;
    // Object name and index must occur in the same error entry; finding them in two separate
    // entries does not count.
    for (const auto& e : Log::Recent())
        reported |= e.kind == LogKind::Error && e.text.find("Broken") != std::string::npos &&
                    e.text.find("index 7") != std::string::npos;
    EXPECT_TRUE(reported);
    RayHit hit;
    // The point x 0.2, z 0.2 lies within the triangle that the three vertices would form, so a
    // miss shows that nothing of the mesh was kept.
    EXPECT_FALSE(Physics::Raycast({0.2f, 1, 0.2f}, {0, -1, 0}, hit));
}

TEST_F(PhysicsSceneFileTest, SetMeshRefusesBadIndices)
{
    SceneManager::CreateEmpty("Mesh");
    auto* mesh = SceneObject::Create("M")->AddComponent<MeshCollider>();
    // Two indices don't make a triangle. The next call has three, but with a single vertex only
    // index 0 exists, so index 1 is refused.
    EXPECT_ERROR_TEXT(mesh->SetMesh({{0, 0, 0}}, {0, 0}), "not a multiple of 3");
    EXPECT_ERROR_TEXT(mesh->SetMesh({{0, 0, 0}}, {0, 0, 1}), "outside its 1 vertices");
    // The same component takes a good mesh after the two refusals and answers a ray without a
    // frame in between. In this vertex order the triangle's normal, (0, 0, 1) x (1, 0, 0), points
    // up toward the ray.
    mesh->SetMesh({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, {0, 1, 2});
    RayHit hit;
    EXPECT_TRUE(Physics::Raycast({0.2f, 1, 0.2f}, {0, -1, 0}, hit));
}

class PhysicsSettingsTest : public ::testing::Test
{
protected:
    std::string Write(const std::string& text)
    {
        std::string path = (dir.Path() / "physics.json").string();
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the caller loads it.
        std::ofstream(path) << text;
        return path;
    }
    testsupport::EngineHarness harness;
    testsupport::TempDir dir;
};

TEST_F(PhysicsSettingsTest, ReadsMaskTriggersGravityAndIgnoredPairs)
{
    Physics::LoadSettings(Write(R"({"defaultQueryMask": [0, 19], "queriesSeeTriggers": false,
                                    "gravity": [0, -20, 0], "ignoreLayerCollisions": [[3, 4]]})"));
    EXPECT_EQ(Physics::DefaultMask(), (1u << 0) | (1u << 19));
    EXPECT_FALSE(Physics::QueriesSeeTriggers());
    EXPECT_EQ(Physics::Gravity().y, -20.0f);
    // The file gives the pair as [3, 4] and the question is put the other way round, so the rule
    // must hold in both directions. Layer 3 still collides with itself.
    EXPECT_FALSE(Physics::LayersCollide(4, 3));
    EXPECT_TRUE(Physics::LayersCollide(3, 3));

    AddBox(Place("Ignored", {0, 0, 5}, 14), {1, 1, 1});
    AddBox(Place("Seen", {0, 0, 8}, 19), {1, 1, 1});
    harness.Frame();
    RayHit hit;
    // No mask is passed, so the default one applies: the nearer box at z 5 is skipped and the one
    // at z 8 is hit.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->GetSceneObject()->Name(), "Seen") << "layer 14 is outside the default mask";
}

struct BadPhysicsSettings
{
    const char* text;
    const char* error;
};

class BadPhysicsSettingsTest : public PhysicsSettingsTest, public ::testing::WithParamInterface<BadPhysicsSettings>
{
};

// A harness built this way starts with a mask that lacks layer 8, as the last test in this file
// shows. Expecting AllLayers therefore means that a failed load goes back to the built-in
// defaults, not to the values in force before it.
TEST_P(BadPhysicsSettingsTest, IsReportedWithTheFileAndKeepsTheDefaults)
{
    std::string path = Write(GetParam().text);
    Physics::LoadSettings(path);
    EXPECT_EQ(Physics::DefaultMask(), Physics::AllLayers);
    EXPECT_EQ(Physics::Gravity().y, -9.81f);
    // back() on an empty log would be undefined, so the test stops here if nothing was reported.
    // The entry checked is the newest one.
    ASSERT_FALSE(Log::Recent().empty());
    const std::string& text = Log::Recent().back().text;
    EXPECT_NE(text.find(path), std::string::npos) << text;
    EXPECT_NE(text.find(GetParam().error), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadPhysicsSettingsTest,
    ::testing::Values(BadPhysicsSettings{"{", "not valid JSON: line 1, column 2"},
                      BadPhysicsSettings{R"({"defaultQueryMask": [40]})", "0 to 31"},
                      BadPhysicsSettings{R"({"defaultQueryMask": -1})", "32-bit mask"},
                      BadPhysicsSettings{R"({"ignoreLayerCollisions": [[1]]})",
                                         "ignoreLayerCollisions[0]: expected a pair"},
                      BadPhysicsSettings{R"({"gravity": [0, 1]})", "gravity"},
                      BadPhysicsSettings{R"({"gravty": [0, 1, 0]})", "unknown setting \"gravty\""},
                      BadPhysicsSettings{R"({"gravity": [0, "down", 0]})", "gravity[1]: expected a number"},
                      BadPhysicsSettings{R"({"gravity": [0, -1e300, 0]})", "gravity[1]: the number -1e+300 is out"},
                      BadPhysicsSettings{"{\n\"gravity\": [0, 1e400, 0]}", "line 2, column 16: the number 1e400"},
                      BadPhysicsSettings{R"({"defaultQueryMask": [4294967297]})", "defaultQueryMask[0]: a layer"},
                      BadPhysicsSettings{R"({"ignoreLayerCollisions": [[1, 2], [4294967297, 1]]})",
                                         "ignoreLayerCollisions[1][0]: a layer must be a number from 0 to 31"},
                      BadPhysicsSettings{R"({"queriesSeeTriggers": "yes"})", "queriesSeeTriggers: expected true"}));

TEST(PhysicsProjectSettings, TheCommittedFileLoadsWithoutErrors)
{
    // The test loads nothing itself: building the harness has to bring in the project's settings,
    // and any complaint about them ends up in the error count below.
    testsupport::EngineHarness harness;
    // Every layer but the player's body (8), so that aim and look rays pass the player; the zombies' hit
    // colliders (14) and the ground (19) stay in.
    EXPECT_EQ(Physics::DefaultMask(), Physics::AllLayers & ~(1u << 8));
    EXPECT_EQ(testsupport::EngineHarness::LogCount(LogKind::Error), 0);
}
} // namespace
} // namespace physicstest
