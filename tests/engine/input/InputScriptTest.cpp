/*
 * Tests scripted input: JSON events are parsed into a script, each frame's Advance moves the
 * script's clock and feeds the events that came due, and Input::BeginFrame turns what was fed into
 * the state the tests read. Waits and goal-directed steps hold that clock until a callback reports
 * them met or refused, or their time runs out. The callbacks, the input state and the log are
 * static, so the fixture resets them between tests. Frames are a quarter second long, which binary
 * floating point holds exactly, so events meet their frames without rounding.
 */
#include "engine/input/InputScript.h"
#include "engine/core/Engine.h"
#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

using namespace engine;

namespace
{
class InputScriptTest : public testing::Test
{
protected:
    // Leftovers of an earlier test would change this one: a held key, an installed callback, or an
    // old error that LoggedError would still find.
    void SetUp() override
    {
        Input::Reset();
        InputScript::Stop();
        InputScript::SetUiAim({});
        InputScript::SetUiShown({});
        InputScript::SetDriver({});
        Log::ClearRecent();
    }
    void TearDown() override
    {
        InputScript::Stop();
        InputScript::SetUiAim({});
        InputScript::SetUiShown({});
        Input::Reset();
    }

    // Wraps a bare list of events in the object Parse expects, under the name that the error texts
    // then start with. The caller owns the script and moves it by hand through Frame.
    static std::unique_ptr<InputScript> Script(const std::string& events)
    {
        return InputScript::Parse("{\"events\": [" + events + "]}", "test.json");
    }
    /// One frame of `dt` seconds: the script feeds, then the frame's input state is built.
    static void Frame(InputScript& script, float dt = 0.25f)
    {
        // Advance has to come first: BeginFrame builds this frame's state from what has been fed,
        // so the other order would show an event one frame late.
        script.Advance(dt);
        Input::BeginFrame();
    }
    static bool LoggedError(const std::string& text)
    {
        // Matches any part of a message, and among errors alone. Earlier errors of the same test
        // can match too, until ClearRecent drops them.
        for (const auto& e : Log::Recent())
            if (e.kind == LogKind::Error && e.text.find(text) != std::string::npos)
                return true;
        return false;
    }
};

TEST_F(InputScriptTest, MalformedScriptsNameTheFileAndTheEvent)
{
    // Each pair holds a script and a piece of the message it must raise. The end time cases turn
    // on when an event is over: a key at 2 s fits an end time of 2 s, but a touch begun at 1 s and
    // lasting 1 s ends at 2 s and lifts one frame later, so the end time must lie beyond it. A tap
    // at 2 s has no duration and fails the same way. Misspelt members such as "kye" are refused
    // rather than ignored, so a typing slip cannot silently drop an action.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"events": [)", "test.json: not valid JSON"},
        {R"({"event": []})", "test.json: expected an object with an \"events\" array"},
        {R"([1, 2])", "test.json: expected an object"},
        {R"({"events": [{"time": 0, "key": "A"}, 5]})", "test.json: events[1]: an event must be an object"},
        {R"({"events": [{"key": "A"}]})", "test.json: events[0]: \"time\" is missing"},
        {R"({"events": [{"time": -1, "key": "A"}]})", "events[0]: \"time\" must be a number of at least 0"},
        {R"({"events": [{"time": "1", "key": "A"}]})", "events[0]: \"time\" must be a number"},
        {R"({"events": [{"time": 0, "key": "A"}, {"time": 1, "key": "Q1"}]})", "events[1]: unknown key \"Q1\""},
        {R"({"events": [{"time": 0}]})", "events[0]: no action"},
        {R"({"events": [{"time": 0, "key": "A", "click": "X"}]})", "events[0]: more than one action"},
        {R"({"events": [{"time": 0, "kye": "A", "key": "B"}]})", "events[0]: unknown member \"kye\""},
        {R"({"events": [{"time": 0, "touch": {"to": [1, 2]}}]})", "events[0]: touch: \"from\" is missing"},
        {R"({"events": [{"time": 0, "touch": {"from": [1]}}]})", "\"from\" must be an array of two numbers"},
        {R"({"events": [{"time": 0, "touch": {"from": [1, 2], "to": 3}}]})",
         "events[0]: \"to\" must be a UI object's path or an array of two numbers"},
        {R"({"events": [{"time": 0, "touch": {"from": [1, 2], "to": ""}}]})", "\"to\" must be a non-empty string"},
        {R"({"events": [{"time": 0, "touch": {"from": [1, 2], "finger": -1}}]})", "\"finger\" must be a whole"},
        {R"({"events": [{"time": 0, "touch": {"from": [1, 2], "duration": -2}}]})", "\"duration\" must be"},
        {R"({"events": [{"time": 0, "touch": {"from": [1, 2], "speed": 2}}]})", "touch: unknown member \"speed\""},
        {R"({"events": [{"time": 0, "mouseDown": 3}]})", "\"mouseDown\" must be a whole number from 0 to 2"},
        {R"({"events": [{"time": 0, "axis": "Horizontal"}]})", "events[0]: \"value\" must be a number"},
        {R"({"events": [{"time": 0, "click": ""}]})", "events[0]: \"click\" must be a non-empty string"},
        {R"({"events": [{"time": 1e400, "key": "A"}]})", "test.json: not valid JSON"},
        {R"({"events": [{"time": 0, "axis": "Horizontal", "value": 1e300}]})",
         "\"value\" is out of range for a 32-bit float"},
        {R"({"events": [{"time": 0, "touch": {"from": [1, 2], "duration": 1e300}}]})",
         "\"duration\" is out of range for a 32-bit float"},
        {R"({"endtime": 2, "events": []})", "test.json: unknown member \"endtime\""},
        {R"({"endTime": -1, "events": []})", "test.json: \"endTime\" must be a number of at least 0"},
        {R"({"endTime": "2", "events": []})", "test.json: \"endTime\" must be a number of at least 0"},
        {R"({"endTime": 2, "events": [{"time": 2, "key": "A"}, {"time": 2.5, "key": "B"}]})",
         "events[1]: comes at 2.5 s, after the end time 2 s"},
        {R"({"endTime": 2, "events": [{"time": 1, "touch": {"from": [1, 2], "to": [3, 4], "duration": 1}}]})",
         "events[0]: the touch ends at 2 s and lifts in the frame after; the end time 2 s must come later"},
        {R"({"endTime": 2, "events": [{"time": 2, "touch": {"from": [1, 2]}}]})", "events[0]: the touch ends at 2 s"},
        {R"({"events": [{"time": 0, "waitFor": {"text": "Go"}}]})", "events[0]: \"timeout\" is missing"},
        {R"({"events": [{"time": 0, "waitFor": {"text": "Go"}, "timeout": 0}]})", "\"timeout\" must be above 0"},
        {R"({"events": [{"time": 0, "waitFor": {"seen": "Go"}, "timeout": 1}]})", "\"shown\" (a UI path) or"},
        {R"({"events": [{"time": 0, "waitFor": {"text": "A", "shown": "B"}, "timeout": 1}]})", "with one member"},
        {R"({"events": [{"time": 0, "waitFor": {"shown": ""}, "timeout": 1}]})", "\"shown\" must be a non-empty"},
        {R"({"events": [{"time": 0, "key": "A", "timeout": 1}]})", "events[0]: unknown member \"timeout\""},
        {R"({"events": [{"time": 0, "fire": "Zombie"}]})", "events[0]: \"timeout\" is missing"},
        {R"({"events": [{"time": 0, "fire": "Zombie", "until": "alive", "timeout": 1}]})",
         "\"until\" must be \"dead\""},
        {R"({"events": [{"time": 0, "fire": "Zombie", "until": {"seen": "Go"}, "timeout": 1}]})", "\"until\" must be"},
        {R"({"events": [{"time": 0, "fire": "Zombie", "within": 2, "timeout": 1}]})", "unknown member \"within\""},
        {R"({"events": [{"time": 0, "walkTo": "Zombie", "until": "dead", "timeout": 1}]})", "unknown member \"until\""},
        {R"({"events": [{"time": 0, "walkTo": "Merchant"}]})", "events[0]: \"timeout\" is missing"},
        {R"({"events": [{"time": 0, "walkTo": "Merchant", "within": -1, "timeout": 1}]})", "\"within\" must be"},
        {R"({"events": [{"time": 0, "walkTo": "", "timeout": 1}]})", "\"walkTo\" must be a non-empty string"},
        {R"({"events": [{"time": 0, "walkTo": "Evacuate", "nearest": 1, "timeout": 1}]})",
         "events[0]: \"nearest\" must be true or false"},
        {R"({"events": [{"time": 0, "turnTo": "Evacuate", "nearest": true, "timeout": 1}]})",
         "unknown member \"nearest\""},
        {R"({"events": [{"time": 0, "waitFor": {"text": "A"}, "within": 1, "timeout": 1}]})",
         "unknown member \"within\""},
        {R"({"events": [{"time": 0, "walkTo": "Medkit", "except": "Map/Hut", "timeout": 1}]})",
         "events[0]: \"except\" needs \"in\""},
        {R"({"events": [{"time": 0, "walkTo": "Medkit", "in": "Map", "except": [3], "timeout": 1}]})",
         "\"except\" must be a non-empty string"},
        {R"({"events": [{"time": 0, "walkTo": "Medkit", "in": "", "timeout": 1}]})", "\"in\" must be a non-empty"},
        {R"({"events": [{"time": 0, "walkTo": "Evacuate", "in": "Map", "nearest": true, "timeout": 1}]})",
         "\"nearest\" and \"in\" do not go together"},
        {R"({"events": [{"time": 0, "turnTo": "Crate", "fight": "Zombie", "timeout": 1}]})",
         "unknown member \"fight\""},
        {R"({"events": [{"time": 0, "fire": "Zombie", "in": "Map", "timeout": 1}]})", "unknown member \"in\""},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_ERROR_TEXT(InputScript::Parse(text, "test.json"), expected);
}

TEST_F(InputScriptTest, NumbersOutOfRangeNameTheFileAndThePlace)
{
    // 1e400 is beyond even a double and fails while the JSON is read, so it is placed by line and
    // column: on the second line two spaces, a brace, "time" in its quotes, a colon and a space
    // take 11 columns, and the number starts at column 12. 1e300 fits a double but not a 32-bit
    // float, whose largest value is about 3.4e38, so it is placed by its event and member instead.
    const std::pair<std::string, std::string> cases[] = {
        {"{\"events\": [\n  {\"time\": 1e400, \"key\": \"A\"}]}",
         "test.json: not valid JSON: line 2, column 12: the number"},
        {R"({"events": [{"time": 0, "axis": "Horizontal", "value": 1e300}]})",
         "events[0]: \"value\" is out of range for a 32-bit float"},
        {R"({"events": [{"time": 0, "touch": {"from": [1, 2], "duration": 1e300}}]})",
         "events[0]: \"duration\" is out of range"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_ERROR_TEXT(InputScript::Parse(text, "test.json"), expected);
}

TEST_F(InputScriptTest, LoadNamesAMissingOrBrokenFile)
{
    testsupport::TempDir dir;
    std::string missing = dir.String() + "/none.json";
    EXPECT_ERROR_TEXT(InputScript::Load(missing), missing);
    std::string broken = dir.String() + "/broken.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before Load reads it.
    std::ofstream(broken) << R"({"events": [{"time": 1, "keyDown": "Nope"}]})";
    EXPECT_ERROR_TEXT(InputScript::Load(broken), broken + ": events[0]: unknown key \"Nope\"");
}

TEST_F(InputScriptTest, TheEndTimeIsReadWhenStated)
{
    EXPECT_EQ(Script(R"({"time": 3, "key": "A"})")->EndTime(), std::nullopt);
    // An event may fall exactly on the end time, as the click at 2.5 s does; the tap at 1 s is
    // over before it.
    auto script = InputScript::Parse(
        R"({"endTime": 2.5, "events": [{"time": 2.5, "click": "X"}, {"time": 1, "touch": {"from": [0, 0]}}]})", "t");
    EXPECT_EQ(script->EndTime(), 2.5);
}

TEST_F(InputScriptTest, EventsFireInTheFrameTheirTimeIsReached)
{
    // Listed latest first: the script plays events by their time, not by their place in the list.
    auto script = Script(R"({"time": 1, "keyUp": "W"}, {"time": 0.5, "key": "B"}, {"time": 0.25, "keyDown": "W"})");
    EXPECT_EQ(script->EventCount(), 3u);
    // The clock moves before events are compared with it, so the first frame already stands at
    // 0.25 and reaches the keyDown of that time.
    Frame(*script); // 0.25
    EXPECT_TRUE(Input::KeyPressed(Key::W));
    EXPECT_FALSE(Input::KeyHeld(Key::B));
    Frame(*script); // 0.5
    EXPECT_TRUE(Input::KeyPressed(Key::B));
    EXPECT_TRUE(Input::KeyHeld(Key::W));
    Frame(*script); // 0.75: the press of B ends
    // A "key" event is a press and its release: down in the frame of 0.5, up in the next without
    // an event of its own.
    EXPECT_TRUE(Input::KeyReleased(Key::B));
    EXPECT_FALSE(script->Finished());
    Frame(*script); // 1.0
    EXPECT_TRUE(Input::KeyReleased(Key::W));
    EXPECT_TRUE(script->Finished());
    EXPECT_DOUBLE_EQ(script->Clock(), 1.0);
}

TEST_F(InputScriptTest, DragMovesEachFrameAndLiftsAtItsEnd)
{
    // The drag runs from 0.25 s to 0.75 s. At 0.5 s it is halfway, x = 100 + 200 * 0.5 = 200; at
    // 0.75 s it arrives at 300, still as Moved, and the lift takes the frame of 1.0 s for itself.
    auto script =
        Script(R"({"time": 0.25, "touch": {"finger": 2, "from": [100, 200], "to": [300, 200], "duration": 0.5}})");
    struct Expected
    {
        TouchPhase phase;
        Vector2 position;
    };
    const Expected frames[] = {
        {TouchPhase::Began, {100, 200}},
        {TouchPhase::Moved, {200, 200}},
        {TouchPhase::Moved, {300, 200}},
        {TouchPhase::Ended, {300, 200}},
    };
    for (const auto& f : frames)
    {
        Frame(*script);
        ASSERT_EQ(Input::TouchCount(), 1);
        EXPECT_EQ(Input::TouchAt(0).fingerId, 2);
        EXPECT_EQ(Input::TouchAt(0).phase, f.phase);
        EXPECT_EQ(Input::TouchAt(0).position, f.position);
    }
    EXPECT_TRUE(script->Finished());
    Frame(*script);
    EXPECT_EQ(Input::TouchCount(), 0);

    // Without "to" and "duration" a touch is a tap.
    auto tap = Script(R"({"time": 0, "touch": {"from": [7, 8]}})");
    // Begin and end come in separate frames even with no duration, so a reader that sees one phase
    // per frame gets both.
    Frame(*tap);
    EXPECT_EQ(Input::TouchAt(0).phase, TouchPhase::Began);
    Frame(*tap);
    EXPECT_EQ(Input::TouchAt(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::TouchAt(0).position, (Vector2{7, 8}));
}

TEST_F(InputScriptTest, ClicksTapTheResolvedCentreAndLogUnknownPaths)
{
    auto script = Script(R"({"time": 0, "click": "Canvas/Menu/Start"}, {"time": 0.5, "click": "Canvas/Gone"},
                            {"time": 1, "click": "Canvas/Menu/Start", "finger": 3}, {"time": 1.5, "keyDown": "E"})");
    // No UI aim is installed yet, so the path cannot be turned into a point: the click is logged
    // as an error and feeds no touch.
    Frame(*script);
    EXPECT_TRUE(LoggedError("test.json: events[0]: cannot click \"Canvas/Menu/Start\""));
    EXPECT_EQ(Input::TouchCount(), 0);

    // Plays the UI's part: a screen point for the one known path, a refusal for any other. The
    // refusal's text becomes the end of the logged error.
    InputScript::SetUiAim(
        [](const std::string& path)
        {
            InputScript::Aim aim;
            if (path == "Canvas/Menu/Start")
                aim.point = Vector2{960, 540};
            else
                aim.refusal = "no such UI object";
            return aim;
        });
    Frame(*script); // 0.5
    EXPECT_TRUE(LoggedError("events[1]: cannot click \"Canvas/Gone\": no such UI object"));
    Frame(*script); // 0.75
    Frame(*script); // 1.0
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::TouchAt(0).fingerId, 3);
    EXPECT_EQ(Input::TouchAt(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::TouchAt(0).position, (Vector2{960, 540}));
    // A click is fed as a tap: down at 1.0 with the finger the event names, lifted at 1.25.
    Frame(*script);
    EXPECT_EQ(Input::TouchAt(0).phase, TouchPhase::Ended);
    Frame(*script); // 1.5: the script went on past the failed clicks
    EXPECT_TRUE(Input::KeyPressed(Key::E));
}

TEST_F(InputScriptTest, AWaitHoldsTheClockUntilItsTextShowsThenTheScriptGoesOn)
{
    bool ready = false;
    // `text` tells the two kinds of search apart: true for a "text" wait, where `what` is the
    // wording looked for, false for a "shown" wait, where it is a UI path. `ready` is captured by
    // reference, so the test can change the answer later.
    InputScript::SetUiShown([&](bool text, const std::string& what) { return ready && text && what == "Ready"; });
    auto script = Script(R"({"time": 0, "touch": {"from": [0, 0], "to": [100, 0], "duration": 2}},
                            {"time": 1, "waitFor": {"text": "Ready"}, "timeout": 5}, {"time": 1.5, "key": "B"})");
    for (int i = 0; i < 4; ++i)
        Frame(*script); // 1.0: the wait begins, the drag halfway
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::TouchAt(0).position, (Vector2{50, 0}));
    // Twelve frames of 0.25 s stay below the timeout of 5 s. The drag is placed by the held clock,
    // so it stays at 50: 1 s of its 2 s has passed.
    for (int i = 0; i < 12; ++i) // 3 s of waiting: the drag stands still, the key waits
    {
        Frame(*script);
        EXPECT_FALSE(Input::KeyPressed(Key::B));
        EXPECT_EQ(Input::TouchAt(0).position, (Vector2{50, 0}));
    }
    // The frame that began the wait counted towards the clock, the twelve after it towards the
    // waited time.
    EXPECT_DOUBLE_EQ(script->Clock(), 1.0);
    EXPECT_DOUBLE_EQ(script->Waited(), 3.0);
    ready = true;
    Frame(*script); // met: the clock goes on with this frame
    EXPECT_DOUBLE_EQ(script->Clock(), 1.25);
    EXPECT_FALSE(Input::KeyPressed(Key::B));
    Frame(*script); // 1.5
    EXPECT_TRUE(Input::KeyPressed(Key::B));
    // At 1.5 s the drag is 1.5 / 2 of the way, which is 75: the seconds spent waiting cause no
    // jump.
    EXPECT_EQ(Input::TouchAt(0).position, (Vector2{75, 0}));
    EXPECT_FALSE(LoggedError("waited"));
    // A wait already met at its time holds nothing.
    auto met = Script(R"({"time": 0, "waitFor": {"text": "Ready"}, "timeout": 1}, {"time": 0, "key": "C"})");
    Frame(*met);
    EXPECT_TRUE(Input::KeyPressed(Key::C));
    EXPECT_TRUE(met->Finished());
}

TEST_F(InputScriptTest, AWaitThatTimesOutFailsNamingItselfAndDropsTheRest)
{
    bool shown = false;
    InputScript::SetUiShown([&](bool text, const std::string& what)
                            { return shown && !text && what == "Canvas/GameOver/Quit"; });
    auto script = Script(R"({"time": 0, "touch": {"from": [0, 0], "to": [100, 0], "duration": 4}},
                            {"time": 1, "waitFor": {"shown": "Canvas/GameOver/Quit"}, "timeout": 2},
                            {"time": 1.5, "key": "B"})");
    // Four frames bring the clock to 1.0 and begin the wait, and eight more of 0.25 s use up its 2
    // s, so the twelfth logs the error. The bound keeps the loop finite should the error not come.
    for (int i = 0; i < 12 && !LoggedError("waited"); ++i)
        Frame(*script);
    EXPECT_TRUE(LoggedError("test.json: events[1]: waited 2 s for \"Canvas/GameOver/Quit\" to show; it never did"));
    EXPECT_DOUBLE_EQ(script->Waited(), 2.0);
    // The drag would run until 4 s, but the failure drops it along with the rest and lifts its
    // finger in the same frame, so no touch is left down.
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::TouchAt(0).phase, TouchPhase::Ended) << "the finger lifts";
    shown = true;
    for (int i = 0; i < 8; ++i)
    {
        Frame(*script);
        EXPECT_FALSE(Input::KeyPressed(Key::B));
    }
    EXPECT_TRUE(script->Finished());
    // Without a text search installed a text never shows.
    InputScript::SetUiShown({});
    // The wait begins in the first frame and the next two add up to its 0.5 s, so the error comes
    // with the third.
    auto unseen = Script(R"({"time": 0, "waitFor": {"text": "Ready"}, "timeout": 0.5})");
    for (int i = 0; i < 3; ++i)
        Frame(*unseen);
    EXPECT_TRUE(LoggedError("waited 0.5 s for the text \"Ready\" to show"));
}

TEST_F(InputScriptTest, AStepHoldsTheClockWhileTheDriverPlaysItAndFailsNamingItWhenRefused)
{
    std::vector<std::string> calls;
    // Goes down by one with each driving call, 3 to 2 to 1 to 0, so the walk is done in its third
    // frame.
    int framesToGo = 3;
    InputScript::SetDriver(
        [&](const InputScript::Step& step)
        {
            // std::to_string writes six decimals, "2.500000", of which three characters keep
            // "2.5".
            calls.push_back(step.kind + " " + step.target + " " + std::to_string(step.within).substr(0, 3) +
                            (step.first ? " first" : "") + (step.stop ? " stop" : ""));
            // A call with `stop` set ends a step and asks for no progress, so it is kept out of
            // the countdown.
            InputScript::Drive d;
            if (step.target == "Pit")
                d.refusal = "no way there on the navigation mesh";
            else
                d.done = !step.stop && --framesToGo == 0;
            return d;
        });
    auto script = Script(R"({"time": 0, "walkTo": "Merchant", "within": 2.5, "timeout": 9}, {"time": 0, "key": "B"},
                            {"time": 0.25, "walkTo": "Pit", "nearest": true, "timeout": 9}, {"time": 0.5, "key": "C"})");
    Frame(*script);
    EXPECT_FALSE(Input::KeyPressed(Key::B));
    Frame(*script);
    Frame(*script); // done: the key of the same time follows
    EXPECT_TRUE(Input::KeyPressed(Key::B));
    // The first frame reaches 0.25 and starts the walk, the second holds, and the third ends the
    // walk and adds its own 0.25. The step at 0.25 therefore comes due in that same third frame.
    EXPECT_DOUBLE_EQ(script->Clock(), 0.5) << "held at 0.25 through the walk";
    const std::vector<std::string> walk = {"walkTo Merchant 2.5 first", "walkTo Merchant 2.5", "walkTo Merchant 2.5",
                                           "walkTo Merchant 2.5 stop"};
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 4), walk);
    // A walk to the nearest of an object's children is its own kind of step for the driver.
    EXPECT_EQ(calls.at(4), "walkToNearest Pit 1.0 first");
    EXPECT_TRUE(
        LoggedError("test.json: events[2]: walkTo the nearest of \"Pit\": no way there on the navigation mesh"));
    for (int i = 0; i < 4; ++i)
    {
        Frame(*script);
        EXPECT_FALSE(Input::KeyPressed(Key::C)) << "the rest of the script is dropped";
    }
    // With no driver a step cannot be played and fails in its first frame instead of waiting out
    // its timeout of 9 s.
    InputScript::SetDriver({});
    Log::ClearRecent();
    auto alone = Script(R"({"time": 0, "walkTo": "Merchant", "timeout": 9})");
    Frame(*alone);
    EXPECT_TRUE(LoggedError("walkTo \"Merchant\": no driver of goal-directed steps is installed"));
}

