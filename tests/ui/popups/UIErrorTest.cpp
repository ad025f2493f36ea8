#include "ui/popups/UIError.h"
#include "engine/core/Find.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "framework/util/FwDebug.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

namespace
{
/// The menu scene as authored, with its error panel, on a 1920 x 1080 screen.
class UIErrorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::Screen::SetSize(1920, 1080);
        LoadMenu();
    }
    void LoadMenu()
    {
        engine::SceneManager::LoadNow("Menu");
        harness.Frame(); // the panel's start
        panel = engine::FindFirst<UIError>(true);
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->Listening());
    }
    bool Showing() const { return panel->parent->OwnActive(); }
    /// A finger taps the centre of `object`'s rectangle: down in one frame, up in the next.
    void Tap(engine::SceneObject* object)
    {
        engine::Vector2 centre = object->GetComponent<engine::UIRect>()->ScreenRect().Center();
        engine::Input::BeginTouch(0, centre);
        harness.Frame();
        engine::Input::EndTouch(0);
        harness.Frame();
    }
    void PressBack() { Tap(panel->back->GetSceneObject()); }
    /// A button on the menu's canvas whose click raises an exception.
    engine::SceneObject* FailingButton()
    {
        engine::SceneObject* canvas = engine::FindByPath("Canvas");
        engine::SceneObject* object = harness.Create("Fail", canvas);
        object->MoveToIndex(0); // beneath the panel
        object->AddComponent<engine::UIRect>()->SetSizeOffset({200, 80});
        object->AddComponent<engine::Image>();
        object->AddComponent<engine::Button>()->onClick.Add(
            [] { throw engine::InvalidOperationError("the button failed"); });
        return object;
    }

    testsupport::EngineHarness harness;
    UIError* panel = nullptr;
};
} // namespace

TEST_F(UIErrorTest, the_menu_panel_is_wired_to_its_text_and_back_button_and_starts_hidden)
{
    EXPECT_NE(panel->content.Get(), nullptr);
    EXPECT_NE(panel->back.Get(), nullptr);
    EXPECT_FALSE(Showing());
}

TEST_F(UIErrorTest, warnings_messages_and_the_debug_log_change_nothing)
{
    engine::Log::Warning("careful");
    engine::Log::Message("hello");
    FwDebug::Log("trace", 1);
    EXPECT_FALSE(Showing());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(UIErrorTest, an_exception_in_a_button_callback_shows_its_trace_and_stops_time_until_back)
{
    Tap(FailingButton());
    ASSERT_TRUE(Showing());
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    const std::string& shown = panel->content->GetText();
    EXPECT_FALSE(shown.empty());
    EXPECT_EQ(shown, engine::Log::Recent().back().stackTrace) << "the trace, not the message";
    PressBack();
    EXPECT_FALSE(Showing());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(UIErrorTest, a_second_error_replaces_the_text_and_back_restores_the_scale_from_before_the_first)
{
    engine::Time::SetTimeScale(0.5f);
    engine::Log::Error("first");
    std::string firstTrace = panel->content->GetText();
    engine::Log::Exception(engine::FormatError("second"));
    EXPECT_EQ(panel->content->GetText(), engine::Log::Recent().back().stackTrace);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    panel->Back();
    EXPECT_EQ(engine::Time::TimeScale(), 0.5f);
    EXPECT_FALSE(Showing());
}

TEST_F(UIErrorTest, the_panel_stops_listening_with_its_scene_and_the_next_scene_panel_listens_afresh)
{
    std::size_t listeners = engine::Log::MessageLogged().Count();
    engine::SceneManager::CreateEmpty("Game");
    harness.Frame(); // the old panel is freed
    EXPECT_EQ(engine::Log::MessageLogged().Count(), listeners - 1);
    engine::Log::Error("nobody shows this");
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    LoadMenu();
    EXPECT_EQ(engine::Log::MessageLogged().Count(), listeners);
    engine::Log::Error("shown");
    EXPECT_TRUE(Showing());
}
