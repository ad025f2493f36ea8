// The map choice and the loading screen: the start chooses the run scene "Game", the play button opens "Load", which
// fades in, loads the chosen scene in the background and lets it replace the menu; its spinner turns meanwhile.
#include "ui/menus/MenuHarness.h"

#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIGroup.h"
#include "framework/world/WorldEntity.h"
#include "ui/menus/UILoad.h"
#include "ui/menus/UIPlay.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace menutest;

namespace
{
/// A run scene of our own under the name the map choice stores: one entity that the world must wake there.
const char* const RunScene = R"({"format": 1, "objects": [
    {"name": "RunMarker", "components": [{"type": "WorldEntity"}]}]})";

class PlayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Must be registered before a test lets the loading screen run: the background load looks
        // the scene up by the name held in mapName.
        engine::SceneManager::RegisterSceneText("Game", RunScene);
        h.Seconds(1);
        h.Click("Canvas/StoreNotice/Close");
        h.Click("Canvas/PageButtons/Play");
        // Outlasts the strip's 0.3 s slide, so the buttons of the play page are in place before a
        // test clicks them.
        h.Seconds(0.5f);
    }
    static engine::Color ColourOf(const char* path) { return MenuHarness::Get<engine::Image>(path)->GetColor(); }
    static UILoad* Load() { return UIManager::Instance()->Get<UILoad>("Load"); }
    // The z angle in degrees. It wraps round, so the difference of two readings has to be taken
    // modulo 360.
    static float SpinnerAngle() { return Load()->loadIcon->GetTransform()->LocalRotation().ToEuler().z; }
    MenuHarness h;
};
} // namespace

TEST_F(PlayTest, the_start_chooses_Game_and_highlights_the_first_map)
{
    EXPECT_EQ(GameData::mapName, "Game");
    EXPECT_EQ(ColourOf("Canvas/OptionPage/Play/Maps/Map0"), UIPlay::Chosen);
    EXPECT_EQ(ColourOf("Canvas/OptionPage/Play/Maps/Map1"), UIPlay::NotChosen);
}

TEST_F(PlayTest, choosing_a_map_dims_the_one_before_and_always_stores_Game)
{
    auto* play = h.Get<UIPlay>("Canvas/OptionPage/Play");
    engine::Button* second = play->mapBtns[1].Get();
    // Called directly because a click on the second button stores nothing. "Elsewhere" differs
    // from what the first button stores, so the checks below can tell which of the two acted last.
    play->SelectMap("Elsewhere", second);
    EXPECT_EQ(ColourOf("Canvas/OptionPage/Play/Maps/Map0"), UIPlay::NotChosen);
    EXPECT_EQ(ColourOf("Canvas/OptionPage/Play/Maps/Map1"), UIPlay::Chosen);
    h.Click("Canvas/OptionPage/Play/Maps/Map1");
    EXPECT_EQ(GameData::mapName, "Elsewhere") << "only the first map button is bound";
    h.Click("Canvas/OptionPage/Play/Maps/Map0");
    EXPECT_EQ(GameData::mapName, "Game");
    EXPECT_EQ(ColourOf("Canvas/OptionPage/Play/Maps/Map0"), UIPlay::Chosen);
    EXPECT_EQ(ColourOf("Canvas/OptionPage/Play/Maps/Map1"), UIPlay::NotChosen);
}

