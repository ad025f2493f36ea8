/*
 * Loads one scene from text and follows its camera, light, particles, trail and full-screen pass,
 * first as the file sets them and then as frames go by. The fixture registers the material and the
 * scene and loads the scene before each of its tests, which find the components in it and move
 * time on through the harness. Time steps such as 0.125 and 0.25 are exact in binary, so limits
 * are met without rounding. The material test at the end needs no scene and checks the errors of a
 * malformed material.
 */
#include "engine/core/Assets.h"
#include "engine/core/Find.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/FullScreenPass.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderEnvironment.h"
#include "engine/render/Trail.h"
#include "engine/render/Vignette.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

using namespace engine;
using testsupport::EngineHarness;

namespace
{
// The camera's pass and the trail name the same material asset, which lets a test tell the shared
// material from a component's own copy.
const char* SceneText = R"({
  "format": 1,
  "settings": {"renderEnvironment": {"ambientColor": [0.5, 0.4, 0.3, 1], "fog": true, "fogDensity": 0.02}},
  "objects": [
    {"name": "Camera", "tag": "MainCamera", "components": [
      {"type": "Camera", "projection": "Orthographic", "fieldOfView": 40, "halfHeight": 8, "near": 0.1, "far": 500,
       "viewport": [0, 0, 0.5, 1], "depth": 2},
      {"type": "FullScreenPass", "material": {"asset": "Effects/distortion"}},
      {"type": "Vignette", "intensity": 0.3, "color": [1, 0, 0, 1], "opacity": 0.5}]},
    {"name": "Sun", "components": [{"type": "Light", "kind": "Spot", "intensity": 2, "shadows": "Smooth", "spotAngle": 45}]},
    {"name": "Smoke", "components": [{"type": "ParticleSystem", "duration": 0.5, "loop": false}]},
    {"name": "Tracer", "components": [{"type": "Trail", "time": 0.25, "minPointSpacing": 0.5,
       "material": {"asset": "Effects/distortion"}}]}
  ]})";

// The tint has three numbers and reads back with an alpha of 1.
const char* MaterialText = R"({"shader": "Distortion", "floats": {"_Degree": 0.5},
  "colors": {"_Tint": [1, 0.5, 0.25]}, "textures": {"_Noise": "Textures/noise"}})";

class SceneComponentsTest : public ::testing::Test
{
protected:
    // The material and the scene text are registered before the load, because loading resolves
    // both by name. The harness is a member, so the engine is up before this runs.
    void SetUp() override
    {
        Assets::RegisterText("Effects/distortion.material", MaterialText);
        SceneManager::RegisterSceneText("RenderScene", SceneText);
        SceneManager::LoadNow("RenderScene");
    }
    EngineHarness harness{""};
};
} // namespace

TEST_F(SceneComponentsTest, scene_files_set_every_render_component)
{
    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->IsOrthographic());
    EXPECT_FLOAT_EQ(camera->HalfHeight(), 8);
    EXPECT_FLOAT_EQ(camera->FarClip(), 500);
    // The viewport takes half the width of the screen, so the aspect is 960 / 1080, about 0.89,
    // and not that of the whole screen.
    EXPECT_FLOAT_EQ(camera->Aspect(), 960.0f / 1080.0f);
    EXPECT_FLOAT_EQ(camera->Depth(), 2);

    auto* vignette = camera->GetComponent<Vignette>();
    ASSERT_NE(vignette, nullptr);
    EXPECT_FLOAT_EQ(vignette->Intensity(), 0.3f);
    EXPECT_EQ(vignette->GetColor(), Color::Red());

    auto* light = FindFirst<Light>();
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->Kind(), LightKind::Spot);
    EXPECT_EQ(light->Shadows(), ShadowMode::Smooth);
    EXPECT_FLOAT_EQ(light->SpotAngle(), 45);

    EXPECT_EQ(RenderEnvironment::AmbientColor(), (Color{0.5f, 0.4f, 0.3f, 1}));
    EXPECT_TRUE(RenderEnvironment::FogEnabled());
    EXPECT_FLOAT_EQ(RenderEnvironment::FogDensity(), 0.02f);

    auto* pass = camera->GetComponent<FullScreenPass>();
    ASSERT_NE(pass, nullptr);
    // Stops the test here if the asset was not resolved, since the lines below go through the
    // pointer.
    ASSERT_NE(pass->BaseMaterial(), nullptr);
    EXPECT_EQ(pass->BaseMaterial()->Shader(), "Distortion");
    EXPECT_EQ(pass->BaseMaterial()->GetColor("_Tint"), (Color{1, 0.5f, 0.25f, 1}));
    EXPECT_EQ(pass->BaseMaterial()->GetTexture("_Noise"), "Textures/noise");
}

