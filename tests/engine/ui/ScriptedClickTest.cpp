// Input scripts' clicks and touches on UI objects by path: only what a finger could give reaches the object.
#include "UiTestSupport.h"

#include "engine/core/Log.h"
#include "engine/input/InputScript.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClipRect.h"
#include "engine/ui/UIEvents.h"

#include <string>

using namespace engine;

namespace
{
class ScriptedClick : public uitest::UiTest
{
protected:
    Button* Target(const std::string& name, SceneObject* parent, Vector2 position, Vector2 size = {200, 100})
    {
        auto* button = Box(name, parent, position, size)->AddComponent<Button>();
        button->onClick.Add([this, name] { clicked += name + " "; });
        return button;
    }

    /// Plays a script of one event and steps `seconds` of it; returns the errors logged.
    std::string Play(const std::string& event, float seconds = 0.5f)
    {
        Log::ClearRecent();
        InputScript::Play(InputScript::Parse(R"({"endTime": 1, "events": [)" + event + "]}", "clicks.json"));
        harness.Simulate(seconds);
        std::string errors;
        for (const LogEntry& e : Log::Recent())
            if (e.kind >= LogKind::Error)
                errors += e.text + "\n";
        return errors;
    }

    std::string clicked;
};
} // namespace

TEST_F(ScriptedClick, a_click_on_an_object_no_finger_could_reach_fails_naming_the_path_and_what_is_in_the_way)
{
    Target("Shown", nullptr, {0, 0});
    Target("Off", nullptr, {1200, 0}); // centre at x 2160 of a 1920-wide screen
    Target("Hidden", nullptr, {0, 300})->GetSceneObject()->SetActive(false);
    Target("Under", nullptr, {-500, 0});
    Box("Cover", nullptr, {-500, 0}, {400, 300}); // a later sibling: drawn and hit above
    SceneObject* viewport = Box("Viewport", nullptr, {0, -300}, {200, 100});
    viewport->AddComponent<ClipRect>();
    Target("Scrolled", viewport, {0, -150});
    Target("Flat", nullptr, {0, 400}, {200, 0});

    struct Case
    {
        const char* path;
        const char* error;
    };
    const Case cases[] = {
        {"Canvas/Off", "clicks.json: events[0]: cannot click \"Canvas/Off\": it is off screen, at (2160, 540)\n"},
        {"Canvas/Hidden", "clicks.json: events[0]: cannot click \"Canvas/Hidden\": it is inactive\n"},
        {"Canvas/Under",
         "clicks.json: events[0]: cannot click \"Canvas/Under\": it is covered by \"Canvas/Cover\" at (460, 540)\n"},
        {"Canvas/Viewport/Scrolled", "clicks.json: events[0]: cannot click \"Canvas/Viewport/Scrolled\": it is clipped "
                                     "away by \"Canvas/Viewport\"\n"},
        {"Canvas/Nothing", "clicks.json: events[0]: cannot click \"Canvas/Nothing\": no such UI object\n"},
        {"Canvas/Flat", "clicks.json: events[0]: cannot click \"Canvas/Flat\": its rectangle has no area\n"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Play(R"({"time": 0.25, "click": ")" + std::string(c.path) + "\"}"), c.error) << c.path;
        EXPECT_EQ(clicked, "") << c.path;
        EXPECT_EQ(Input::TouchCount(), 0) << c.path << ": no finger touched the screen";
    }
    EXPECT_EQ(Play(R"({"time": 0.25, "click": "Canvas/Shown"})"), "");
    EXPECT_EQ(clicked, "Shown ");
}

// A finger taps what it sees: the middle of the part on screen and inside the masks, not the rectangle's centre.
TEST_F(ScriptedClick, a_click_and_a_touch_aim_at_the_middle_of_the_visible_part)
{
    Target("Edge", nullptr, {1000, 0}, {300, 100}); // x 1810..2110: 110 pixels on screen
    SceneObject* viewport = Box("Viewport", nullptr, {0, -300}, {200, 100});
    viewport->AddComponent<ClipRect>();
    Target("Half", viewport, {0, 50}); // y 240..340 in a mask of 190..290: 240..290 shows
    EXPECT_EQ(Play(R"({"time": 0.25, "click": "Canvas/Edge"})"), "");
    EXPECT_EQ(clicked, "Edge ");
    EXPECT_EQ(Play(R"({"time": 0.25, "click": "Canvas/Viewport/Half"})"), "");
    EXPECT_EQ(clicked, "Edge Half ");

    // Stepped up to the frame the drag starts in.
    EXPECT_EQ(
        Play(R"({"time": 0.25, "touch": {"finger": 2, "from": "Canvas/Edge", "to": [900, 540], "duration": 0.5}})",
             0.25f),
        "");
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::TouchAt(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::TouchAt(0).fingerId, 2);
    EXPECT_EQ(Input::TouchAt(0).position, (Vector2{1865, 540})) << "the drag starts at the visible middle";
    EXPECT_EQ(Play(R"({"time": 0.25, "touch": {"from": "Canvas/Gone"}})"),
              "clicks.json: events[0]: cannot touch \"Canvas/Gone\": no such UI object\n");
}

// A drag by paths, as a finger moves an item onto a slot: it lets go over the middle of what shows of its target, and
// a target no finger could reach keeps the finger off the screen.
TEST_F(ScriptedClick, a_drag_by_paths_lets_go_over_the_visible_middle_of_its_target)
{
    Target("Edge", nullptr, {1000, 0}, {300, 100});
    SceneObject* viewport = Box("Viewport", nullptr, {0, -300}, {200, 100});
    viewport->AddComponent<ClipRect>();
    Target("Half", viewport, {0, 50}); // 240..290 of it shows
    Target("Under", nullptr, {-500, 0});
    Box("Cover", nullptr, {-500, 0}, {400, 300});

    // Stepped to the frame the drag reaches its end.
    EXPECT_EQ(Play(R"({"time": 0.25, "touch": {"from": "Canvas/Edge", "to": "Canvas/Viewport/Half", "duration": 0.5}})",
                   0.76f),
              "");
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::TouchAt(0).position, (Vector2{960, 265}));
    EXPECT_EQ(UIEvents::ObjectAt(Input::TouchAt(0).position)->Name(), "Half");
    harness.Simulate(0.25f);
    EXPECT_EQ(Input::TouchCount(), 0) << "lifted there";

    EXPECT_EQ(Play(R"({"time": 0.25, "touch": {"from": "Canvas/Edge", "to": "Canvas/Under", "duration": 0.5}})"),
              "clicks.json: events[0]: cannot drag to \"Canvas/Under\": it is covered by \"Canvas/Cover\" at (460, "
              "540)\n");
    EXPECT_EQ(Input::TouchCount(), 0) << "no finger landed";
    EXPECT_EQ(clicked, "");
}
