/*
 * Looks up screens by name, pushes and pops them on UIManager's stack and converts between world,
 * screen and panel coordinates. Screens have to exist before the harness starts, because the
 * world's start-up registers them under their object names; a scene change replaces those names
 * and empties the stack. The Screens() helper keeps that order for the stack tests. The camera and
 * coordinate tests place their own objects, and their expected numbers follow from a 1920 by 1080
 * screen.
 */
#include "framework/managers/UIManager.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/math/Scalar.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRect.h"
#include "framework/managers/ScenesManager.h"
#include "tests/framework/FrameworkProbes.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace probes;
using Strings = std::vector<std::string>;

namespace
{
class UIManagerTest : public ::testing::Test
{
protected:
    /// Screens named by `names`, under one parent, registered by the world's start-up.
    std::vector<ProbeScreen*> Screens(const Strings& names)
    {
        engine::SceneObject* canvas = harness.Create("Canvas");
        std::vector<ProbeScreen*> out;
        for (const std::string& name : names)
            out.push_back(harness.Add<ProbeScreen>(name, true, canvas));
        harness.Start();
        return out;
    }
    // Names of the stacked screens from bottom to top, so the last one is the screen pushed most
    // recently.
    static Strings Stack()
    {
        Strings out;
        for (UIBase* ui : UIManager::Instance()->StackScreens())
            out.push_back(ui->GetSceneObject()->Name());
        return out;
    }
    WorldHarness harness;
};
} // namespace

TEST_F(UIManagerTest, the_first_screen_of_a_name_wins_and_the_second_is_still_driven)
{
    engine::SceneObject* canvas = harness.Create("Canvas");
    ProbeScreen* first = harness.Add<ProbeScreen>("Set", true, canvas);
    ProbeScreen* second = harness.Add<ProbeScreen>("Set", true, canvas);
    // Both objects share one name, so a label of its own is needed to tell the second one's calls
    // apart.
    second->label = "second";
    harness.Start();
    EXPECT_EQ(UIManager::Instance()->Get("Set"), first);
    Calls().clear();
    harness.Frame();
    // Losing the name affects lookups only: the world still updates this screen.
    EXPECT_EQ(CallsOf("second"), (Strings{"EntityOnUpdate"}));
}

TEST_F(UIManagerTest, typed_lookups_give_null_for_another_class_and_missing_names_raise_key_not_found)
{
    Screens({"Gift"});
    UIManager* ui = UIManager::Instance();
    EXPECT_NE(ui->Get<ProbeScreen>("Gift"), nullptr);
    // A known name with the wrong class gives null, while an unknown name throws whatever class is
    // asked for.
    EXPECT_EQ(ui->Get<OtherScreen>("Gift"), nullptr);
    EXPECT_EQ(ui->Push<OtherScreen>("Gift"), nullptr);
    EXPECT_THROW(ui->Get("Load"), engine::KeyNotFoundError);
    EXPECT_THROW(ui->Get<ProbeScreen>("Load"), engine::KeyNotFoundError);
    EXPECT_THROW(ui->Push<ProbeScreen>("Load"), engine::KeyNotFoundError);
}

TEST_F(UIManagerTest, push_lifts_a_screen_out_of_the_stack_keeps_the_others_in_order_and_draws_it_last)
{
    auto screens = Screens({"A", "B", "C", "D"});
    UIManager* ui = UIManager::Instance();
    for (const char* name : {"A", "B", "C", "D"})
        ui->Push<ProbeScreen>(name);
    // Disabled beforehand, so the check on active below proves that pushing enables the screen
    // again.
    screens[2]->EntityDisable();
    ProbeScreen* pushed = ui->Push<ProbeScreen>("C");
    EXPECT_EQ(pushed, screens[2]);
    // C moves from the third place to the top without leaving a second entry behind.
    EXPECT_EQ(Stack(), (Strings{"A", "B", "D", "C"}));
    EXPECT_TRUE(pushed->active);
    // Index 3 is the last of four siblings, and later siblings are drawn over earlier ones.
    EXPECT_EQ(pushed->GetSceneObject()->IndexInParent(), 3u);
}

TEST_F(UIManagerTest, pop_disables_the_top_screen_and_leaves_the_one_beneath_as_it_was)
{
    auto screens = Screens({"A", "B"});
    UIManager* ui = UIManager::Instance();
    ui->Push<ProbeScreen>("A");
    ui->Push<ProbeScreen>("B");
    // The lower screen is disabled by hand, so a Pop that switched it back on would be noticed.
    screens[0]->EntityDisable();
    ui->Pop();
    EXPECT_FALSE(screens[1]->active);
    EXPECT_FALSE(screens[0]->active);
    EXPECT_EQ(Stack(), (Strings{"A"}));
    ui->Pop();
    // Two pushes allow two pops; a third finds the stack empty and throws.
    EXPECT_THROW(ui->Pop(), engine::InvalidOperationError);
}

TEST_F(UIManagerTest, after_a_scene_change_names_of_the_old_scene_are_gone)
{
    Screens({"GameOver"});
    UIManager::Instance()->Push<ProbeScreen>("GameOver");
    engine::SceneManager::RegisterSceneText("Menu2", R"({"format": 1, "objects": [
        {"name": "Gift", "components": [{"type": "ProbeScreen"}]}]})");
    ScenesManager::Instance()->Load("Menu2");
    // The new scene's screens are registered during this frame, so lookups wait until after it.
    harness.Frame();
    UIManager* ui = UIManager::Instance();
    EXPECT_THROW(ui->Get("GameOver"), engine::KeyNotFoundError);
    EXPECT_NE(ui->Get("Gift"), nullptr);
    EXPECT_TRUE(Stack().empty());
}

