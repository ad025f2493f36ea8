/*
 * Feeds raw changes into the static Input state, calls BeginFrame to turn them into the state of
 * one frame, then checks the queries. Nearly every case keeps that order, because a fed change is
 * not visible until the next BeginFrame. Input and Log are shared by the whole process, so the
 * fixture clears them around each test. The cases run from keys and buttons through touches,
 * mouse, axes and gyroscope to the key names, which need no frame.
 */
#include "engine/input/Input.h"
#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace
{
class InputTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Input::Reset();
        // The touch limit test reads the last recent entry, so entries of earlier tests must not
        // remain.
        Log::ClearRecent();
    }
    // Held keys, added axes or an enabled gyroscope would otherwise reach tests outside this
    // fixture.
    void TearDown() override { Input::Reset(); }

    // Joins the three queries in a fixed order, so one comparison also proves which of them are
    // false: a fresh press reads "down held ", a release "up ", an idle key "".
    static std::string KeyState(Key k)
    {
        return std::string(Input::KeyPressed(k) ? "down " : "") + (Input::KeyHeld(k) ? "held " : "") +
               (Input::KeyReleased(k) ? "up " : "");
    }
    static std::string ButtonState(int b)
    {
        return std::string(Input::ButtonPressed(b) ? "down " : "") + (Input::ButtonHeld(b) ? "held " : "") +
               (Input::ButtonReleased(b) ? "up " : "");
    }
};

// Each line: what is fed before a frame, and what the key reads in that frame.
TEST_F(InputTest, EveryKeyChangeIsSeenForOneFrame)
{
    struct Step
    {
        // An empty feed is a frame without new input, where a change still waiting from an earlier
        // gap comes out.
        std::vector<bool> feed; // true = press, false = release
        const char* expected;
    };
    const std::vector<std::vector<Step>> scenarios = {
        {{{true}, "down held "}, {{}, "held "}, {{false}, "up "}, {{}, ""}},
        // Pressed and released between two frames: down and held first, up next.
        {{{true, false}, "down held "}, {{}, "up "}, {{}, ""}},
        // Released and pressed again between two frames: up first, down next.
        {{{true}, "down held "}, {{false, true}, "up "}, {{}, "down held "}},
        // A press of a held key and a release of a free key change nothing.
        {{{true}, "down held "}, {{true}, "held "}, {{false}, "up "}, {{false}, ""}},
        // Three changes in one gap spread over three frames, in order.
        {{{true, false, true}, "down held "}, {{}, "up "}, {{}, "down held "}, {{}, "held "}},
    };
    for (std::size_t s = 0; s < scenarios.size(); ++s)
    {
        // Scenario 2 ends with the key held. Without this reset the press that opens scenario 3
        // would change nothing and read "held " instead of "down held ".
        Input::Reset();
        for (std::size_t f = 0; f < scenarios[s].size(); ++f)
        {
            for (bool press : scenarios[s][f].feed)
                press ? Input::PressKey(Key::Space) : Input::ReleaseKey(Key::Space);
            Input::BeginFrame();
            EXPECT_EQ(KeyState(Key::Space), scenarios[s][f].expected) << "scenario " << s << " frame " << f;
        }
    }
}

