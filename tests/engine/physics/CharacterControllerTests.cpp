/*
 * Moves a capsule-shaped controller through small box scenes and checks where its feet end and
 * which contact flags it reports. The controller has no gravity of its own, so Walk supplies it:
 * each step picks a fall speed from the grounded state, calls Move with a displacement and runs a
 * frame. The parameterised tests at the end let the controller come to rest on a platform, confirm
 * that the broadphase sees nothing changed around it, then alter the platform and check that the
 * controller reacts.
 */
#include "PhysicsTestSupport.h"

#include "engine/core/SceneManager.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"

#include <functional>

#include <gtest/gtest.h>

namespace physicstest
{
namespace
{
/// A controller of radius 0.5 and height 2 whose object stands at its feet (centre one unit up).
class CharacterControllerTest : public ::testing::Test
{
protected:
    // With a height of 2, a centre at y = 1 puts the feet at the object's own position, which Feet
    // relies on. The player starts 0.05 above the ground, so tests that need contact settle it
    // with Walk first. The step offset of 0.3 lies between the 0.25 and 0.4 steps used below.
    void SetUp() override
    {
        Ground();
        player = Place("Player", {0, 0.05f, 0});
        controller = player->AddComponent<CharacterController>();
        controller->SetCenter({0, 1, 0});
        controller->SetStepOffset(0.3f);
        harness.Frame();
    }

    /// Walks with the game's own loop: a small downward pull while grounded, gravity otherwise.
    void Walk(Vector3 velocity, float seconds)
    {
        for (float t = 0; t < seconds; t += testsupport::EngineHarness::Step)
        {
            // The grounded state comes from the previous Move. The steady -2 keeps pressing the
            // capsule down so that contact is found again each step; in the air the speed grows by
            // 30 per second instead.
            fall = controller->IsGrounded() ? -2.0f : fall - 30.0f * testsupport::EngineHarness::Step;
            // Move takes a distance, not a speed, hence the factor of one time step.
            controller->Move((velocity + Vector3{0, fall, 0}) * testsupport::EngineHarness::Step);
            harness.Frame();
        }
    }

    Vector3 Feet() const { return player->GetTransform()->Position(); }

