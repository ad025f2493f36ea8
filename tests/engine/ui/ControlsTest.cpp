// Buttons, toggles, sliders, dropdowns and input fields: their events and their values.
#include "UiTestSupport.h"

#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIEvents.h"
#include "engine/ui/UIGroup.h"

#include <functional>
#include <sstream>

using namespace engine;

namespace
{
using Strings = std::vector<std::string>;

// Each test puts controls on the fixture's canvas, lets their listeners append to one shared log,
// then drives them by setters, taps, touches or keys. Comparing the whole log checks which events
// fired, with what value, in what order, and that none fired when nothing changed.
class Controls : public uitest::UiTest
{
protected:
    // The position is an offset from the canvas centre, (960, 540) on screen: the default 200 x 60
    // control spans x 860 to 1060 and y 510 to 570.
    template <class T>
    T* Control(const std::string& name, Vector2 position = {0, 0}, Vector2 size = {200, 60})
    {
        return Box(name, nullptr, position, size)->AddComponent<T>();
    }

    // The rectangle is read at the moment of the call, so a tap lands on the control's current
    // place.
    Vector2 CentreOf(const Component* c) { return RectOf(c->GetSceneObject())->ScreenRect().Center(); }

    // Nothing clears the log during a test, so later expectations repeat the earlier entries.
    Strings log;
};

// A stream prints 0.5 as "0.5" and 1 as "1", where std::to_string would pad them to six decimals
// and break the expected strings.
std::string Str(float v)
{
    std::ostringstream s;
    s << v;
    return s.str();
}

struct Step
{
    const char* what;
    std::function<void()> act;
    // The whole log after the step, not just what the step added; a step that must stay silent
    // repeats the previous list.
    Strings expectedSoFar;
};

// The log must be the same object the listeners write to, taken by reference so that entries added
// by act() are visible here. A mismatch doesn't stop the loop, and since the lists are cumulative,
// one wrong entry makes the later steps fail too; the first trace reported names the cause.
void RunSteps(const std::vector<Step>& steps, const Strings& log)
{
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(log, s.expectedSoFar);
    }
}
} // namespace

TEST_F(Controls, a_click_event_assigned_anew_runs_only_the_new_listeners_in_order)
{
    auto* button = Control<Button>("Button");
    button->onClick.Add([&] { log.push_back("old"); });
    Tap(CentreOf(button));
    EXPECT_EQ(log, (Strings{"old"}));

    // Assignment drops the "old" listener, while the later Add appends to the new list and keeps
    // "first" and "second".
    button->onClick = Event<>{[&] { log.push_back("first"); }, [&] { log.push_back("second"); }};
    Tap(CentreOf(button));
    EXPECT_EQ(log, (Strings{"old", "first", "second"}));

    button->onClick.Add([&] { log.push_back("third"); });
    Tap(CentreOf(button));
    EXPECT_EQ(log, (Strings{"old", "first", "second", "first", "second", "third"}));
}

TEST_F(Controls, a_listener_that_replaces_the_event_finishes_the_current_click_first)
{
    auto* button = Control<Button>("Button");
    // The listener swaps the event while that event is still calling its listeners. The running
    // click must go on with the list it started with, so "b" still follows "a"; the second click
    // then finds just "new".
    button->onClick.Add(
        [&]
        {
            log.push_back("a");
            button->onClick = Event<>{[&] { log.push_back("new"); }};
        });
    button->onClick.Add([&] { log.push_back("b"); });
    Tap(CentreOf(button));
    Tap(CentreOf(button));
    EXPECT_EQ(log, (Strings{"a", "b", "new"}));
}

