/*
 * Checks the height field collider against rays, sweeps, overlap tests and a walking character,
 * and checks that unsound grids are refused. The fixture places a hill whose heights are known,
 * and Expected reads the grid itself, so physics results are compared with the collider's own
 * surface. The last two tests build their own harness and grids. After placing or changing a
 * collider, the tests run a frame before they query it.
 */
#include "PhysicsTestSupport.h"

#include "engine/core/Log.h"
#include "engine/core/SceneFile.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/HeightFieldCollider.h"
#include "engine/physics/Physics.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace physicstest
{
namespace
{
/// A 21 x 21 grid, 2 units apart, from (-20, _, -20): a hill of height 4 at the origin on ground at height 1.
std::vector<float> Hill()
{
    std::vector<float> h;
    // Rows run along z and columns along x, with x changing fastest: sample (r, c) is at index r *
    // 21 + c. The peak is r = c = 10, index 220, with height 1 + 4 = 5; at the corners the hill
    // has faded to almost exactly 1.
    for (int r = 0; r < 21; ++r)
        for (int c = 0; c < 21; ++c)
        {
            float x = c * 2.0f - 20, z = r * 2.0f - 20;
            h.push_back(1 + 4 * std::exp(-(x * x + z * z) / 60.0f));
        }
    return h;
}

class HeightFieldTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The grid starts at its object's position and runs towards +x and +z, so this corner
        // centres its 40 units on the origin.
        SceneObject* o = Place("Terrain", {-20, 0, -20}, 19);
        field = o->AddComponent<HeightFieldCollider>();
        field->SetGrid(21, 21, 2, Hill());
        harness.Frame();
    }
    /// The grid's own height at a world point.
    float Expected(float x, float z) const
    {
        float h = 0;
        // Adding 20 turns a world point into the grid's own coordinates. This holds while the
        // field keeps its first position and scale, so the test that moves it works out its
        // heights by hand. A point outside the grid fails the check here.
        EXPECT_TRUE(field->HeightAt(x + 20, z + 20, h));
        return h;
    }
    testsupport::EngineHarness harness;
    HeightFieldCollider* field = nullptr;
};

TEST_F(HeightFieldTest, RaysMeetTheGridWhereItsTrianglesLie)
{
    // Points on samples, on the split diagonal and inside both triangles of a square.
    const Vector3 points[] = {{0, 0, 0},        {-20, 0, -20}, {19.9f, 0, 19.9f}, {3.1f, 0, -5.3f},
                              {-7.5f, 0, 1.0f}, {1, 0, 1},     {0.5f, 0, 1.5f},   {1.5f, 0, 0.5f}};
    for (Vector3 p : points)
    {
        SCOPED_TRACE(std::to_string(p.x) + ", " + std::to_string(p.z));
        RayHit hit;
        ASSERT_TRUE(Physics::Raycast({p.x, 50, p.z}, {0, -1, 0}, hit));
        // The last points, (0.5, 1.5) and (1.5, 0.5), lie on either side of one square's diagonal.
        // Ray and HeightAt agree there only if both split the square the same way.
        EXPECT_NEAR(hit.point.y, Expected(p.x, p.z), 2e-3f);
        EXPECT_EQ(hit.collider, field);
        EXPECT_GT(hit.normal.y, 0.5f);
        // From below, a ray upward meets the ground from underneath too (the field is a surface).
        RayHit below;
        EXPECT_TRUE(Physics::Raycast({p.x, -10, p.z}, {0, 1, 0}, below));
    }
    RayHit miss;
    EXPECT_FALSE(Physics::Raycast({25, 50, 0}, {0, -1, 0}, miss)) << "beyond the grid";
    // The last argument is a mask with one bit per layer; the terrain is on layer 19.
    EXPECT_FALSE(Physics::Raycast({0, 50, 0}, {0, -1, 0}, miss, 1 << 3)) << "another layer asked for";
    EXPECT_TRUE(Physics::Raycast({0, 50, 0}, {0, -1, 0}, miss, 1 << 19));
    // A slanting ray from the side meets the hill's flank, not the grid's bounds.
    RayHit side;
    // The ray starts at height 3 over ground of about 1, already inside the grid's bounds. It
    // should travel on until the flank itself reaches 3, near x = -6.5, and not stop at once.
    ASSERT_TRUE(Physics::Raycast({-19, 3, 0.5f}, {1, 0, 0}, side));
    EXPECT_NEAR(Expected(side.point.x, side.point.z), 3, 2e-2f);
}