    testsupport::EngineHarness harness;
    SceneObject* player = nullptr;
    CharacterController* controller = nullptr;
    // Kept between calls to Walk, so a fall begun in one call goes on in the next.
    float fall = 0;
};

TEST_F(CharacterControllerTest, SettlesOnTheGroundAndReportsGrounded)
{
    Walk({}, 0.5f);
    EXPECT_TRUE(controller->IsGrounded());
    EXPECT_TRUE(HasFlag(controller->Flags(), CollisionFlags::Below));
    EXPECT_NEAR(Feet().y, 0.0f, 0.03f);
}

TEST_F(CharacterControllerTest, GravityDoesNotMoveItOnItsOwn)
{
    player->GetTransform()->SetPosition({0, 3, 0});
    // Frames pass without any call to Move, so the height must stay exactly 3.
    harness.Simulate(1);
    EXPECT_EQ(Feet().y, 3.0f);
}

TEST_F(CharacterControllerTest, WalksUpAStepBelowItsOffsetButNotAHigherOne)
{
    AddBox(Place("Low", {0, 0.125f, 3}), {4, 0.25f, 2}); // top 0.25, z 2..4
    AddBox(Place("High", {0, 0.2f, 8}), {4, 0.4f, 2});   // top 0.4, z 7..9
    harness.Frame();
    Walk({0, 0, 3}, 1.5f); // to about z = 4.5, over the low step
    EXPECT_GT(Feet().z, 3.0f);
    Walk({0, 0, 3}, 0.4f);
    EXPECT_GT(Feet().z, 4.3f) << "walked off the low step";
    // Two seconds at speed 3 would carry it far past z = 7. It stops one radius short of the
    // step's face and stays on the ground, since 0.4 is more than the step offset.
    Walk({0, 0, 3}, 2.0f);
    EXPECT_NEAR(Feet().z, 7.0f - 0.5f, 0.05f) << "stopped by the high step";
    EXPECT_NEAR(Feet().y, 0.0f, 0.03f);
    EXPECT_TRUE(controller->IsGrounded());
}

TEST_F(CharacterControllerTest, StandsOnAStepItClimbed)
{
    AddBox(Place("Step", {0, 0.125f, 3}), {4, 0.25f, 4}); // top 0.25, z 1..5
    harness.Frame();
    // Three units of travel end at z = 3, the middle of the step, so the feet should be at its
    // top.
    Walk({0, 0, 3}, 1.0f);
    EXPECT_NEAR(Feet().y, 0.25f, 0.03f);
    EXPECT_TRUE(controller->IsGrounded());
}

TEST_F(CharacterControllerTest, StopsAtAWallAndSlidesAlongIt)
{
    AddBox(Place("Wall", {0, 1.5f, 3}), {20, 3, 1}); // z 2.5..3.5
    harness.Frame();
    Walk({0, 0, 4}, 1.0f);
    // The wall's face is at 2.5, and the capsule's radius of 0.5 holds its centre at 2.0.
    EXPECT_NEAR(Feet().z, 2.0f, 0.05f);
    EXPECT_TRUE(HasFlag(controller->Flags(), CollisionFlags::Sides));
    float x = Feet().x;
    Walk({3, 0, 3}, 1.0f); // diagonally into the wall: only the part along it remains
    // One second at 3 along x gives the full 3 units, so pushing into the wall must not slow the
    // slide.
    EXPECT_NEAR(Feet().x - x, 3.0f, 0.1f);
    EXPECT_NEAR(Feet().z, 2.0f, 0.05f);
    EXPECT_TRUE(controller->IsGrounded());
}

TEST_F(CharacterControllerTest, ClimbsAWalkableSlopeButNotASteepOne)
{
    // The negative turn about x raises the far end, so walking toward +z goes uphill.
    auto ramp = [&](const char* name, float x, float degrees)
    {
        SceneObject* o = Place(name, {x, 0, 6});
        o->GetTransform()->SetEulerAngles({-degrees, 0, 0});
        AddBox(o, {2, 0.2f, 8});
    };
    ramp("Gentle", 0, 20);
    ramp("Steep", 10, 60);
    harness.Frame();
    // Both ramps meet the ground near z = 5.8 and rise toward +z.
    Walk({0, 0, 3}, 3.0f);
    // At z = 8.5 the ramp's surface is about 2.5 * tan 20 + 0.1 = 1.0 high, so the height check
    // below holds if it really climbed.
    EXPECT_GT(Feet().z, 8.5f);
    EXPECT_GT(Feet().y, 0.8f) << "went up the gentle ramp";

    player->GetTransform()->SetPosition({10, 0.05f, 0});
    // The position was set directly, so this short move down finds the ground at the new place
    // before Walk asks whether the controller is grounded.
    controller->Move({0, -0.1f, 0});
    Walk({0, 0, 3}, 3.0f);
    EXPECT_LT(Feet().y, 0.35f) << "the steep ramp blocks like a wall";
    EXPECT_LT(Feet().z, 6.0f);
}

TEST_F(CharacterControllerTest, CeilingStopsAJump)
{
    AddBox(Place("Roof", {0, 3.5f, 0}, 0), {4, 1, 4}); // underside at 3
    harness.Frame();
    // Settles the feet at 0 first, so the head is at 2 and just 1 of the 2 units upward is free.
    Walk({}, 0.2f);
    CollisionFlags flags = controller->Move({0, 2, 0});
    EXPECT_TRUE(HasFlag(flags, CollisionFlags::Above));
    EXPECT_NEAR(Feet().y, 1.0f, 0.03f) << "the head (2 up) meets the roof at 3";
}

TEST_F(CharacterControllerTest, DisabledOrInactiveControllerDoesNotMove)
{
    controller->SetEnabled(false);
    EXPECT_EQ(controller->Move({1, 0, 0}), CollisionFlags::None);
    EXPECT_EQ(Feet().x, 0.0f);
    // Enabled again before the object is made inactive, so the second check depends on the
    // inactive object alone.
    controller->SetEnabled(true);
    player->SetActive(false);
    EXPECT_EQ(controller->Move({1, 0, 0}), CollisionFlags::None);
    EXPECT_EQ(Feet().x, 0.0f);
}

TEST_F(CharacterControllerTest, RaysHitTheControllerAndTriggersSeeIt)
{
    Walk({}, 0.2f);
    RayHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1, -5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, controller);
    // The ray starts at z = -5 and meets the capsule's front at -0.5.
    EXPECT_NEAR(hit.distance, 4.5f, 0.02f);