TEST_F(Controls, a_button_that_cannot_interact_ignores_clicks)
{
    auto* button = Control<Button>("Button");
    button->onClick.Add([&] { log.push_back("click"); });
    button->SetInteractable(false);
    Tap(CentreOf(button));
    // The button's own flag is restored before the group's is cleared, so the second tap is
    // stopped by the group alone.
    button->SetInteractable(true);
    auto* group = canvasObject->AddComponent<UIGroup>();
    group->SetInteractable(false);
    Tap(CentreOf(button));
    EXPECT_TRUE(log.empty());
    group->SetInteractable(true);
    // This click must get through, which shows that the earlier silence came from the flags and
    // not from taps missing the button.
    Tap(CentreOf(button));
    EXPECT_EQ(log, (Strings{"click"}));
}

TEST_F(Controls, sliders_clamp_and_notify_only_on_a_change)
{
    auto* slider = Control<Slider>("Slider");
    slider->onValueChanged.Add([&](float v) { log.push_back(Str(v)); });
    // The steps build on each other. 5 is clamped to 1 and reported, while 7 clamps to the same 1
    // and stays silent. The silent 0.25 leaves no entry, but turning on integer steps then rounds
    // it to 0, and that change is reported.
    const std::vector<Step> steps = {
        {"a change", [&] { slider->SetValue(0.5f); }, {"0.5"}},
        {"the same value", [&] { slider->SetValue(0.5f); }, {"0.5"}},
        {"above the maximum", [&] { slider->SetValue(5); }, {"0.5", "1"}},
        {"above the maximum again", [&] { slider->SetValue(7); }, {"0.5", "1"}},
        {"without notification", [&] { slider->SetValueSilently(0.25f); }, {"0.5", "1"}},
        {"whole numbers round", [&] { slider->SetIntegerSteps(true); }, {"0.5", "1", "0"}},
        {"a new range clamps",
         [&]
         {
             // The maximum goes first because a minimum of 3 would exceed the old maximum of 1.
             // The value 0 fits under 10, so just the new minimum moves it, giving the single
             // entry "3".
             slider->SetMaxValue(10);
             slider->SetMinValue(3);
         },
         {"0.5", "1", "0", "3"}},
        {"rounded to the same", [&] { slider->SetValue(3.4f); }, {"0.5", "1", "0", "3"}},
    };
    RunSteps(steps, log);
    EXPECT_FLOAT_EQ(slider->Value(), 3);
}

TEST_F(Controls, toggles_notify_only_on_a_change)
{
    auto* toggle = Control<Toggle>("Toggle");
    toggle->onValueChanged.Add([&](bool on) { log.push_back(on ? "on" : "off"); });
    const std::vector<Step> steps = {
        {"on", [&] { toggle->SetChecked(true); }, {"on"}},
        {"on again", [&] { toggle->SetChecked(true); }, {"on"}},
        {"a click", [&] { Tap(CentreOf(toggle)); }, {"on", "off"}},
        {"without notification", [&] { toggle->SetCheckedSilently(true); }, {"on", "off"}},
    };
    RunSteps(steps, log);
    // The silent setter did change the state, although the log still ends with "off".
    EXPECT_TRUE(toggle->Checked());
}

TEST_F(Controls, dropdowns_clamp_to_their_options_and_notify_only_on_a_change)
{
    auto* dropdown = Control<Dropdown>("Dropdown");
    auto* caption = Box("Label", dropdown->GetSceneObject(), {0, 0}, {200, 60}, false)->AddComponent<Text>();
    dropdown->SetCaptionText(caption);
    dropdown->onValueChanged.Add([&](int v) { log.push_back(std::to_string(v)); });
    // Values are option indices. With three options 9 is clamped to 2, the current value, so
    // nothing is logged, while -1 is clamped to 0 and reported. Clearing leaves the value at 0
    // without an event, and with no options a request for 1 stays at 0.
    const std::vector<Step> steps = {
        {"options added",
         [&] {
             dropdown->AddOptions({"Low", "Mid", "High"});
         },
         {}},
        {"a change", [&] { dropdown->SetValue(2); }, {"2"}},
        {"the same value", [&] { dropdown->SetValue(2); }, {"2"}},
        {"past the last option", [&] { dropdown->SetValue(9); }, {"2"}},
        {"below the first", [&] { dropdown->SetValue(-1); }, {"2", "0"}},
        {"cleared", [&] { dropdown->ClearOptions(); }, {"2", "0"}},
        {"no options", [&] { dropdown->SetValue(1); }, {"2", "0"}},
    };
    RunSteps(steps, log);
    EXPECT_EQ(dropdown->Value(), 0);
    EXPECT_EQ(caption->GetText(), "");
}