TEST_F(HeightFieldTest, MovedScaledAndRebuiltGridsFollow)
{
    field->GetTransform()->SetPosition({-20, 10, -20});
    harness.Frame();
    RayHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 50, 0}, {0, -1, 0}, hit));
    // The object is raised by 10 and the peak is 5 high: 15.
    EXPECT_NEAR(hit.point.y, 15, 1e-3f);
    field->GetTransform()->SetLocalScale({0.5f, 2, 0.5f});
    harness.Frame();
    // The peak is 20 units into the grid, so at half scale it moves to -20 + 10 = -10. Its height
    // is doubled before the offset is added: 10 + 2 * 5 = 20.
    ASSERT_TRUE(Physics::Raycast({-10, 50, -10}, {0, -1, 0}, hit)) << "the grid's far corner is now at (-10, -10)";
    EXPECT_NEAR(hit.point.y, 10 + 2 * (1 + 4 * std::exp(-0.0f)), 1e-2f);
    EXPECT_FALSE(Physics::Raycast({0, 50, 0}, {0, -1, 0}, hit));
    // The new grid keeps the object's scale: its 100 units become 50, from -20 to 30, so the ray
    // at 0 hits. The height is 10 + 2 * 7 = 24.
    field->SetGrid(2, 2, 100, {7, 7, 7, 7});
    harness.Frame();
    ASSERT_TRUE(Physics::Raycast({0, 50, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 10 + 14, 1e-3f);
}

TEST_F(HeightFieldTest, ControllerWalksOverTheHillOnItsSurface)
{
    SceneObject* walker = Place("Walker", {-16, 2, 0.3f});
    auto* controller = walker->AddComponent<CharacterController>();
    // Raises the shape's centre by 1, so that the object's position can be read as the feet below.
    controller->SetCenter({0, 1, 0});
    controller->SetStepOffset(0.3f);
    harness.Frame();
    float fall = 0, highest = 0;
    for (int i = 0; i < 600; ++i)
    {
        // On the ground, a steady -2 presses the walker down so that it follows the slope on the
        // far side instead of stepping off it. In the air the speed builds up by 30 a second.
        fall = controller->IsGrounded() ? -2.0f : fall - 30.0f * testsupport::EngineHarness::Step;
        controller->Move(Vector3{5, fall, 0} * testsupport::EngineHarness::Step);
        harness.Frame();
        Vector3 feet = walker->GetTransform()->Position();
        if (feet.x > 15)
            break;
        // The walker starts at y = 2 over ground of about 1.06, so its first stretch is left
        // unchecked while it drops.
        if (feet.x > -14)
        {
            EXPECT_NEAR(feet.y, Expected(feet.x, feet.z), 0.15f) << "at x " << feet.x;
        }
        highest = std::max(highest, feet.y);
    }
    EXPECT_GT(walker->GetTransform()->Position().x, 15) << "it crossed the hill";
    // The peak is 5, so passing 4.5 shows that the walker climbed the hill and did not cut through
    // it.
    EXPECT_GT(highest, 4.5f);
    // A sphere swept down onto the ground stops on it, and one resting in it overlaps it.
    RayHit hit;
    ASSERT_TRUE(Physics::SweepSphere({5, 20, 5}, 0.5f, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, Expected(hit.point.x, hit.point.z), 0.05f);
    // The mask keeps the walker out of the answer. Centred on the surface, the sphere must overlap
    // it; 1 higher, a radius of 0.3 clears even the sloping ground.
    EXPECT_TRUE(Physics::AnyInSphere({5, Expected(5, 5), 5}, 0.3f, 1 << 19));
    EXPECT_FALSE(Physics::AnyInSphere({5, Expected(5, 5) + 1, 5}, 0.3f, 1 << 19));
}

TEST_F(HeightFieldTest, ControllerPutExactlyOnTheSurfaceStaysOnIt)
{
    // Placed where a ray meets the ground (as spawn points are), on flat ground and on the slope, standing or walking.
    for (Vector3 at : {Vector3{-19, 0, -19}, Vector3{-5, 0, 2}, Vector3{3.3f, 0, -4.1f}})
        for (float speed : {0.0f, 3.0f})
        {
            SCOPED_TRACE(std::to_string(at.x) + ", " + std::to_string(at.z) + " at " + std::to_string(speed));
            // The feet start exactly at the surface height, with no gap, where a rounding error
            // could put the walker on the wrong side of the ground. Speed 0 would show it sinking
            // on the spot, and speed 3 falling through while moving.
            SceneObject* walker = Place("Walker", {at.x, Expected(at.x, at.z), at.z});
            auto* controller = walker->AddComponent<CharacterController>();
            controller->SetCenter({0, 1, 0});
            harness.Frame();
            float fall = 0;
            for (int i = 0; i < 60; ++i)
            {
                fall = controller->IsGrounded() ? -2.0f : fall - 30.0f * testsupport::EngineHarness::Step;
                controller->Move(Vector3{speed, fall, speed * 0.3f} * testsupport::EngineHarness::Step);
                harness.Frame();
            }
            Vector3 feet = walker->GetTransform()->Position();
            EXPECT_NEAR(feet.y, Expected(feet.x, feet.z), 0.1f);
            // Removes the walker so that it cannot stand in the way of the next one, which may
            // start at the same place.
            engine::Destroy(walker);
            harness.Frame();
        }
}

TEST(HeightFieldGrid, LongSweepsOverTheGroundKeepTheirDistances)
{
    // Long sweeps are tested in pieces: the distances must run on from piece to piece.
    testsupport::EngineHarness harness;
    Place("Flat", {-200, 0, -200})
        ->AddComponent<HeightFieldCollider>()
        ->SetGrid(101, 101, 4, std::vector<float>(101 * 101, 0));
    AddBox(Place("Near", {100, 2, 0}), {1, 4, 10});
    AddBox(Place("Far", {150, 2, 0}), {1, 4, 10});
    harness.Frame();
    RayHit hit;
    ASSERT_TRUE(Physics::SweepSphere({-150, 2, 0}, 0.5f, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider->GetSceneObject()->Name(), "Near");
    // The near wall's face is at 99.5, so the sphere's centre stops at 99, which is 249 from -150.
    // The far wall gives 149 + 150 = 299 in the same way.
    EXPECT_NEAR(hit.distance, 249, 1e-2f);
    std::vector<RayHit> every = Physics::SweepSphereEvery({-150, 2, 0}, 0.5f, {1, 0, 0});
    ASSERT_EQ(every.size(), 2u) << "the walls, not the ground below";
    EXPECT_NEAR(every[0].distance, 249, 1e-2f);
    EXPECT_EQ(every[1].collider->GetSceneObject()->Name(), "Far");
    EXPECT_NEAR(every[1].distance, 299, 1e-2f);
    // Slanting down onto the ground from far: 3-4-5, the sphere's lowest point meets y = 0.
    ASSERT_TRUE(Physics::SweepSphere({-150, 120.5f, 0}, 0.5f, {4, -3, 0}, hit));
    // The centre drops from 120.5 to 0.5, and 120 / (3 / 5) = 200. The direction has length 5, so
    // the distance is in world units and not in multiples of the vector. With a limit of 150 the
    // centre gets down to 30.5 and meets nothing.
    EXPECT_NEAR(hit.distance, 200, 1e-2f);
    EXPECT_NEAR(hit.point.y, 0, 1e-2f);
    EXPECT_FALSE(Physics::SweepSphere({-150, 120.5f, 0}, 0.5f, {4, -3, 0}, hit, 150));
}

TEST(HeightFieldGrid, UnsoundGridsAreRefusedOrReportedAndCollideWithNothing)
{
    testsupport::EngineHarness harness;
    auto* field = SceneObject::Create("G")->AddComponent<HeightFieldCollider>();
    struct Case
    {
        int columns, rows;
        float cellSize;
        std::vector<float> heights;
        const char* error;
    };
    // Each case breaks one rule and keeps the others: the 1 x 2 grid, for instance, has the right
    // count of 2 heights.
    const Case cases[] = {{1, 2, 1, {0, 0}, "at least 2 a side"},
                          {2, 2, 0, {0, 0, 0, 0}, "above 0"},
                          {2, 2, 1, {0, 0, 0}, "3 heights for 2 x 2"},
                          {2, 2, 1, {0, 0, NAN, 0}, "not a finite number"}};
    for (const Case& c : cases)
        EXPECT_ERROR_TEXT(field->SetGrid(c.columns, c.rows, c.cellSize, c.heights), c.error);
    // A refused call must leave the field empty, without keeping part of the grid it was given.
    EXPECT_EQ(field->Columns(), 0);
    float h;
    EXPECT_FALSE(field->HeightAt(0, 0, h));

    SceneManager::RegisterSceneText("BadGround", R"({"format": 1, "objects": [
        {"name": "Land", "components": [{"type": "HeightFieldCollider", "columns": 3, "rows": 3, "cellSize": 1,
                                         "heights": [0, 0, 0, 0]}]},
        {"name": "Good", "position": [10, 0, 10], "components": [{"type": "HeightFieldCollider", "columns": 2,
         "rows": 2, "cellSize": 4, "heights": [1, 2, 3, 4]}]}]})");
    SceneManager::LoadNow("BadGround");
    harness.Frame();
    bool reported = false;
    // The error has to name the object as well as the fault, so that a bad entry can be found in a
    // scene file.
    for (const auto& e : Log::Recent())
        reported |= e.kind == LogKind::Error && e.text.find("Land") != std::string::npos &&
                    e.text.find("4 heights for 3 x 3") != std::string::npos;
    EXPECT_TRUE(reported);
    RayHit hit;
    EXPECT_FALSE(Physics::Raycast({0.5f, 10, 0.5f}, {0, -1, 0}, hit));
    ASSERT_TRUE(Physics::Raycast({12, 10, 12}, {0, -1, 0}, hit)) << "the sound grid of the same file";
    // The heights at the ends of either diagonal average 2.5, (1 + 4) / 2 and (2 + 3) / 2, so the
    // expected value does not depend on which way the square is split.
    EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f) << "the middle of the square, on its split";
}
} // namespace
} // namespace physicstest