// A step's members reach the driver as the script gives them, and a failing step is named with what it went for.
TEST_F(InputScriptTest, AStepHandsTheDriverWhatItGoesForAndHow)
{
    std::vector<InputScript::Step> steps;
    InputScript::SetDriver(
        [&](const InputScript::Step& step)
        {
            // A stop call repeats the step it ends, so it is left out and the list has one entry
            // for each of the two steps.
            if (!step.stop)
                steps.push_back(step);
            InputScript::Drive d;
            // The turn is refused and the walk is done on the first call, so neither step is
            // driven twice.
            d.refusal = step.kind == "turnTo" ? "none shown under \"Map/Houses\"" : "";
            d.done = step.kind == "walkTo";
            return d;
        });
    auto script = Script(R"({"time": 0, "walkTo": "WorldItem", "in": "Map/Houses", "except": ["Map/Houses/House0",
                            "Map/Houses/House9"], "fight": "Zombie", "within": 1.5, "timeout": 9},
                            {"time": 0, "turnTo": "WorldItem", "in": "Map/Houses", "except": "Map/Houses/House0",
                            "timeout": 9})");
    Frame(*script);
    Frame(*script);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].kind, "walkTo");
    EXPECT_EQ(steps[0].target, "WorldItem");
    EXPECT_EQ(steps[0].in, "Map/Houses");
    EXPECT_EQ(steps[0].except, (std::vector<std::string>{"Map/Houses/House0", "Map/Houses/House9"}));
    EXPECT_EQ(steps[0].fight, "Zombie");
    EXPECT_FLOAT_EQ(steps[0].within, 1.5f);
    EXPECT_TRUE(steps[0].first);
    // "except" may be a single path or an array of them; the driver gets a list either way, here
    // with one entry.
    EXPECT_EQ(steps[1].except, (std::vector<std::string>{"Map/Houses/House0"}));
    EXPECT_EQ(steps[1].fight, "");
    EXPECT_TRUE(LoggedError("test.json: events[1]: turnTo \"WorldItem\" in \"Map/Houses\": none shown under"));
    // The driver refers to `steps`, which goes out of scope with this test, and TearDown does not
    // remove drivers.
    InputScript::SetDriver({});
}

