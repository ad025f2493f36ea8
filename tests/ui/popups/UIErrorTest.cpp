/*
 * Loads the menu scene and checks how its error panel reacts to what the engine logs: an error or
 * exception shows its stack trace and sets the time scale to 0, and the back button hides the
 * panel and restores the scale. The errors come from direct log calls, from a button callback,
 * from the start-up and from an object woken during a scene change. The panel belongs to its
 * scene, so after a load the tests look it up again before using it. A tap takes two frames, one
 * for the finger down and one for the lift.
 */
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
#include "framework/managers/ScenesManager.h"
#include "framework/util/FwDebug.h"
#include "framework/world/WorldInitialize.h"
#include "support/EngineHarness.h"
#include "tests/framework/FrameworkProbes.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
// The start-up works from the registered type, so a test has no FailingStartUp object to set; this
// switch tells it to throw. SetUp and TearDown both clear it so that no other test's start-up
// fails.
bool g_failStartUp = false;
class FailingStartUp : public WorldInitialize
{
    ENGINE_TYPE(FailingStartUp, WorldInitialize)
public:
    void Initialize() override
    {
        if (g_failStartUp)
            throw engine::FormatError("the tables are damaged");
    }
};

// Kept out of line to have a stack frame of its own, as the test that logs it needs a trace
// different from the first error's.
[[gnu::noinline]] engine::FormatError LaterError()
{
    return engine::FormatError("second");
}

/// The menu scene as authored, with its error panel, on a 1920 x 1080 screen.
class UIErrorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::TypeRegistry::Register<FailingStartUp>();
        probes::RegisterProbes();
        g_failStartUp = false;
        engine::Screen::SetSize(1920, 1080);
        LoadMenu();
    }
    void TearDown() override { g_failStartUp = false; }
    void LoadMenu()
    {
        engine::SceneManager::LoadNow("Menu");
        harness.Frame(); // the panel's start
        panel = engine::FindFirst<UIError>(true);
        ASSERT_NE(panel, nullptr);
        // A failed ASSERT leaves just this function. Called from SetUp it also keeps the test body
        // from running; a test that calls LoadMenu itself goes on after it.
        ASSERT_TRUE(panel->Listening());
    }
    // The object switched on and off is the panel's `parent`; the UIError has to go on listening
    // while that is hidden.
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
    engine::SceneObject* FailingButton(std::function<void()> fail = []
                                       { throw engine::InvalidOperationError("the button failed"); })
    {
        engine::SceneObject* canvas = engine::FindByPath("Canvas");
        engine::SceneObject* object = harness.Create("Fail", canvas);
        object->MoveToIndex(0); // beneath the panel
        object->AddComponent<engine::UIRect>()->SetSizeOffset({200, 80});
        object->AddComponent<engine::Image>();
        object->AddComponent<engine::Button>()->onClick.Add(std::move(fail));
        return object;
    }

    testsupport::EngineHarness harness;
    // Owned by the scene: a load replaces the panel, and this pointer must then be found anew.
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
    // A scale of 0.5 tells a restored value from a plain reset to 1. The second error arrives with
    // the scale already at 0, and that 0 must not become the one Back() restores.
    engine::Time::SetTimeScale(0.5f);
    engine::Log::Error("first");
    // A copy, since the next error overwrites the panel's text.
    std::string firstTrace = panel->content->GetText();
    EXPECT_EQ(firstTrace, engine::Log::Recent().back().stackTrace);
    engine::Log::Exception(LaterError());
    EXPECT_NE(panel->content->GetText(), firstTrace);
    EXPECT_EQ(panel->content->GetText(), engine::Log::Recent().back().stackTrace);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    panel->Back();
    EXPECT_EQ(engine::Time::TimeScale(), 0.5f);
    EXPECT_FALSE(Showing());
}

TEST_F(UIErrorTest, the_panel_stops_listening_with_its_scene_and_the_next_scene_panel_listens_afresh)
{
    // Other listeners may be attached as well, so the counts are compared with each other instead
    // of with fixed numbers.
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

TEST_F(UIErrorTest, a_standard_library_exception_shows_its_class_and_message_above_where_it_was_caught)
{
    Tap(FailingButton(
        []
        {
            std::vector<int> none;
            static_cast<void>(none.at(3));
        }));
    ASSERT_TRUE(Showing());
    const std::string& shown = panel->content->GetText();
    // rfind with position 0 can match only at the very start of the text. The wording after the
    // class name is that of libstdc++.
    EXPECT_EQ(shown.rfind("std::out_of_range: vector::_M_range_check", 0), 0u) << shown;
    EXPECT_NE(shown.find("engine::Engine::Frame"), std::string::npos) << shown;
}

TEST_F(UIErrorTest, a_failing_start_up_plays_on_and_is_shown_by_the_first_scenes_panel)
{
    g_failStartUp = true;
    engine::SceneManager::LoadNow("Menu"); // as the host does: the start-up follows the load with no frame between
    panel = engine::FindFirst<UIError>(true);
    ASSERT_NE(panel, nullptr);
    // The start-up must deal with the exception itself, and the panel must show it although it has
    // not had a frame since its load.
    EXPECT_NO_THROW(World::RuntimeInitializeInitialize());
    EXPECT_TRUE(Showing());
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    harness.Frames(2);
    PressBack();
    EXPECT_FALSE(Showing());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(UIErrorTest, an_error_while_the_next_scene_wakes_is_shown_by_that_scenes_panel)
{
    World::RuntimeInitializeInitialize();
    ScenesManager::Instance();
    // Kept across the change and not yet initialised: the passes over the new scene wake it.
    engine::SceneObject* kept = harness.Create("Waker");
    engine::KeepAcrossScenes(kept);
    kept->AddComponent<probes::WorldProbe>()->actions.onAwake = [](probes::WorldProbe&)
    { throw engine::InvalidOperationError("waking failed"); };
    ScenesManager::Instance()->Load("Menu");
    harness.Frame(); // the change
    panel = engine::FindFirst<UIError>(true);
    ASSERT_NE(panel, nullptr);
    // Makes sure that the waking failure is the last log entry, since the trace compared below is
    // taken from that entry.
    ASSERT_EQ(engine::Log::Recent().back().text, "waking failed");
    EXPECT_TRUE(Showing());
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_EQ(panel->content->GetText(), engine::Log::Recent().back().stackTrace);
}
