/*
 * Verifies the camera's conversions between world, screen and viewport positions and rays, and the
 * choice of the main camera. The parameterised tests send a set of view-space points through a
 * turned and shifted camera, once per projection and viewport, and demand that each conversion
 * undoes its counterpart. The plain tests use cameras at the origin, where the expected pixels can
 * be worked out by hand, and then follow the main camera while cameras are disabled, deactivated
 * and destroyed.
 */
#include "engine/render/Camera.h"
#include "engine/core/Find.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;
using testsupport::EngineHarness;

namespace
{
// Returns an assertion result instead of a bool so that a failure prints both points and the
// tolerance.
testing::AssertionResult Near(Vector3 a, Vector3 b, float tolerance)
{
    if (Vector3::Distance(a, b) <= tolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not within " << tolerance
                                       << " of (" << b.x << ", " << b.y << ", " << b.z << ")";
}

float DistanceToRay(const Ray& ray, Vector3 p)
{
    Vector3 v = p - ray.origin;
    // Removes the part of the offset that runs along the ray and measures what is left, which
    // requires a direction of length 1. For a ray along z from the origin and the point (3, 4, 10)
    // this leaves (3, 4, 0), a distance of 5. The ray counts as an endless line here, so a point
    // behind its origin can also measure 0.
    return (v - ray.direction * Vector3::Dot(v, ray.direction)).Length();
}

struct CameraSetup
{
    const char* name;
    CameraProjection projection;
    Rect viewport;
};

class CameraConversionTest : public ::testing::TestWithParam<CameraSetup>
{
protected:
    Camera* MakeCamera()
    {
        // Fixes the screen size first, because pixel positions and the aspect depend on it.
        Screen::SetSize(1280, 720);
        SceneObject* o = harness.Create("Camera");
        o->GetTransform()->SetPosition({3, 4, -10});
        // A turn about all three axes makes swapped axes or signs show up, which a camera looking
        // straight along z could hide.
        o->GetTransform()->SetEulerAngles({20, 35, 5});
        Camera* camera = o->AddComponent<Camera>();
        camera->SetProjection(GetParam().projection);
        // Both the field of view and the half height are set, so the same setup serves either
        // projection.
        camera->SetFieldOfView(50);
        camera->SetHalfHeight(6);
        camera->SetViewport(GetParam().viewport);
        return camera;
    }
    EngineHarness harness;
};

// Points around the view, some well off-screen, at depths from near to far.
const std::vector<Vector3> ViewPoints = {
    {0, 0, 5}, {1, 2, 3}, {-4, 1, 20}, {10, -6, 50}, {-30, 25, 400}, {0.5f, -0.25f, 0.8f}, {7, 7, 12}};
} // namespace

TEST_P(CameraConversionTest, world_to_screen_and_back_returns_the_point)
{
    Camera* camera = MakeCamera();
    for (Vector3 local : ViewPoints)
    {
        Vector3 world = camera->GetTransform()->PointToWorld(local);
        Vector3 screen = camera->WorldToScreen(world);
        // The third screen component is the depth in front of the camera in world units, which is
        // what makes the way back possible.
        EXPECT_NEAR(screen.z, local.z, 1e-3f);
        // The allowed error grows with depth because rounding does too: 0.006 at depth 5, 0.401 at
        // depth 400.
        EXPECT_TRUE(Near(camera->ScreenToWorld(screen), world, 1e-3f * (1 + local.z)));
        EXPECT_TRUE(Near(camera->ViewportToWorld(camera->WorldToViewport(world)), world, 1e-3f * (1 + local.z)));
    }
}

TEST_P(CameraConversionTest, the_ray_through_a_points_screen_position_passes_through_the_point)
{
    Camera* camera = MakeCamera();
    for (Vector3 local : ViewPoints)
    {
        Vector3 world = camera->GetTransform()->PointToWorld(local);
        Vector3 screen = camera->WorldToScreen(world);
        Ray ray = camera->RayFromScreen({screen.x, screen.y});
        EXPECT_NEAR(ray.direction.Length(), 1.0f, 1e-5f);
        EXPECT_LT(DistanceToRay(ray, world), 1e-3f * (1 + local.z)) << "view point z " << local.z;
        // The ray leaves from the near plane, toward the point.
        EXPECT_NEAR(camera->WorldToScreen(ray.origin).z, camera->NearClip(), 1e-4f);
        // The distance check accepts points behind the origin as well, so this rules out a ray
        // that points away.
        EXPECT_GT(Vector3::Dot(world - ray.origin, ray.direction), 0.0f);
    }
}

// Viewports are x, y, width and height as fractions of the screen. On 1280 x 720 the perspective
// inset starts at pixel (320, 72) and measures 640 x 432, so a conversion that ignores the
// viewport's offset or size fails.
INSTANTIATE_TEST_SUITE_P(
    Projections, CameraConversionTest,
    ::testing::Values(CameraSetup{"perspective", CameraProjection::Perspective, {0, 0, 1, 1}},
                      CameraSetup{"orthographic", CameraProjection::Orthographic, {0, 0, 1, 1}},
                      CameraSetup{"perspectiveInset", CameraProjection::Perspective, {0.25f, 0.1f, 0.5f, 0.6f}},
                      CameraSetup{"orthographicInset", CameraProjection::Orthographic, {0.6f, 0.5f, 0.4f, 0.5f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CameraTest, screen_positions_follow_the_field_of_view_and_the_screen_size)
{
    EngineHarness harness;
    Screen::SetSize(800, 400);
    Camera* camera = harness.Create("Camera")->AddComponent<Camera>();
    camera->SetFieldOfView(90);
    EXPECT_FLOAT_EQ(camera->Aspect(), 2.0f);
    // At 90 degrees the top edge of the view at depth z is z above the axis; the side edge is twice that.
    EXPECT_TRUE(Near(camera->WorldToScreen({0, 0, 10}), {400, 200, 10}, 1e-3f));
    // The upper edge maps to 400, the full screen height, so screen y grows upward and (0, 0) is
    // the lower left corner.
    EXPECT_TRUE(Near(camera->WorldToScreen({0, 10, 10}), {400, 400, 10}, 1e-2f));
    EXPECT_TRUE(Near(camera->WorldToScreen({-20, -10, 10}), {0, 0, 10}, 1e-2f));
    EXPECT_TRUE(Near(camera->RayFromScreen({400, 200}).direction, {0, 0, 1}, 1e-6f));

    camera->SetProjection(CameraProjection::Orthographic);
    camera->SetHalfHeight(5);
    // The half height of 5 and the aspect of 2 make the view 10 wide to each side, so this point
    // is the upper right corner at whatever depth it lies.
    EXPECT_TRUE(Near(camera->WorldToScreen({10, 5, 3}), {800, 400, 3}, 1e-3f));
    // In an orthographic view even the corner ray runs straight forward.
    EXPECT_TRUE(Near(camera->RayFromScreen({0, 0}).direction, {0, 0, 1}, 1e-6f));
}

TEST(CameraTest, the_main_camera_is_the_first_enabled_one_tagged_main_camera)
{
    EngineHarness harness;
    SceneObject* other = harness.Create("Other");
    other->AddComponent<Camera>();
    // An enabled camera without the tag does not count.
    EXPECT_EQ(Camera::Main(), nullptr);

    SceneObject* first = harness.Create("First");
    first->SetTag("MainCamera");
    Camera* a = first->AddComponent<Camera>();
    SceneObject* second = harness.Create("Second");
    second->SetTag("MainCamera");
    Camera* b = second->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), a);

    a->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), b);
    // Deactivating the object must rule its camera out just as disabling the component does.
    second->SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    a->SetEnabled(true);
    EXPECT_EQ(Camera::Main(), a);
    // The first camera's pointer must not be used after this. The second one is still inactive, so
    // no candidate is left, and that must show without a frame in between.
    Destroy(first);
    EXPECT_EQ(Camera::Main(), nullptr);
}