TEST_F(PlayTest, play_fades_the_loading_screen_in_and_only_then_loads_the_run_scene_that_replaces_the_menu)
{
    h.Click("Canvas/OptionPage/Play/Play");
    UILoad* load = Load();
    ASSERT_TRUE(load->active);
    EXPECT_TRUE(h.Shown("Canvas/Load"));
    const float early = load->canvasGroup->Alpha();
    EXPECT_LT(early, 1.0f);
    // Stops 0.1 s short of the full fade; the 0.15 s further down go 0.05 s past it, which leaves
    // frames for the load and the scene change.
    h.Seconds(UILoad::FadeTime - 0.1f);
    EXPECT_GT(load->canvasGroup->Alpha(), early);
    EXPECT_EQ(ScenesManager::Instance()->PendingLoad(), nullptr) << "no load before the fade completes";
    EXPECT_EQ(h.ActiveScene(), "Menu");
    h.Seconds(0.15f);
    EXPECT_EQ(h.ActiveScene(), "Game");
    EXPECT_NE(engine::FindByPath("RunMarker"), nullptr);
    EXPECT_FALSE(h.Shown("Canvas/Load")) << "the menu's screens went with the menu";
    EXPECT_EQ(h.Errors(), 0) << h.FirstError();
}

TEST_F(PlayTest, the_load_activates_only_at_a_progress_of_one)
{
    // Starts the load without the screen's fade, so that the test can feed the progress by hand.
    // The shared pointer keeps the operation readable after the activation.
    ScenesManager::Instance()->LoadAsync("Game");
    const std::shared_ptr<engine::SceneOperation> held = ScenesManager::Instance()->PendingLoad();
    ASSERT_NE(held, nullptr);
    // The 0.999 shows that a nearly complete load is not rounded up to one.
    for (float progress : {0.0f, 0.5f, 0.999f})
    {
        Load()->LoadCallback(progress);
        EXPECT_FALSE(held->allowActivation) << progress;
    }
    h.Frame();
    EXPECT_EQ(h.ActiveScene(), "Menu");
    Load()->LoadCallback(1);
    EXPECT_TRUE(held->allowActivation);
    h.Frame();
    EXPECT_EQ(h.ActiveScene(), "Game");
}

TEST_F(PlayTest, a_scene_the_build_lacks_fails_in_the_scene_manager_and_the_spinner_keeps_turning)
{
    GameData::mapName = "NoSuchRun";
    UILoad* load = Load();
    load->EntityEnable();
    h.Seconds(UILoad::FadeTime + 0.05f);
    EXPECT_EQ(h.ActiveScene(), "Menu");
    EXPECT_EQ(h.Errors(), 1);
    EXPECT_NE(h.FirstError().find("NoSuchRun"), std::string::npos) << h.FirstError();
    ASSERT_TRUE(h.Shown("Canvas/UIError/Panel"));
    h.Click("Canvas/UIError/Panel/Back"); // the error panel held the game's time
    EXPECT_TRUE(h.Shown("Canvas/Load"));
    // The spinner turns by 45 degrees about z, once every 0.3 s of game time.
    int steps = 0;
    float last = SpinnerAngle();
    int framesSinceStep = 0;
    // 128 frames of 1/64 s are 2 s; at 20 frames a step that has room for six full steps and part
    // of a seventh.
    for (int frame = 0; frame < 128; ++frame)
    {
        h.Frame();
        ++framesSinceStep;
        const float now = SpinnerAngle();
        if (std::abs(now - last) < 0.01f)
            continue;
        // The spinner turns towards smaller angles. Adding 360 before fmod covers the wrap: from 0
        // to 315 gives 0 - 315 + 360 = 45, and from 315 to 270 gives 405, which is again 45.
        EXPECT_NEAR(std::fmod(last - now + 360.0f, 360.0f), 45.0f, 0.01f);
        // Counting began somewhere inside an interval, so the first step has no full length to
        // check.
        if (steps > 0)
        {
            // Each later gap is 20 frames, so the wait starts anew at every step; carrying the
            // surplus of 0.8 frame over would make some gaps 19.
            EXPECT_EQ(framesSinceStep, 20) << "0.3 s is 19.2 frames of 1/64 s: the step comes in the 20th";
        }
        ++steps;
        framesSinceStep = 0;
        last = now;
    }
    EXPECT_GE(steps, 6) << "two seconds of turning";
    EXPECT_EQ(h.Errors(), 1);
}