TEST_F(Controls, a_dropdown_shows_its_choice_and_is_chosen_from_its_list_by_clicks)
{
    auto* dropdown = Control<Dropdown>("Dropdown", {0, 200});
    auto* caption = Box("Label", dropdown->GetSceneObject(), {0, 0}, {200, 60}, false)->AddComponent<Text>();
    dropdown->SetCaptionText(caption);
    dropdown->AddOptions({"Low", "Mid", "High"});
    dropdown->onValueChanged.Add([&](int v) { log.push_back(std::to_string(v)); });
    // Adding options is enough to show option 0; no choice has been made yet.
    EXPECT_EQ(caption->GetText(), "Low");

    Tap(CentreOf(dropdown));
    ASSERT_TRUE(dropdown->IsExpanded());
    // The open list hangs under the canvas object, not under the dropdown, and each item's name
    // carries its index and label, so the lookup has to follow the tap that opens it.
    SceneObject* item = canvasObject->FindChild("Options/Option 2: High");
    ASSERT_NE(item, nullptr);
    Tap(RectOf(item)->ScreenRect().Center());
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(log, (Strings{"2"}));
    EXPECT_EQ(caption->GetText(), "High");

    // A click beside the open list closes it without a choice.
    Tap(CentreOf(dropdown));
    ASSERT_TRUE(dropdown->IsExpanded());
    Tap({10, 10});
    EXPECT_FALSE(dropdown->IsExpanded());
    // The log still holds the one earlier choice, so closing the list this way raises no event.
    EXPECT_EQ(log, (Strings{"2"}));
}

TEST_F(Controls, in_a_toggle_group_one_toggle_is_on)
{
    auto* group = canvasObject->AddComponent<ToggleGroup>();
    // At offsets -300 and 300 the toggles span x 560 to 760 and 1160 to 1360, so a tap on one
    // can't reach the other.
    auto* first = Control<Toggle>("First", {-300, 0});
    auto* second = Control<Toggle>("Second", {300, 0});
    first->SetGroup(group);
    second->SetGroup(group);
    first->onValueChanged.Add([&](bool on) { log.push_back(std::string("first ") + (on ? "on" : "off")); });
    second->onValueChanged.Add([&](bool on) { log.push_back(std::string("second ") + (on ? "on" : "off")); });
    // When the second toggle takes over, the first reports "off" before the second reports "on".
    // Tapping the toggle that is already on changes nothing until the group allows none.
    const std::vector<Step> steps = {
        {"first on", [&] { Tap(CentreOf(first)); }, {"first on"}},
        {"second takes over", [&] { Tap(CentreOf(second)); }, {"first on", "first off", "second on"}},
        {"the one on stays on", [&] { Tap(CentreOf(second)); }, {"first on", "first off", "second on"}},
        {"switching off allowed",
         [&]
         {
             group->SetAllowNone(true);
             Tap(CentreOf(second));
         },
         {"first on", "first off", "second on", "second off"}},
    };
    RunSteps(steps, log);
    EXPECT_FALSE(group->AnyChecked());
}