// A feeder that changes a key or a finger faster than the frames come: the backlog stays short, the final state
// comes soon after the feeding stops.
TEST_F(InputTest, FastFeedingBuildsNoLag)
{
    // Each of the 100 frames feeds two changes but can show only one, so a queue that kept
    // everything would end about 100 changes behind.
    int framesDown = 0;
    for (int f = 0; f < 100; ++f)
    {
        Input::PressKey(Key::Space);
        Input::ReleaseKey(Key::Space);
        Input::BeginTouch(0, {static_cast<float>(f), 0});
        Input::EndTouch(0);
        Input::BeginFrame();
        framesDown += Input::KeyPressed(Key::Space) ? 1 : 0;
    }
    // A press can show in every second frame at best, about 50 times here. The bound makes sure
    // that shortening the backlog does not swallow most presses.
    EXPECT_GT(framesDown, 25);
    int settle = 0;
    // The cap of 100 ends the loop if the state never settles, so the test fails instead of
    // hanging.
    while ((Input::KeyHeld(Key::Space) || Input::KeyReleased(Key::Space) || Input::TouchCount() > 0) && settle < 100)
    {
        Input::BeginFrame();
        ++settle;
    }
    EXPECT_LE(settle, 6);
    EXPECT_FALSE(Input::KeyHeld(Key::Space));
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, KeysAndMouseButtonsAreIndependent)
{
    // Changes of different keys and buttons do not wait for each other: W and button 1 both show
    // in the same frame.
    Input::PressKey(Key::W);
    Input::PressMouseButton(1);
    Input::PressMouseButton(7);
    Input::BeginFrame();
    EXPECT_TRUE(Input::KeyPressed(Key::W));
    EXPECT_FALSE(Input::KeyPressed(Key::S));
    EXPECT_EQ(ButtonState(1), "down held ");
    EXPECT_EQ(ButtonState(0), "");
    // An index without a button behind it, such as 7 or -1, reads as not held, even after a press
    // was fed for it.
    EXPECT_FALSE(Input::ButtonHeld(7));
    EXPECT_FALSE(Input::ButtonHeld(-1));
    EXPECT_TRUE(Input::AnyPressed());
    Input::ReleaseMouseButton(1);
    Input::PressMouseButton(1);
    Input::BeginFrame();
    EXPECT_EQ(ButtonState(1), "up ");
    // W is still down, which makes AnyHeld true. The new press of button 1 is still waiting, so
    // AnyPressed stays false until the next frame.
    EXPECT_TRUE(Input::AnyHeld());
    EXPECT_FALSE(Input::AnyPressed());
    Input::BeginFrame();
    EXPECT_EQ(ButtonState(1), "down held ");
}