    TypeRegistry::Register<PhysicsRecorder>();
    SceneObject* zone = Place("Zone", {0, 1, 3});
    AddBox(zone, {2, 2, 2}, true);
    auto* recorder = zone->AddComponent<PhysicsRecorder>();
    // Six units of walking take the capsule right through the zone, which covers z 2 to 4, so it
    // enters once and leaves once.
    Walk({0, 0, 3}, 2.0f);
    EXPECT_EQ(recorder->Count("TriggerBegin Player"), 1);
    EXPECT_EQ(recorder->Count("TriggerEnd Player"), 1);
}

TEST_F(CharacterControllerTest, PushedOutOfAColliderThatAppearsInsideIt)
{
    Walk({}, 0.2f);
    AddBox(Place("Crate", {0.6f, 1, 0}), {1, 2, 1}); // overlaps the capsule's side
    // No frame runs after the crate is added, so this Move itself must already see it. Even a tiny
    // move has to resolve the overlap.
    controller->Move({0, -0.01f, 0});
    // The crate's near face is at x = 0.1; less the radius, the centre must be at about -0.4 or
    // beyond.
    EXPECT_LT(Feet().x, 0.6f - 0.5f - 0.5f + 0.02f);
}
struct RestCase
{
    const char* name;
    /// Changes the platform (a box on layer 5 whose top is at y = 2) the controller rests on.
    std::function<void(SceneObject& platform)> change;
    /// Where its feet end: on the ground (y = 0) or still on the platform.
    float feet;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of RestCase. It
// prints the case's name in place of the raw bytes of the struct.
void PrintTo(const RestCase& c, std::ostream* os)
{
    *os << c.name;
}

class ControllerAtRestTest : public CharacterControllerTest, public ::testing::WithParamInterface<RestCase>
{
};

TEST_P(ControllerAtRestTest, FollowsWhatChangesUnderAndAroundIt)
{
    SceneObject* platform = Place("Platform", {0, 1, 0}, 5);
    AddBox(platform, {2, 2, 2});
    SceneObject* far = Place("Far", {30, 1, 0});
    AddBox(far, {1, 1, 1});
    // What cannot block it may move next to it: its own hit box on a layer it passes through, and a trigger.
    Physics::SetLayersCollide(0, 7, false);
    SceneObject* hitBox = Place("HitBox", {0, 3, 0}, 7, player);
    AddBox(hitBox, {0.4f, 0.4f, 0.4f});
    SceneObject* zone = Place("Zone", {0.5f, 3, 0});
    AddBox(zone, {1, 1, 1}, true);
    // Set down just above the platform's top at y = 2. The capsule then reaches up to about 4, so
    // the zone at height 3 overlaps it.
    player->GetTransform()->SetPosition({0, 2.05f, 0});
    Walk({}, 0.5f);
    ASSERT_NEAR(Feet().y, 2.0f, 0.03f);
    // At rest, a move straight down is answered without a sweep while nothing near it changes.
    auto& world = PhysicsWorld::Of(*SceneManager::ActiveScene()).Impl();
    // The broadphase handle identifies the controller when asking whether anything that concerns
    // it has changed.
    btBroadphaseProxy* proxy = controller->Backend()->object->getBroadphaseHandle();
    EXPECT_TRUE(world.Broadphase().Unchanged(proxy));
    far->GetTransform()->SetPosition({30, 5, 0});
    hitBox->GetTransform()->SetLocalEulerAngles({0, 45, 0});
    zone->GetTransform()->SetPosition({0.6f, 3, 0});
    Walk({}, 0.1f);
    EXPECT_TRUE(world.Broadphase().Unchanged(proxy)) << "changes far away or of what cannot block leave it at rest";

    GetParam().change(*platform);
    // Falling 2 units at 30 per second squared takes under 0.4 seconds, so 1.5 is ample. A
    // controller still relying on its resting answer would hang at 2.
    Walk({}, 1.5f);
    EXPECT_NEAR(Feet().y, GetParam().feet, 0.03f);
    EXPECT_TRUE(controller->IsGrounded());
}

// Each case changes the support in a different way: by position, rotation, size, enabled state,
// existence or layer rule. The controller must notice each one without being told.
INSTANTIATE_TEST_SUITE_P(
    Cases, ControllerAtRestTest,
    ::testing::Values(RestCase{"moved_away",
                               [](SceneObject& p) {
                                   // The platform now covers x 4 to 6, clear of the controller at
                                   // x = 0.
                                   p.GetTransform()->SetPosition({5, 1, 0});
                               },
                               0},
                      RestCase{"lowered",
                               [](SceneObject& p) {
                                   // Centre 0.5 plus half the height of 2 puts the top at 1.5.
                                   p.GetTransform()->SetPosition({0, 0.5f, 0});
                               },
                               1.5f},
                      RestCase{"turned_within_its_box",
                               [](SceneObject& p) {
                                   // A quarter turn of a cube leaves its bounds the same, so the
                                   // feet must stay at 2.
                                   p.GetTransform()->SetEulerAngles({0, 90, 0});
                               },
                               2},
                      RestCase{"disabled", [](SceneObject& p) { p.GetComponent<BoxCollider>()->SetEnabled(false); }, 0},
                      RestCase{"destroyed", [](SceneObject& p) { Destroy(&p); }, 0},
                      RestCase{"passed_through", [](SceneObject&) { Physics::SetLayersCollide(5, 0, false); }, 0},
                      RestCase{"shrunk",
                               [](SceneObject& p) {
                                   // The centre stays at 1 and half the new height is 0.5, so the
                                   // top drops to 1.5.
                                   p.GetComponent<BoxCollider>()->SetSize({2, 1, 2});
                               },
                               1.5f}),
    [](const ::testing::TestParamInfo<RestCase>& info) { return std::string(info.param.name); });
} // namespace
} // namespace physicstest