TEST_F(UIManagerTest, get_btn_event_calls_its_callbacks_in_order_and_an_empty_list_gives_an_empty_event)
{
    Strings order;
    engine::Event<> click = UIBase::GetBtnEvent(
        {[&] { order.push_back("1"); }, [&] { order.push_back("2"); }, [&] { order.push_back("3"); }});
    click.Invoke();
    EXPECT_EQ(order, (Strings{"1", "2", "3"}));
    // An empty list still gives a usable event, one without listeners.
    EXPECT_TRUE(UIBase::GetBtnEvent({}).Empty());
}

TEST_F(UIManagerTest, the_screen_camera_is_the_tagged_one_else_the_main_camera_with_a_warning)
{
    engine::SceneObject* main = harness.Create("Camera");
    main->SetTag("MainCamera");
    auto* mainCamera = main->AddComponent<engine::Camera>();
    harness.Start();
    UIManager* ui = UIManager::Instance();
    ui->SetUICamera();
    EXPECT_EQ(ui->GetUICamera(), mainCamera);
    EXPECT_EQ(engine::Log::Recent().back().kind, engine::LogKind::Warning);
    // The text says that the tag UICamera was not found and that the main camera is used instead.
    EXPECT_EQ(engine::Log::Recent().back().text, "未找到Tag：UICamera，设置UICamera为：MainCamera");

    engine::SceneObject* tagged = harness.Create("UI Camera");
    tagged->SetTag("UICamera");
    auto* uiCamera = tagged->AddComponent<engine::Camera>();
    // The earlier warning has to go first, or the check for an empty log would fail on it.
    engine::Log::ClearRecent();
    ui->SetUICamera();
    EXPECT_EQ(ui->GetUICamera(), uiCamera);
    EXPECT_TRUE(engine::Log::Recent().empty());
    ui->Release();
    // Release, which also runs on a scene unload, leaves the chosen camera in place.
    EXPECT_EQ(ui->GetUICamera(), uiCamera);
}

TEST_F(UIManagerTest, a_world_point_in_front_of_the_camera_converts_to_its_screen_point)
{
    engine::Screen::SetSize(1920, 1080);
    engine::SceneObject* object = harness.Create("Camera");
    // The camera stands away from the origin, so a conversion that ignored its position would miss
    // every expected point.
    object->GetTransform()->SetPosition({1, 2, 3});
    auto* camera = object->AddComponent<engine::Camera>(); // 60 degrees high, looking along +z
    harness.Start();
    // Ten units ahead, the view is 2 * 10 * tan 30 degrees high and 16/9 of that wide.
    const float halfHeight = 10.0f * std::tan(engine::Scalar::DegToRad * 30.0f);
    // This gives about 5.77 for half the height and 10.26 for half the width, which land on the
    // screen's edges.
    const float halfWidth = halfHeight * 1920.0f / 1080.0f;
    struct Case
    {
        const char* where;
        engine::Vector3 offset;
        engine::Vector2 screen;
    };
    // Screen points start at the bottom left with y upwards. Half of halfWidth is a quarter of the
    // screen, so 960 + 480 = 1440.
    const Case cases[] = {
        {"straight ahead", {0, 0, 10}, {960, 540}},
        {"at the top edge", {0, halfHeight, 10}, {960, 1080}},
        {"at the left edge", {-halfWidth, 0, 10}, {0, 540}},
        {"halfway to the right edge", {halfWidth / 2, 0, 10}, {1440, 540}},
    };
    for (const Case& c : cases)
    {
        // Adds the case's name to a failure message, since the checks below are shared by all the
        // cases.
        SCOPED_TRACE(c.where);
        engine::Vector2 screen =
            UIManager::Instance()->GetWorldPointToScreenPoint(camera, engine::Vector3{1, 2, 3} + c.offset);
        EXPECT_NEAR(screen.x, c.screen.x, 0.01f);
        EXPECT_NEAR(screen.y, c.screen.y, 0.01f);
    }
}

TEST_F(UIManagerTest, screen_and_world_points_convert_into_a_panel_local_coordinates)
{
    engine::Screen::SetSize(1920, 1080);
    engine::SceneObject* canvas = harness.Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::SceneObject* panel = harness.Create("Panel", canvas);
    auto* rect = panel->AddComponent<engine::UIRect>();
    // The panel's centre lies at the screen centre plus this offset: 960 + 200 = 1160 and 540 +
    // 100 = 640.
    rect->SetAnchorOffset({200, 100});
    rect->SetSizeOffset({400, 200});
    engine::SceneObject* cameraObject = harness.Create("Camera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    harness.Start();
    UIManager* ui = UIManager::Instance();
    struct Case
    {
        engine::Vector2 screen, local;
    };
    // Local points are measured from the panel's centre: 1260 - 1160 = 100 and 590 - 640 = -50.
    // The screen centre falls on the panel's lower left corner, half of 400 by 200 away.
    for (const Case& c : {Case{{1160, 640}, {0, 0}}, Case{{1260, 590}, {100, -50}}, Case{{960, 540}, {-200, -100}}})
    {
        engine::Vector2 local = ui->GetScreenPointToUIPoint(rect, c.screen);
        EXPECT_NEAR(local.x, c.local.x, 1e-3f);
        EXPECT_NEAR(local.y, c.local.y, 1e-3f);
    }
    // A point straight ahead of the camera projects to the screen centre, so it must agree with
    // the last case above.
    engine::Vector2 ahead = ui->GetWorldPointToUIPoint(camera, rect, {0, 0, 10});
    EXPECT_NEAR(ahead.x, -200, 1e-2f);
    EXPECT_NEAR(ahead.y, -100, 1e-2f);
}