TEST_F(InputTest, TouchGoesThroughItsPhasesAndLeavesAfterEnding)
{
    Input::BeginTouch(4, {100, 200});
    Input::BeginFrame();
    ASSERT_EQ(Input::TouchCount(), 1);
    // TouchAt takes a place in the list, not a finger id: finger 4 is at index 0.
    EXPECT_EQ(Input::TouchAt(0).fingerId, 4);
    EXPECT_EQ(Input::TouchAt(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::TouchAt(0).tapCount, 1);

    Input::BeginFrame();
    EXPECT_EQ(Input::TouchAt(0).phase, TouchPhase::Stationary);

    // Moves within one gap merge. The last position wins and the delta is measured from the
    // previous frame: 130 - 100 = 30 and 190 - 200 = -10.
    Input::MoveTouch(4, {110, 200});
    Input::MoveTouch(4, {130, 190});
    Input::BeginFrame();
    EXPECT_EQ(Input::TouchAt(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::TouchAt(0).position, (Vector2{130, 190}));
    EXPECT_EQ(Input::TouchAt(0).delta, (Vector2{30, -10}));

    // A move to the place where the finger already is counts as no movement.
    Input::MoveTouch(4, {130, 190});
    Input::BeginFrame();
    EXPECT_EQ(Input::TouchAt(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::TouchAt(0).delta, Vector2::Zero());

    // The end may bring a last position, and that shift is still reported with the Ended phase:
    // 140 - 130 = 10.
    Input::EndTouch(4, {140, 190});
    Input::BeginFrame();
    EXPECT_EQ(Input::TouchAt(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::TouchAt(0).delta, (Vector2{10, 0}));
    Input::BeginFrame();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_ERROR_TEXT(Input::TouchAt(0), "index 0 with 0 touches");
}

TEST_F(InputTest, QuickTouchesAreSeenInTwoFrames)
{
    // A tap between two frames: Began, then Ended at the place it began.
    Input::BeginTouch(0, {5, 5});
    Input::EndTouch(0);
    Input::BeginFrame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::TouchAt(0).phase, TouchPhase::Began);
    Input::BeginFrame();
    EXPECT_EQ(Input::TouchAt(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::TouchAt(0).position, (Vector2{5, 5}));
    Input::BeginFrame();
    EXPECT_EQ(Input::TouchCount(), 0);

    // A finger that touches down again while down: lifted first, down again at the new place next frame.
    Input::BeginTouch(2, {1, 1});
    Input::BeginFrame();
    Input::BeginTouch(2, {50, 60});
    Input::BeginFrame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::TouchAt(0).phase, TouchPhase::Ended);
    // The lift keeps the old place. With the new one the finger would seem to slide to {50, 60}
    // before leaving.
    EXPECT_EQ(Input::TouchAt(0).position, (Vector2{1, 1}));
    Input::BeginFrame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::TouchAt(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::TouchAt(0).position, (Vector2{50, 60}));
}

TEST_F(InputTest, TouchesKeepTheirOrderAndTheLimit)
{
    // The ids are out of numeric order on purpose: touches are listed in the order they came down,
    // not by id.
    for (int finger : {3, 1, 2})
        Input::BeginTouch(finger, {static_cast<float>(finger), 0});
    Input::BeginFrame();
    Input::EndTouch(1);
    Input::MoveTouch(9, {1, 1}); // not down: ignored
    Input::BeginFrame();
    // The first frame still lists finger 1 as Ended, the second drops it, and finger 2 moves up
    // from index 2 to 1.
    Input::BeginFrame();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::TouchAt(0).fingerId, 3);
    EXPECT_EQ(Input::TouchAt(1).fingerId, 2);

    // Fingers 3 and 2 are still down, so these ten make twelve, more than the limit. The last one,
    // finger 19, must be refused with a log entry.
    for (int finger = 10; finger < 20; ++finger)
        Input::BeginTouch(finger, {0, 0});
    Input::BeginFrame();
    EXPECT_EQ(Input::TouchCount(), Input::MaxTouches);
    ASSERT_FALSE(Log::Recent().empty());
    EXPECT_NE(Log::Recent().back().text.find("finger 19 ignored"), std::string::npos) << Log::Recent().back().text;

    Input::Reset();
    Input::SetMultiTouchEnabled(false);
    Input::BeginTouch(0, {0, 0});
    Input::BeginTouch(1, {0, 0});
    Input::BeginFrame();
    EXPECT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::Touches()[0].fingerId, 0);
}

TEST_F(InputTest, MouseMovementAndScrollLastOneFrame)
{
    // This frame sets the base for the next delta: 130 - 100 = 30 and 80 - 100 = -20.
    Input::SetMousePosition({100, 100});
    Input::BeginFrame();
    Input::SetMousePosition({130, 80});
    // Scroll steps within one gap add up, 1 + 2 = 3, while a mouse position replaces the one
    // before.
    Input::AddMouseScroll({0, 1});
    Input::AddMouseScroll({0, 2});
    Input::BeginFrame();
    EXPECT_EQ(Input::MousePosition(), (Vector2{130, 80}));
    EXPECT_EQ(Input::MouseDelta(), (Vector2{30, -20}));
    EXPECT_EQ(Input::ScrollDelta(), (Vector2{0, 3}));
    // The mouse axes give a tenth of the movement: 30 reads as 3, -20 as -2.
    EXPECT_FLOAT_EQ(Input::AxisValue("Mouse X"), 3);
    EXPECT_FLOAT_EQ(Input::AxisValue("Mouse Y"), -2);
    Input::BeginFrame();
    EXPECT_EQ(Input::MousePosition(), (Vector2{130, 80}));
    EXPECT_EQ(Input::MouseDelta(), Vector2::Zero());
    EXPECT_EQ(Input::ScrollDelta(), Vector2::Zero());
    EXPECT_EQ(Input::AxisValue("Mouse X"), 0);
}

TEST_F(InputTest, AxesCombineTheirValueWithKeys)
{
    EXPECT_EQ(Input::AxisValue("Horizontal"), 0);
    // "Horizontal" exists from the start, but another name is an error until SetAxis has defined
    // it.
    EXPECT_ERROR_TEXT(Input::AxisValue("Fire1"), "Input axis \"Fire1\" is not defined");
    Input::SetAxis("Fire1", 0.25f);
    Input::SetAxis("Horizontal", 0.5f);
    EXPECT_EQ(Input::AxisValue("Horizontal"), 0); // not before the frame
    Input::BeginFrame();
    EXPECT_EQ(Input::AxisValue("Fire1"), 0.25f);
    EXPECT_EQ(Input::AxisValue("Horizontal"), 0.5f);
    Input::PressKey(Key::D);
    Input::PressKey(Key::UpArrow);
    Input::BeginFrame();
    // The fed 0.5 and the D key together read 1, not 1.5.
    EXPECT_EQ(Input::AxisValue("Horizontal"), 1);
    EXPECT_EQ(Input::AxisValue("Vertical"), 1);
    Input::PressKey(Key::A);
    Input::BeginFrame();
    // D is still held, so A cancels it and the fed 0.5 shows again; the keys did not overwrite it.
    EXPECT_EQ(Input::AxisValue("Horizontal"), 0.5f); // both ways cancel
    Input::Reset();
    EXPECT_FALSE(Input::HasAxis("Fire1"));
    EXPECT_TRUE(Input::HasAxis("Mouse Y"));
}

TEST_F(InputTest, GyroscopeReportsOnlyWhileEnabled)
{
    GyroReading reading;
    reading.attitude = Quaternion::AxisAngle(30, Vector3::Up());
    // The two rates differ in x, 0.5 against 0.4, so a mix-up of raw and plain values would show.
    reading.rotationRate = {0.5f, -1, 0};
    reading.rotationRateRaw = {0.4f, -1, 0};
    Input::SetGyroReading(reading);
    Input::BeginFrame();
    EXPECT_FALSE(Input::Gyro().Enabled());
    EXPECT_EQ(Input::Gyro().RotationRateRaw(), Vector3::Zero());
    EXPECT_EQ(Input::Gyro().Attitude(), Quaternion::Identity());
    // The reading fed while disabled was kept, so it shows at once without another frame.
    Input::Gyro().SetEnabled(true);
    EXPECT_EQ(Input::Gyro().RotationRateRaw(), (Vector3{0.4f, -1, 0}));
    EXPECT_EQ(Input::Gyro().Attitude(), reading.attitude);
    Input::Reset();
    EXPECT_FALSE(Input::Gyro().Enabled());
}

TEST_F(InputTest, KeyNamesRoundTrip)
{
    // Relies on the key values running from 0 to Count - 1. Two keys sharing a name would fail
    // here, since a name leads back to one key.
    for (int i = 0; i < static_cast<int>(Key::Count); ++i)
        EXPECT_EQ(KeyFromName(KeyName(static_cast<Key>(i))), static_cast<Key>(i)) << KeyName(static_cast<Key>(i));
    // Besides the full names, other letter case, a bare digit and short arrow names are accepted.
    // A bare prefix or an empty name gives no key.
    const std::pair<const char*, std::optional<Key>> cases[] = {
        {"b", Key::B},         {"7", Key::Digit7},      {"Digit7", Key::Digit7},
        {"up", Key::UpArrow},  {"escape", Key::Escape}, {"F12", Key::F12},
        {"F13", std::nullopt}, {"", std::nullopt},      {"Digit", std::nullopt},
    };
    for (const auto& [name, key] : cases)
        EXPECT_EQ(KeyFromName(name), key) << name;
    EXPECT_EQ(Touch{}.fingerId, 0);
    EXPECT_EQ(Touch{}.position, Vector2::Zero());
}
} // namespace
