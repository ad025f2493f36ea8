/*
 * Checks the circle, umbrella and rectangle tests of ScopeDetection, mostly on and just beside
 * their limits, then the silent FwDebug log and the angle line written by the Test script. The
 * region tests fix one observer and place a new target for each table row. The last two tests read
 * the engine's recent log, so they clear it first to count only their own entries.
 */
#include "framework/util/ScopeDetection.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "framework/util/FwDebug.h"
#include "framework/util/Test.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

namespace
{
using engine::Quaternion;
using engine::Vector3;

class ScopeDetectionTest : public ::testing::Test
{
protected:
    // Each call creates another object, so the earlier transforms in a test keep their poses.
    engine::Transform* At(const Vector3& position, const Quaternion& rotation = Quaternion::Identity())
    {
        engine::Transform* t = harness.Create("o")->GetTransform();
        t->SetPosition(position);
        t->SetRotation(rotation);
        return t;
    }
    testsupport::EngineHarness harness;
};
} // namespace

// The limit itself is outside, so radius 0 holds nothing, not even the same spot. Height counts:
// {4, 4, 1} is 3 across and 4 up from the player, exactly 5 away, while ignoring height would give
// 3 and pass.
TEST_F(ScopeDetectionTest, circle_holds_strictly_inside_the_radius)
{
    engine::Transform* self = At({1, 0, 1});
    struct Case
    {
        Vector3 target;
        float radius;
        bool inside;
    };
    for (const Case& c : {Case{{1, 0, 4}, 3, false}, Case{{1, 0, 3.999f}, 3, true}, Case{{1, 0, 1}, 0, false},
                          Case{{1, 0, 1}, 0.001f, true}, Case{{4, 4, 1}, 5, false}})
        EXPECT_EQ(ScopeDetection::Circle(self, At(c.target), c.radius), c.inside)
            << c.target.x << "," << c.target.y << "," << c.target.z;
}

// The angle is the full opening, so 90 allows less than 45° to either side. {1, 0, 1} is only
// about 1.41 away with a radius of 10, so the angle alone rejects it.
TEST_F(ScopeDetectionTest, umbrella_holds_below_half_the_angle_and_inside_the_radius)
{
    engine::Transform* self = At({0, 0, 0});
    struct Case
    {
        Vector3 target;
        float angle, radius;
        bool inside;
    };
    const std::vector<Case> cases = {
        {{1, 0, 1}, 90, 10, false},    // exactly 45° off the axis
        {{0.99f, 0, 1}, 90, 10, true}, // just inside
        {{0, 0, 5}, 10, 5, false},     // on the radius
        {{0, 0, 4.9f}, 10, 5, true},   // ahead, inside
        {{0, 0, -2}, 359, 5, false},   // behind: 180° is not below 179.5°
        {{0, 0, 0}, 180, 5, false},    // no direction: 90° is not below 90°
        {{0, 0, 0}, 181, 5, true},     // ... but below 90.5°
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScopeDetection::Umbrella(self, At(c.target), c.angle, c.radius), c.inside)
            << c.target.x << "," << c.target.y << "," << c.target.z << " angle " << c.angle;
}

// An arc cosine of a value above 1 is NaN, and every comparison with NaN is false, so an unclamped
// dot product would reject a target dead ahead.
TEST_F(ScopeDetectionTest, umbrella_accepts_a_target_straight_ahead_when_rounding_pushes_the_dot_past_one)
{
    // Find a pose where the rounded dot product of the unit direction and the forward axis exceeds 1.
    for (int pitch = -80; pitch <= 80; ++pitch)
    {
        engine::Transform* self = At({1.5f, 0.25f, -3.0f}, Quaternion::FromEuler(static_cast<float>(pitch), 0, 0));
        engine::Transform* target = At(self->Position() + self->Forward() * 7.3f);
        Vector3 v = target->Position() - self->Position();
        // Such poses do not exercise the case. The first one that rounds past 1 is enough, and the
        // test ends there.
        if (Vector3::Dot(v / v.Length(), self->Forward()) <= 1.0f)
            continue;
        EXPECT_TRUE(ScopeDetection::Umbrella(self, target, 10, 100)) << "pitch " << pitch;
        return;
    }
    // Reported as skipped, so that a run without such a pose does not count as a pass.
    GTEST_SKIP() << "no pose of this engine's math rounds the dot product past 1";
}

// With width 4 and reach 6, the sides at 2 are included but 0 and 6 ahead are not. The player is
// turned so that world axes give wrong answers: {5.9, 0, 0} is straight ahead here, but would be
// 5.9 to the side of an unturned player.
TEST_F(ScopeDetectionTest, rectangle_stands_on_the_player_reaching_ahead_and_across)
{
    engine::Transform* player = At({0, 0, 0}, Quaternion::FromEuler(0, 90, 0)); // facing +x, right is -z
    struct Case
    {
        Vector3 target;
        bool inside;
    };
    const std::vector<Case> cases = {
        {{1, 0, 2}, true},                          // 1 ahead, exactly wide / 2 to the side
        {{1, 0, -2}, true},                         // the other side
        {{1, 0, 2.01f}, false},                     // beyond the side
        {{6, 0, 0}, false},                         // exactly rectangleHigh ahead
        {{5.9f, 0, 0}, true},   {{0, 0, 0}, false}, // on the player
        {{-1, 0, 0}, false},                        // behind
        {{3, 50, 0}, true},                         // height is not tested
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScopeDetection::Rectangle(player, At(c.target), 4, 6), c.inside)
            << c.target.x << "," << c.target.y << "," << c.target.z;
}

TEST_F(ScopeDetectionTest, the_debug_log_discards_everything)
{
    engine::Log::ClearRecent();
    FwDebug::Log("path", 3, 2.5f, std::string("x"));
    FwDebug::Log();
    EXPECT_TRUE(engine::Log::Recent().empty());
}

// The line is two angles joined by a hyphen, so "0--90" is 0 and -90. The first grows as the
// target drops: 10 below and 10 ahead gives 45.
TEST_F(ScopeDetectionTest, the_test_script_writes_the_look_angles_each_frame)
{
    engine::SceneObject* object = harness.Create("Test");
    // The leading :: is required: inside a fixture, plain Test names the base class
    // ::testing::Test.
    auto* script = object->AddComponent<::Test>();
    script->cube = At({0, 0, 0});
    script->cube1 = At({0, 0, 0}, Quaternion::FromEuler(-90, 0, 0)); // its forward axis points up
    engine::Transform* target = At({0, 0, 10});
    script->cube2 = target;
    struct Case
    {
        Vector3 target;
        std::string line;
    };
    for (const Case& c :
         {Case{{0, 0, 10}, "0-0"}, Case{{10, 0, 0}, "0-90"}, Case{{-10, 0, 0}, "0--90"}, Case{{0, -10, 10}, "45-0"}})
    {
        target->SetPosition(c.target);
        engine::Log::ClearRecent();
        harness.Frame();
        // Exactly one line per frame, which also makes the index below valid.
        ASSERT_EQ(engine::Log::Recent().size(), 1u);
        EXPECT_EQ(engine::Log::Recent()[0].text, c.line);
    }
    // AnglesText() is called directly, so the error reaches the test without running a frame.
    script->cube2 = nullptr;
    EXPECT_ERROR_TEXT(script->AnglesText(), "cube2 must be set");
}
