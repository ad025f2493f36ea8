// Canvases shown through a camera, and the conversions between world, screen and rectangle points.
#include "UiTestSupport.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectUtility.h"
#include "engine/ui/UIEvents.h"

using namespace engine;
using uitest::ExpectRect;

namespace
{
/// A camera drawing into the right half of the screen, with a canvas shown through it.
class CameraCanvas : public uitest::UiTest
{
protected:
    // The viewport {0.5, 0, 0.5, 1} is a fraction of the screen: on 1920 x 1080 it spans x 960 to
    // 1920 over the full height, so its centre is (1440, 540).
    CameraCanvas()
    {
        camera = harness.Create("UICamera")->AddComponent<Camera>();
        camera->SetViewport({0.5f, 0, 0.5f, 1});
        SceneObject* root = harness.Create("CameraCanvas");
        cameraCanvas = root->AddComponent<Canvas>();
        cameraCanvas->SetRenderMode(CanvasRenderMode::Camera);
        cameraCanvas->SetCamera(camera);
        panel = Box("Panel", root, {0, 0}, {200, 100});
    }

    Camera* camera = nullptr;
    Canvas* cameraCanvas = nullptr;
    SceneObject* panel = nullptr;
};
} // namespace

TEST_F(CameraCanvas, covers_the_camera_s_part_of_the_screen_scaled_to_it)
{
    // The viewport is 960 pixels wide, half of 1920, so the panel's 200 x 100 becomes 100 x 50
    // around (1440, 540), with its corner at (1390, 515).
    EXPECT_FLOAT_EQ(cameraCanvas->ScaleFactor(), 0.5f);
    ExpectRect(RectOf(panel)->ScreenRect(), {1390, 515, 100, 50});
    EXPECT_EQ(UIEvents::ObjectAt({1440, 540}), panel);
    EXPECT_EQ(UIEvents::ObjectAt({480, 540}), nullptr);
}

TEST_F(CameraCanvas, follows_its_camera_s_viewport_and_without_a_camera_covers_the_screen)
{
    ExpectRect(RectOf(panel)->ScreenRect(), {1390, 515, 100, 50});
    camera->SetViewport({0, 0, 0.5f, 1});
    // The centre is now at x 480, and 480 - 50 gives 430. No frame runs between the change and the
    // read.
    ExpectRect(RectOf(panel)->ScreenRect(), {430, 515, 100, 50});
    Destroy(camera->GetSceneObject());
    // With the camera gone the scale is 1 and the centre is (960, 540), so the corner is (960 -
    // 100, 540 - 50).
    ExpectRect(RectOf(panel)->ScreenRect(), {860, 490, 200, 100});
}

TEST_F(CameraCanvas, lies_below_every_overlay_canvas_whatever_its_sort_order)
{
    cameraCanvas->SetSortOrder(100);
    SceneObject* cover = Box("Cover", nullptr, {0, 0}, {1920, 1080});
    EXPECT_EQ(UIEvents::ObjectAt({1440, 540}), cover);
}

TEST_F(CameraCanvas, world_points_reach_rectangle_points_through_the_screen)
{
    // A point straight ahead of the camera lands in the middle of its viewport, the panel's pivot.
    Vector2 screen = RectUtility::WorldToScreenPoint(camera, {0, 0, 10});
    EXPECT_NEAR(screen.x, 1440, 1e-3);
    EXPECT_NEAR(screen.y, 540, 1e-3);
    Vector2 local;
    ASSERT_TRUE(RectUtility::ScreenToLocal(*RectOf(panel), screen + Vector2{25, -10}, camera, local));
    EXPECT_NEAR(local.x, 50, 1e-3); // half a reference pixel per screen pixel
    EXPECT_NEAR(local.y, -20, 1e-3);
    // On screen the panel reaches 50 pixels sideways and 25 up from its centre, so (49, 24) is
    // just inside and 51 just outside.
    EXPECT_TRUE(RectUtility::ContainsScreenPoint(*RectOf(panel), screen + Vector2{49, 24}, camera));
    EXPECT_FALSE(RectUtility::ContainsScreenPoint(*RectOf(panel), screen + Vector2{51, 0}, camera));
    // Without a camera, x and y pass through unchanged and z is dropped.
    EXPECT_EQ(RectUtility::WorldToScreenPoint(nullptr, {3, 4, 5}), (Vector2{3, 4}));
}

TEST_F(CameraCanvas, a_collapsed_rectangle_has_no_local_points)
{
    // A zero x scale squeezes all local x values onto one screen line, so no screen point maps
    // back to a single local point.
    panel->GetTransform()->SetLocalScale({0, 1, 1});
    // The odd starting value shows that a failed conversion leaves the output argument untouched.
    Vector2 local{7, 7};
    EXPECT_FALSE(RectUtility::ScreenToLocal(*RectOf(panel), {1440, 540}, camera, local));
    EXPECT_EQ(local, (Vector2{7, 7}));
    EXPECT_EQ(UIEvents::ObjectAt({1440, 540}), nullptr);
}