// A fire step is done when its target is dead; with "until" it goes on from target to target until the screen
// shows what it waits for, and past its timeout it fails naming what it missed.
TEST_F(InputScriptTest, AFireStepEndsWithItsKillOrWhenTheScreenShowsWhatItFiresFor)
{
    std::vector<std::string> calls;
    int framesToKill = 2;
    bool shown = false;
    InputScript::SetUiShown([&](bool text, const std::string& what) { return shown && !text && what == "Won"; });
    InputScript::SetDriver(
        [&](const InputScript::Step& step)
        {
            calls.push_back(step.kind + " " + step.target + (step.first ? " first" : "") + (step.stop ? " stop" : ""));
            InputScript::Drive d;
            // Two driving calls make a kill: 2 to 1 is not done, 1 to 0 is, and the count then
            // goes back to 2 for the next target. For a target other than Zombie the condition
            // stops before the decrement, so a Ghost is never killed.
            d.done = !step.stop && step.target == "Zombie" && --framesToKill <= 0;
            if (d.done)
                framesToKill = 2;
            return d;
        });
    auto kill = Script(R"({"time": 0, "fire": "Zombie", "timeout": 9}, {"time": 0, "key": "B"})");
    Frame(*kill);
    EXPECT_FALSE(Input::KeyPressed(Key::B));
    Frame(*kill);
    EXPECT_TRUE(Input::KeyPressed(Key::B)) << "the kill ends the step";
    EXPECT_EQ(calls, (std::vector<std::string>{"fire Zombie first", "fire Zombie", "fire Zombie stop"}));

    calls.clear();
    auto until = Script(R"({"time": 0, "fire": "Zombie", "until": {"shown": "Won"}, "timeout": 9},
                           {"time": 0, "key": "C"})");
    // Four frames give two kills. After a kill the next call is marked `first` again, as a new
    // target begins, and no `stop` comes between them.
    for (int i = 0; i < 4; ++i)
        Frame(*until);
    EXPECT_FALSE(Input::KeyPressed(Key::C)) << "two kills and still firing";
    shown = true;
    // The screen is asked before the driver: this frame makes no fifth firing call, just the
    // `stop`, and the key of the same time follows at once.
    Frame(*until);
    EXPECT_TRUE(Input::KeyPressed(Key::C));
    EXPECT_EQ(calls, (std::vector<std::string>{"fire Zombie first", "fire Zombie", "fire Zombie first", "fire Zombie",
                                               "fire Zombie stop"}));
    EXPECT_FALSE(LoggedError("fire"));

    shown = false;
    auto missed = Script(R"({"time": 0, "fire": "Ghost", "until": {"shown": "Won"}, "timeout": 0.5},
                            {"time": 0, "fire": "Ghost", "timeout": 0.5})");
    // The first frame begins the step and the next two use up its 0.5 s.
    for (int i = 0; i < 3; ++i)
        Frame(*missed);
    EXPECT_TRUE(LoggedError("test.json: events[0]: fire \"Ghost\": \"Won\" not shown within 0.5 s"));
    InputScript::SetDriver({});
}

