#include "engine/camera/CameraRig.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Vignette.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

using namespace engine;
using testsupport::EngineHarness;

namespace
{
// Compares by distance, not axis by axis, and returns a result that prints both points when
// EXPECT_TRUE fails.
testing::AssertionResult Near(Vector3 a, Vector3 b, float tolerance = 1e-4f)
{
    if (Vector3::Distance(a, b) <= tolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not within " << tolerance
                                       << " of (" << b.x << ", " << b.y << ", " << b.z << ")";
}

class CameraRigTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SceneObject* main = harness.Create("Camera");
        main->SetTag("MainCamera");
        camera = main->AddComponent<Camera>();
        rig = main->AddComponent<CameraRig>();
    }
    VirtualCamera* AddVirtual(const char* name, int priority, Vector3 position, float fieldOfView)
    {
        SceneObject* o = harness.Create(name);
        o->GetTransform()->SetPosition(position);
        auto* v = o->AddComponent<VirtualCamera>();
        v->SetPriority(priority);
        v->SetFieldOfView(fieldOfView);
        return v;
    }
    EngineHarness harness;
    Camera* camera = nullptr;
    CameraRig* rig = nullptr;
};
} // namespace

TEST_F(CameraRigTest, the_main_camera_takes_the_pose_and_lens_of_the_highest_priority_virtual_camera)
{
    // The highest priority is created in the middle, so neither the first nor the last one added
    // can win by its place.
    VirtualCamera* low = AddVirtual("Low", 5, {1, 0, 0}, 40);
    VirtualCamera* high = AddVirtual("High", 20, {0, 3, 0}, 75);
    VirtualCamera* mid = AddVirtual("Mid", 10, {0, 0, 9}, 50);
    harness.Frame();
    EXPECT_EQ(rig->LiveCamera(), high);
    EXPECT_TRUE(Near(camera->GetTransform()->Position(), {0, 3, 0}));
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 75);

    high->SetEnabled(false);
    harness.Frame();
    EXPECT_EQ(rig->LiveCamera(), mid);
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 50);

    // Equal priorities: the one that became active last wins.
    low->SetPriority(10);
    // Mid became active after Low, so at equal priority 10 it would stay live; switching Low off
    // and on makes Low the latest.
    low->SetEnabled(false);
    low->SetEnabled(true);
    harness.Frame();
    EXPECT_EQ(rig->LiveCamera(), low);

    Destroy(low->GetSceneObject());
    Destroy(mid->GetSceneObject());
    harness.Frame();
    // High still exists but is disabled, so no candidate is left and the rig reports none.
    EXPECT_EQ(rig->LiveCamera(), nullptr);
    EXPECT_TRUE(Near(camera->GetTransform()->Position(), {1, 0, 0})); // stays where it was last put
}

TEST_F(CameraRigTest, the_live_camera_follows_and_looks_at_its_targets_and_rolls_the_output)
{
    SceneObject* player = harness.Create("Player");
    player->GetTransform()->SetEulerAngles({0, 90, 0}); // facing +x
    SceneObject* head = harness.Create("Head", player);
    head->GetTransform()->SetLocalPosition({0, 1.6f, 0});
    SceneObject* point = harness.Create("LookAt");
    point->GetTransform()->SetPosition({10, 1.6f, 10});

    VirtualCamera* v = AddVirtual("Follow", 10, {}, 60);
    v->SetFollow(head->GetTransform());
    v->SetFollowOffset({0, 0, -2}); // two units behind the head, in the head's axes
    harness.Frame();
    // The player's yaw of 90 turns the head's backward axis to world -x, so the offset of 2 ends
    // at (-2, 1.6, 0). With no look-at target, the view takes the head's direction.
    EXPECT_TRUE(Near(camera->GetTransform()->Position(), {-2, 1.6f, 0}));
    EXPECT_TRUE(Near(camera->GetTransform()->Forward(), {1, 0, 0}));
    // The virtual camera's own object moves too, so rays from it see what the camera sees.
    EXPECT_TRUE(Near(v->GetTransform()->Position(), {-2, 1.6f, 0}));

    player->GetTransform()->SetPosition({0, 0, 5});
    v->SetLookAt(point->GetTransform());
    harness.Frame();
    EXPECT_TRUE(Near(camera->GetTransform()->Position(), {-2, 1.6f, 5}));
    // From (-2, 1.6, 5) to the point at (10, 1.6, 10) the difference is (12, 0, 5); the target now
    // decides the direction and no longer the head.
    EXPECT_TRUE(Near(camera->GetTransform()->Forward(), Vector3{12, 0, 5}.Normalized()));

    v->SetRoll(30);
    harness.Frame();
    EXPECT_TRUE(Near(camera->GetTransform()->Forward(), Vector3{12, 0, 5}.Normalized()));
    EXPECT_NEAR(Vector3::Angle(camera->GetTransform()->Up(), Vector3::Up()), 30.0f, 1e-3f);
    EXPECT_TRUE(Near(v->GetTransform()->Up(), Vector3::Up())); // the roll is the lens's, not the object's
}

TEST_F(CameraRigTest, the_vignette_in_effect_is_the_live_virtual_cameras)
{
    Vignette* own = camera->GetSceneObject()->AddComponent<Vignette>();
    VirtualCamera* v = AddVirtual("Player", 10, {}, 60);
    harness.Frame();
    EXPECT_EQ(rig->ActiveVignette(), own);
    Vignette* profile = v->GetSceneObject()->AddComponent<Vignette>();
    // No frame runs after the vignette is added: the rig's answer changes at once, and the live
    // camera's vignette goes before the main camera's own.
    EXPECT_EQ(rig->ActiveVignette(), profile);
}

TEST(CameraSceneFileTest, virtual_cameras_and_the_rig_come_from_scene_files)
{
    EngineHarness harness("");
    SceneManager::RegisterSceneText("RigScene", R"({"format": 1, "objects": [
      {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera"}, {"type": "CameraRig"}]},
      {"name": "Player", "position": [4, 0, 0], "children": [{"name": "Eyes", "position": [0, 2, 0]}]},
      {"name": "Follow", "components": [{"type": "VirtualCamera", "follow": {"ref": "Player/Eyes"},
        "followOffset": [0, 0, -1], "fieldOfView": 70, "roll": 0, "priority": 12}]}]})");
    SceneManager::LoadNow("RigScene");
    harness.Frame();
    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 70);
    EXPECT_TRUE(Near(camera->GetTransform()->Position(), {4, 2, -1}));
    ASSERT_NE(VirtualCamera::Live(), nullptr);
    EXPECT_EQ(VirtualCamera::Live()->Priority(), 12);
}
