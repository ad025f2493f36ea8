/*
 * Plays touches on a button frame by frame and compares the callbacks it makes with an expected
 * log. The fixture's listeners append a word for each callback, and Take() hands over the log and
 * empties it, so each check covers only what happened since the last one. No hold callback is set
 * at first; tests that need one call Hold(). A touch call takes effect in the harness frame after
 * it, so the number of frames run decides how many holds are expected.
 */
#include "framework/managers/MonoButton.h"
#include "engine/input/Input.h"
#include "framework/world/World.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/framework/ClosureWatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
/// A fire button relaying into `log` ("down", "up", "click", "drag", "hold"), in a paused world.
class MonoButtonTest : public uitest::UiTest
{
protected:
    void SetUp() override
    {
        engine::SceneObject* object = Box("Fire", nullptr, {0, 0}, {200, 100});
        button = object->AddComponent<MonoButton>();
        button->SetDownListen([this](const engine::PointerEvent* e) { Note("down", e); });
        button->SetUpListen(
            [this](const engine::PointerEvent* e)
            {
                EXPECT_FALSE(button->_isPointerDown); // cleared before the callback
                Note("up", e);
            });
        button->SetClickListen([this](const engine::PointerEvent* e) { Note("click", e); });
        button->SetDragListen([this](const engine::PointerEvent* e) { Note("drag", e); });
        World::RuntimeInitializeInitialize();
        // The world stays paused for the whole fixture, so a button that depended on a running
        // world would fail here.
        World::instance->pause = true;
        harness.Frame();
    }
    // Logs before checking, so a missing event record fails with the callback's name and still
    // leaves the sequence complete.
    void Note(const std::string& what, const engine::PointerEvent* e)
    {
        log.push_back(what);
        EXPECT_TRUE(e != nullptr) << what;
    }
    void Hold()
    {
        button->_holdListen = [this](const engine::PointerEvent* e)
        {
            EXPECT_EQ(e, nullptr); // a hold has no event record
            log.push_back("hold");
        };
    }
    std::vector<std::string> Take()
    {
        std::vector<std::string> out = std::move(log);
        // A moved-from vector is valid but its contents are unspecified; clearing it makes the
        // next log start empty.
        log.clear();
        return out;
    }

    MonoButton* button = nullptr;
    std::vector<std::string> log;
    // The drag test moves 80 to the right of this point, and a release there still counts as a
    // click.
    static constexpr uitest::Vector2 OnButton{960, 540};
};
} // namespace

TEST_F(MonoButtonTest, press_hold_and_release_report_while_the_world_is_paused)
{
    Hold();
    engine::Input::BeginTouch(0, OnButton);
    harness.Frame();
    EXPECT_TRUE(button->_isPointerDown);
    harness.Frames(2);
    engine::Input::EndTouch(0);
    harness.Frame();
    EXPECT_FALSE(button->_isPointerDown);
    // The press frame gives "down" and the first "hold", the next two frames one "hold" each, and
    // the release frame "up" and "click" without a hold. These extra frames would add to the log
    // if holding went on after the release.
    harness.Frames(2);
    EXPECT_EQ(Take(), (std::vector<std::string>{"down", "hold", "hold", "hold", "up", "click"}));
}

TEST_F(MonoButtonTest, a_press_without_a_hold_callback_only_sets_the_flag_and_a_later_one_runs_from_then_on)
{
    engine::Input::BeginTouch(0, OnButton);
    harness.Frames(2);
    EXPECT_TRUE(button->_isPointerDown);
    EXPECT_EQ(Take(), (std::vector<std::string>{"down"}));
    // Set in the middle of a press: the button looks at its hold callback in each frame rather
    // than fixing it when the press begins, so two frames give two holds.
    Hold();
    harness.Frames(2);
    EXPECT_EQ(Take(), (std::vector<std::string>{"hold", "hold"}));
}

TEST_F(MonoButtonTest, a_drag_reports_each_movement_of_the_pressing_finger)
{
    engine::Input::BeginTouch(0, OnButton);
    harness.Frame();
    engine::Input::MoveTouch(0, {1000, 540});
    harness.Frame();
    engine::Input::MoveTouch(0, {1040, 540});
    harness.Frame();
    harness.Frame(); // no movement: no drag
    // Ends where the finger already is, so the release brings no movement and no third "drag".
    engine::Input::EndTouch(0, {1040, 540});
    harness.Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"down", "drag", "drag", "up", "click"}));
}

TEST_F(MonoButtonTest, callbacks_left_as_none_are_skipped_and_the_flags_still_change)
{
    button->_downisten = nullptr;
    button->_upListen = nullptr;
    button->_clickisten = nullptr;
    // A whole press and release without listeners. The flag has to be changed outside the
    // callbacks' null checks, or it would go wrong here.
    Tap(OnButton);
    EXPECT_FALSE(button->_isPointerDown);
    engine::Input::BeginTouch(0, OnButton);
    harness.Frame();
    EXPECT_TRUE(button->_isPointerDown);
}

TEST_F(MonoButtonTest, a_press_ends_with_the_buttons_object_so_it_does_not_hold_when_shown_again)
{
    Hold();
    engine::Input::BeginTouch(0, OnButton);
    harness.Frame();
    // Drops the "down" and "hold" of the press frame, so the counts below cover only what follows
    // the deactivation.
    Take();
    button->GetSceneObject()->SetActive(false); // the finger stays down
    harness.Frames(2);
    button->GetSceneObject()->SetActive(true);
    harness.Frames(2);
    EXPECT_FALSE(button->_isPointerDown);
    std::vector<std::string> got = Take();
    EXPECT_EQ(std::count(got.begin(), got.end(), "hold"), 0);
    // Hiding the object reports the release exactly once. That callback passes through Note(), so
    // it must carry an event record too.
    EXPECT_EQ(std::count(got.begin(), got.end(), "up"), 1);
}

TEST_F(MonoButtonTest, a_listener_that_clears_or_replaces_itself_runs_to_its_end)
{
    probes::ClosureWatch click;
    button->SetClickListen(
        [w = &click, token = click.Token(), this](const engine::PointerEvent*)
        {
            // Copied to a local because replacing the listener may destroy this closure and its
            // captures with it; the lines after the replacement use only locals.
            probes::ClosureWatch* watch = w;
            button->SetClickListen(nullptr); // a one-shot click
            watch->Check();
        });
    probes::ClosureWatch hold;
    int laterHolds = 0;
    button->SetHoldListen(
        [w = &hold, token = hold.Token(), this, &laterHolds](const engine::PointerEvent*)
        {
            probes::ClosureWatch* watch = w;
            int* count = &laterHolds;
            // Captures the pointer by value, so the replacement refers to nothing inside the
            // closure it replaces.
            button->SetHoldListen([count](const engine::PointerEvent*) { ++*count; });
            watch->Check();
        });
    click.Release();
    hold.Release();
    engine::Input::BeginTouch(0, OnButton);
    harness.Frames(3);
    engine::Input::EndTouch(0);
    harness.Frame();
    EXPECT_TRUE(click.Survived());
    EXPECT_TRUE(hold.Survived());
    // Of the three frames the first runs the original listener and the other two the replacement;
    // the release frame adds none.
    EXPECT_EQ(laterHolds, 2) << "the replacement holds from the next frame on";
    EXPECT_FALSE(button->_clickisten);
}