TEST_F(Controls, a_slider_follows_the_pointer_along_its_track)
{
    // The track is 400 wide around x 960, so it starts at 760. With a maximum of 100, a touch 100
    // pixels in gives 100 / 400 * 100 = 25, and 300 pixels in gives 75.
    auto* slider = Control<Slider>("Slider", {0, 0}, {400, 40});
    SceneObject* fill = Box("Fill", slider->GetSceneObject(), {0, 0}, {0, 0}, true);
    slider->SetFillArea(RectOf(fill));
    slider->SetMaxValue(100);
    Input::BeginTouch(0, {760 + 100, 540});
    // The value is read after a frame, since touches are handled there.
    harness.Frame();
    EXPECT_FLOAT_EQ(slider->Value(), 25);
    Input::MoveTouch(0, {760 + 300, 540});
    harness.Frame();
    EXPECT_FLOAT_EQ(slider->Value(), 75);
    // The finger is far beyond the track's end at 1160, yet it still drags the slider, and the
    // value stops at the maximum.
    Input::MoveTouch(0, {2000, 540});
    harness.Frame();
    EXPECT_FLOAT_EQ(slider->Value(), 100);
    Input::EndTouch(0);
    harness.Frame();
    // The fill is sized through its anchors: at full value the upper x anchor is 100 / 100 = 1.
    EXPECT_EQ(RectOf(fill)->AnchorMax().x, 1.0f);
}

TEST_F(Controls, an_input_field_keeps_text_that_fits_its_content_and_limit)
{
    struct FitCase
    {
        InputContent type;
        // Zero means no limit. Otherwise it counts characters, not bytes: with a limit of 3, two
        // three-byte UTF-8 characters and "x" are kept, seven bytes in all.
        int limit;
        const char* typed;
        const char* kept;
    };
    // Characters that don't fit are skipped and the rest is kept: an integer holds a minus sign
    // just at its start, so "-12a3-4" becomes "-1234", and a decimal keeps its first point. A
    // limit cuts from the end.
    const FitCase cases[] = {
        {InputContent::Standard, 0, "Zombie 7 \xe6\x97\xa5", "Zombie 7 \xe6\x97\xa5"},
        {InputContent::Integer, 0, "-12a3-4", "-1234"},
        {InputContent::Decimal, 0, "3.14.15", "3.1415"},
        {InputContent::Alphanumeric, 0, "a-b c1", "abc1"},
        {InputContent::Standard, 3, "\xe6\x97\xa5\xe6\x97\xa5xyz", "\xe6\x97\xa5\xe6\x97\xa5x"},
        {InputContent::Integer, 4, "123456", "1234"},
    };
    for (const FitCase& c : cases)
    {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(InputField::Fit(c.typed, c.type, c.limit), c.kept);
    }
}

TEST_F(Controls, an_input_field_is_edited_by_keys_and_ends_its_edit_when_pressed_beside)
{
    auto* field = Control<InputField>("Field");
    auto* shown = Box("Text", field->GetSceneObject(), {0, 0}, {200, 60}, false)->AddComponent<Text>();
    field->SetTextView(shown);
    field->SetContentType(InputContent::Integer);
    field->onValueChanged.Add([&](const std::string& t) { log.push_back("change " + t); });
    field->onEndEdit.Add([&](const std::string& t) { log.push_back("end " + t); });

    Tap(CentreOf(field));
    EXPECT_TRUE(field->IsFocused());
    Input::PressKey(Key::Digit4);
    // Both keys go down before the same frame. The integer content type rejects the letter, so one
    // "change 4" is logged and the letter raises no event.
    Input::PressKey(Key::A);
    harness.Frame();
    Input::ReleaseKey(Key::Digit4);
    Input::ReleaseKey(Key::A);
    Input::PressKey(Key::Digit2);
    harness.Frame();
    Input::ReleaseKey(Key::Digit2);
    harness.Frame();
    EXPECT_EQ(shown->GetText(), "42");
    // Pressing elsewhere ends the edit and reports the final text once, after the changes.
    Tap({10, 10});
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(log, (Strings{"change 4", "change 42", "end 42"}));

    // The field takes focus again with its text kept, so Backspace turns "42" into "4". Enter then
    // ends the edit just as pressing beside the field did.
    Tap(CentreOf(field));
    Input::PressKey(Key::Backspace);
    harness.Frame();
    Input::ReleaseKey(Key::Backspace);
    Input::PressKey(Key::Enter);
    harness.Frame();
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(log, (Strings{"change 4", "change 42", "end 42", "change 4", "end 4"}));
}
