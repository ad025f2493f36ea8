/*
 * Casts rays from an object to a target, from a bare point and through a camera, and checks what
 * they hit. Each test places unit boxes through Box(), syncs physics by hand and then asks the
 * RayManager singleton. The harness is started in SetUp, before the test creates its objects. The
 * sight cases come from a table of settings and expected answers, while the other tests build
 * their own scene.
 */
#include "framework/managers/RayManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "tests/framework/FrameworkProbes.h"

#include <gtest/gtest.h>

namespace
{
struct SightCase
{
    const char* what;
    bool wall;         // a box between the two
    bool childInFront; // the target's collider sits on a child in front of it, none on the target
    float distance;    // cast length
    bool sees;
};

class RayManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { harness.Start(); }
    engine::SceneObject* Box(const std::string& name, engine::Vector3 at, engine::SceneObject* parent = nullptr)
    {
        engine::SceneObject* o = harness.Create(name, parent);
        o->GetTransform()->SetPosition(at);
        o->AddComponent<engine::BoxCollider>()->SetSize({1, 1, 1});
        return o;
    }
    probes::WorldHarness harness;
};

class LineOfSightTest : public RayManagerTest, public ::testing::WithParamInterface<SightCase>
{
};
} // namespace

TEST_P(LineOfSightTest, sight_needs_the_targets_own_collider_as_the_nearest_hit_within_the_distance)
{
    const SightCase& c = GetParam();
    engine::SceneObject* self = harness.Create("Soldier");
    engine::SceneObject* target = c.childInFront ? harness.Create("Target") : Box("Target", {0, 0, 10});
    // The target is placed before the plate is attached, so this move cannot carry the plate
    // along.
    target->GetTransform()->SetPosition({0, 0, 10});
    if (c.childInFront)
        Box("Plate", {0, 0, 9}, target);
    if (c.wall)
        Box("Wall", {0, 0, 5});
    // No frame runs between placing and casting, so the new positions have to reach physics here.
    engine::Physics::SyncTransforms();
    EXPECT_EQ(RayManager::Instance()->Ray(self, target, c.distance), c.sees);
}

// A unit box at z 10 has its near face at 9.5, so a cast of 20 reaches it and one of 5 stops
// short. The wall's face at 4.5 is met first and hides the target.
INSTANTIATE_TEST_SUITE_P(Cases, LineOfSightTest,
                         ::testing::Values(SightCase{"clear", false, false, 20, true},
                                           SightCase{"wall_between", true, false, 20, false},
                                           SightCase{"too_far", false, false, 5, false},
                                           SightCase{"collider_on_a_child", false, true, 20, false}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(RayManagerTest, rays_from_a_point_go_along_a_direction_without_length_limit)
{
    engine::SceneObject* far = Box("Far", {0, 0, 500});
    engine::Physics::SyncTransforms();
    engine::RayHit hit;
    ASSERT_TRUE(RayManager::Instance()->Ray({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->GetSceneObject(), far);
    // The ray ends at the near face: 500 less half the box size of 1.
    EXPECT_NEAR(hit.distance, 499.5f, 1e-2f);
    EXPECT_FALSE(RayManager::Instance()->Ray({0, 0, 0}, {0, 0, -1}));
}

TEST_F(RayManagerTest, a_screen_point_casts_through_the_camera)
{
    engine::Screen::SetSize(1920, 1080);
    engine::SceneObject* eye = harness.Create("Camera");
    eye->AddComponent<engine::Camera>();
    eye->GetTransform()->SetPosition({0, 0, -10});
    engine::SceneObject* crate = Box("Crate", {0, 0, 10});
    engine::Physics::SyncTransforms();
    engine::RayHit hit;
    ASSERT_TRUE(RayManager::Instance()->ScreenPointToRay(eye->GetComponent<engine::Camera>(), {960, 540}, hit));
    EXPECT_EQ(hit.collider->GetSceneObject(), crate);
    // The corner ray spreads away from the view axis. At the crate's depth, 20 units ahead, it is
    // about 11.5 units below the centre, so it misses a box reaching only 0.5.
    EXPECT_FALSE(RayManager::Instance()->ScreenPointToRay(eye->GetComponent<engine::Camera>(), {0, 0}, hit));
}