TEST_F(SceneComponentsTest, own_materials_are_copies_and_passes_run_after_each_rendered_frame)
{
    Camera* camera = Camera::Main();
    auto* pass = camera->GetComponent<FullScreenPass>();
    auto* trail = FindFirst<Trail>();
    // Both components hold the very same material object, the one loaded from the asset.
    ASSERT_EQ(pass->BaseMaterial(), trail->BaseMaterial());
    // The change goes to the pass's own copy: the pass reads 2 from it, while the trail and the
    // shared base still read 0.5. Writing to the base would alter every user of the asset.
    pass->GetMaterial()->SetFloat("_Degree", 2);
    EXPECT_FLOAT_EQ(pass->GetMaterial()->GetFloat("_Degree"), 2);
    EXPECT_FLOAT_EQ(trail->GetMaterial()->GetFloat("_Degree"), 0.5f);
    EXPECT_FLOAT_EQ(pass->BaseMaterial()->GetFloat("_Degree"), 0.5f);

    harness.Frames(3);
    EXPECT_EQ(camera->RenderedFrames(), 3u);
    EXPECT_EQ(pass->AppliedFrames(), 3u);
    // The camera goes on to a fourth frame, but the disabled pass stays at three, so its count
    // follows its own state and not just the camera's.
    pass->SetEnabled(false);
    harness.Frame();
    EXPECT_EQ(camera->RenderedFrames(), 4u);
    EXPECT_EQ(pass->AppliedFrames(), 3u);
}

TEST_F(SceneComponentsTest, particles_play_for_their_duration_in_game_time)
{
    auto* smoke = FindFirst<ParticleSystem>();
    ASSERT_TRUE(smoke->IsPlaying()); // plays when enabled
    harness.Simulate(0.25f);
    EXPECT_TRUE(smoke->IsPlaying());
    // At time scale 0 a whole second passes without moving the system, which stays at 0.25 of its
    // 0.5 seconds.
    Time::SetTimeScale(0);
    harness.Simulate(1.0f);
    EXPECT_TRUE(smoke->IsPlaying());
    EXPECT_FLOAT_EQ(smoke->Time(), 0.25f);
    Time::SetTimeScale(1);
    // 0.25 + 0.25 reaches the duration, and with loop off the system stops after one cycle.
    harness.Simulate(0.25f);
    EXPECT_FALSE(smoke->IsPlaying());
    EXPECT_EQ(smoke->CompletedCycles(), 1u);

    smoke->SetLoop(true);
    smoke->Play();
    // 1.25 s over a duration of 0.5 s is two full cycles with 0.25 s left over. The count is 2 and
    // not 3 because Play starts it afresh, without the cycle finished above.
    harness.Simulate(1.25f);
    EXPECT_TRUE(smoke->IsPlaying());
    EXPECT_EQ(smoke->CompletedCycles(), 2u);
    EXPECT_FLOAT_EQ(smoke->Time(), 0.25f);
    // With these arguments the particles already out go too, at once and without another frame.
    smoke->Stop(true, true);
    EXPECT_FALSE(smoke->IsPlaying());
    EXPECT_FALSE(smoke->HasParticles());
}

TEST_F(SceneComponentsTest, trails_keep_the_recent_path_and_clear_on_demand)
{
    auto* trail = FindFirst<Trail>();
    Transform* t = trail->GetTransform();
    // Each step of 1 is above the spacing of 0.5, so the four frames lay points at x = 0, 1, 2 and
    // 3.
    for (int i = 0; i < 4; ++i)
    {
        t->SetPosition({static_cast<float>(i), 0, 0});
        harness.Frame(0.125f);
    }
    t->SetPosition({3.25f, 0, 0}); // closer than minPointSpacing to the last point
    harness.Frame(0.125f);
    // Points live 0.25 s: those of the last three frames remain, the short move added none.
    ASSERT_EQ(trail->PointCount(), 2u);
    // Points run from oldest to newest. The one before it, from x = 2, is two frames or exactly
    // 0.25 s old and still counts.
    EXPECT_EQ(trail->Point(1), (Vector3{3, 0, 0}));
    trail->Clear();
    // Without this the jump to x = 10, far beyond the spacing, would lay a new point and the trail
    // would not stay empty.
    trail->SetEmitting(false);
    t->SetPosition({10, 0, 0});
    harness.Frame(0.125f);
    EXPECT_EQ(trail->PointCount(), 0u);
}

TEST(MaterialTest, a_malformed_material_names_the_file_and_the_property)
{
    struct Case
    {
        const char* text;
        const char* error;
    };
    // Faults in the JSON itself are placed by line and column, faults in a value by group and
    // property. Column 19 is where 1e400 begins; column 12 is one past the end of the cut-off
    // text. A colour of two numbers is refused, though three are enough.
    const Case cases[] = {
        {"[1]", "m.material: file: expected an object"},
        {"{\"floats\": {\"_A\": 1e400}}", "m.material: file: not valid JSON: line 1, column 19: the number 1e400"},
        {"{\"floats\": ", "m.material: file: not valid JSON: line 1, column 12: syntax error"},
        {R"({"floats": {"_A": "x"}})", "m.material: floats._A: expected a number"},
        {R"({"colors": {"_C": [1, 2]}})", "m.material: colors._C: expected a colour"},
        {R"({"textures": {"_T": 3}})", "m.material: textures._T: expected a resource path"},
        {R"({"shader": 1})", "m.material: shader: expected a string"},
    };
    for (const Case& c : cases)
        EXPECT_ERROR_TEXT(Material::FromJson(c.text, "m.material"), c.error);
}