TEST_F(InputScriptTest, MouseScrollAndAxisEventsFeedTheirState)
{
    auto script = Script(R"({"time": 0, "mouse": [10, 20]}, {"time": 0, "mouseDown": 0}, {"time": 0, "scroll": [0, -1]},
                            {"time": 0, "axis": "Vertical", "value": -0.5}, {"time": 0.25, "mouseUp": 0})");
    Frame(*script);
    EXPECT_EQ(Input::MousePosition(), (Vector2{10, 20}));
    EXPECT_TRUE(Input::ButtonPressed(0));
    EXPECT_EQ(Input::ScrollDelta(), (Vector2{0, -1}));
    EXPECT_EQ(Input::AxisValue("Vertical"), -0.5f);
    // The release at 0.25 was already due in the first frame, together with the press, yet it
    // shows one frame later: a button that goes down and up within one frame is still seen doing
    // both.
    Frame(*script);
    EXPECT_TRUE(Input::ButtonReleased(0));
}

// Through the engine: the script feeds the frame's first step, ahead of the input state, by unscaled time.
TEST_F(InputScriptTest, EngineFramesAdvanceThePlayingScript)
{
    testsupport::TempDir dir;
    // A booted engine moves the playing script from Engine::Frame, so this test calls neither
    // Advance nor BeginFrame itself.
    EngineConfig config;
    config.persistentPath = dir.String();
    Engine::Boot(config);
    std::string path = dir.String() + "/play.json";
    std::ofstream(path) << R"({"events": [{"time": 0.5, "keyDown": "K"}]})";
    InputScript::PlayFile(path);
    ASSERT_NE(InputScript::Active(), nullptr);
    Engine::Frame(0.25f);
    EXPECT_FALSE(Input::KeyHeld(Key::K));
    Engine::Frame(0.25f);
    EXPECT_TRUE(Input::KeyPressed(Key::K));
    Engine::Frame(0.25f);
    // The script has no events left, but a key put down by "keyDown" stays held until something
    // lifts it, while the press shows for one frame.
    EXPECT_TRUE(Input::KeyHeld(Key::K));
    EXPECT_FALSE(Input::KeyPressed(Key::K));
    // Shutdown drops both the active script and the input state, so K reads as up though no keyUp
    // was fed.
    Engine::Shutdown();
    EXPECT_EQ(InputScript::Active(), nullptr);
    EXPECT_FALSE(Input::KeyHeld(Key::K));
}
} // namespace
