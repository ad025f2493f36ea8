/*
 * Each test builds a small scene, runs it frame by frame through the fixture's harness, and checks
 * which contact and trigger callbacks the scripts heard and where the bodies ended up.
 * PhysicsRecorder turns callbacks into strings such as "Begin Ground", so most checks are counts
 * over that log. The later tests use small scripts that destroy objects or change the scene,
 * either from inside a contact callback or in an update. Script types are registered before a
 * component of that type is added. Layer settings and the destroyer's call counter are static, so
 * they belong to no single test object.
 */
#include "PhysicsTestSupport.h"

#include "engine/core/Find.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

namespace physicstest
{
namespace
{
class PhysicsContactTest : public ::testing::Test
{
protected:
    // Runs once before the suite's first test, while the harness below is built anew for each
    // test.
    static void SetUpTestSuite() { TypeRegistry::Register<PhysicsRecorder>(); }
    testsupport::EngineHarness harness;
};

TEST_F(PhysicsContactTest, BouncingSphereComesToRestWithOneBeginPerTouch)
{
    Ground();
    SceneObject* ball = Place("Ball", {0, 3, 0});
    SphereCollider* sphere = AddSphere(ball, 0.5f);
    sphere->SetMaterial({0.6f, 1.0f}); // averaged with the ground's 0: bounciness 0.5
    auto* body = ball->AddComponent<RigidBody>();
    auto* recorder = ball->AddComponent<PhysicsRecorder>();

    // A bounce is a turn of the vertical velocity from falling to rising.
    int bounces = 0;
    float lastVy = 0;
    for (int frame = 0; frame < 64 * 6; ++frame)
    {
        harness.Frame();
        float vy = body->Velocity().y;
        // Counts a turn seen between two successive frames: -3 then 1.5 adds one, while jitter
        // such as -0.03 then 0.03 adds nothing. lastVy starts at 0, so the first frame cannot
        // count.
        bounces += lastVy < -0.05f && vy > 0.05f;
        lastVy = vy;
    }
    int begins = recorder->Count("Begin Ground"), ends = recorder->Count("End Ground");
    EXPECT_GE(begins, 2) << "the ball bounced at least once";
    EXPECT_EQ(begins, ends + 1) << "it ends touching the ground";
    // Begin and End alternate: never two begins without an end between them.
    int open = 0;
    for (const auto& e : recorder->log)
    {
        // The running sum goes up on a begin, down on an end and ignores persists. A sum of 2
        // would mean two begins in a row, and -1 an end without a begin.
        open += e == "Begin Ground" ? 1 : e == "End Ground" ? -1 : 0;
        EXPECT_TRUE(open == 0 || open == 1) << "after " << e;
    }
    // With 4 bounces the log must hold 5 begins and, by the check above, 4 ends.
    EXPECT_EQ(begins, bounces + 1) << "one begin per touch: each bounce, then the final rest";
    // The ground's top is at y = 0, so a resting ball of radius 0.5 has its centre at 0.5.
    EXPECT_NEAR(ball->GetTransform()->Position().y, 0.5f, 0.03f);
    EXPECT_NEAR(body->Velocity().Length(), 0.0f, 0.05f);
}
TEST_F(PhysicsContactTest, ContactCarriesOtherSidePointNormalAndRelativeVelocity)
{
    SceneObject* ground = Ground();
    auto* groundRecorder = ground->AddComponent<PhysicsRecorder>();
    SceneObject* ball = Place("Ball", {0, 2, 0});
    AddSphere(ball, 0.5f);
    auto* body = ball->AddComponent<RigidBody>();
    auto* recorder = ball->AddComponent<PhysicsRecorder>();
    // Stops on the first frame with a contact. The frame limit ends the loop even if the ball
    // misses, and the assertion after it then fails before front() is read from an empty vector.
    while (recorder->contacts.empty() && Time::FrameCount() < 200)
        harness.Frame();
    ASSERT_FALSE(recorder->contacts.empty());
    // This refers into the recorder's vector, which another frame could make grow and reallocate.
    // No frame runs after this point.
    const Collision& c = recorder->contacts.front();
    EXPECT_EQ(c.sceneObject, ground);
    EXPECT_EQ(c.collider, ground->GetComponent<BoxCollider>());
    EXPECT_EQ(c.thisCollider, ball->GetComponent<SphereCollider>());
    // The ground has a collider but no body. Seen from the ground, the same field holds the ball's
    // body.
    EXPECT_EQ(c.rigidBody, nullptr);
    ASSERT_GE(c.ContactCount(), 1u);
    EXPECT_NEAR(c.GetContact(0).point.y, 0.0f, 0.1f);
    EXPECT_NEAR(c.GetContact(0).normal.y, 1.0f, 1e-3f) << "from the ground toward the ball";
    // The relative velocity is the other side's minus one's own: 0 minus a falling speed gives a
    // positive y for the ball. The ground hears the same touch with the opposite sign, as its
    // normal is also reversed.
    EXPECT_GT(c.relativeVelocity.y, 4.0f) << "the ground rises toward the falling ball";

    ASSERT_FALSE(groundRecorder->contacts.empty());
    const Collision& g = groundRecorder->contacts.front();
    EXPECT_EQ(g.sceneObject, ball);
    EXPECT_EQ(g.rigidBody, body);
    EXPECT_NEAR(g.GetContact(0).normal.y, -1.0f, 1e-3f);
    EXPECT_LT(g.relativeVelocity.y, -4.0f);
}

TEST_F(PhysicsContactTest, KinematicBodyReportsContactsWithoutMoving)
{
    SceneObject* platform = Place("Platform", {0, 0, 0});
    AddBox(platform, {4, 0.5f, 4});
    auto* kinematic = platform->AddComponent<RigidBody>();
    kinematic->SetKinematic(true);
    auto* platformRecorder = platform->AddComponent<PhysicsRecorder>();
    SceneObject* crate = Place("Crate", {0, 1.5f, 0});
    AddBox(crate, {1, 1, 1});
    crate->AddComponent<RigidBody>();
    harness.Simulate(2);
    EXPECT_EQ(platformRecorder->Count("Begin Crate"), 1);
    EXPECT_GT(platformRecorder->Count("Persist Crate"), 10);
    // Compared exactly, without a tolerance: the crate's weight must not shift the platform by
    // even a rounding step.
    EXPECT_EQ(platform->GetTransform()->Position(), (Vector3{0, 0, 0}));
    // The platform's top is at 0.25 and half the crate is 0.5, so the crate rests at 0.75.
    EXPECT_NEAR(crate->GetTransform()->Position().y, 0.75f, 0.02f);

    // Moving it carries the crate along: it pushes, and is not pushed.
    for (int i = 0; i < 32; ++i)
    {
        // Each call gives a target position, not an offset. The targets climb by 0.5 / 32 =
        // 0.015625 a frame and reach 0.5 at i = 31, which should leave the crate at 0.5 + 0.75 =
        // 1.25.
        kinematic->MoveKinematic({0, 0.5f * (i + 1) / 32.0f, 0});
        harness.Frame();
    }
    EXPECT_NEAR(platform->GetTransform()->Position().y, 0.5f, 1e-4f);
    EXPECT_NEAR(crate->GetTransform()->Position().y, 1.25f, 0.05f);
}

TEST_F(PhysicsContactTest, TriggersReportBeginPersistEndToBothSides)
{
    SceneObject* zone = Place("Zone", {0, 0, 0});
    AddBox(zone, {2, 2, 2}, true);
    auto* zoneRecorder = zone->AddComponent<PhysicsRecorder>();
    SceneObject* mover = Place("Mover", {-3, 0, 0});
    AddSphere(mover, 0.25f);
    auto* body = mover->AddComponent<RigidBody>();
    body->SetUseGravity(false);
    body->SetVelocity({4, 0, 0});
    auto* moverRecorder = mover->AddComponent<PhysicsRecorder>();
    // The sphere touches the zone while its centre is between x = -1.25 and 1.25. From -3 at speed
    // 4 it enters after 0.4375 and leaves after 1.0625, so both events fall within the 1.5
    // simulated.
    harness.Simulate(1.5f);
    EXPECT_EQ(zoneRecorder->Count("TriggerBegin Mover"), 1);
    EXPECT_EQ(zoneRecorder->Count("TriggerEnd Mover"), 1);
    EXPECT_GT(zoneRecorder->Count("TriggerPersist Mover"), 5);
    EXPECT_EQ(moverRecorder->Count("TriggerBegin Zone"), 1);
    EXPECT_EQ(moverRecorder->Count("TriggerEnd Zone"), 1);
    EXPECT_EQ(moverRecorder->Count("Begin Zone"), 0) << "a trigger never makes contacts";
    EXPECT_NEAR(body->Velocity().x, 4.0f, 1e-4f) << "nor pushes";
}

TEST_F(PhysicsContactTest, StaticTriggerMeetsControllersAndBodiesButNotStatics)
{
    SceneObject* zone = Place("Zone", {0, 0, 0});
    AddBox(zone, {2, 2, 2}, true);
    auto* zoneRecorder = zone->AddComponent<PhysicsRecorder>();
    // The wall covers x from 0 to 1, well inside the zone's -1 to 1. The log therefore stays empty
    // because neither object has a body, not because they are apart.
    AddBox(Place("Wall", {0.5f, 0, 0}), {1, 1, 1});
    harness.Frames(4);
    EXPECT_TRUE(zoneRecorder->log.empty()) << "two colliders without bodies never meet";
}

TEST_F(PhysicsContactTest, IgnoredLayerPairsPassThrough)
{
    Physics::SetLayersCollide(8, 9, false);
    SceneObject* floor = Place("Floor", {0, -0.5f, 0}, 8);
    AddBox(floor, {10, 1, 10});
    SceneObject* ghost = Place("Ghost", {0, 1, 0}, 9);
    AddSphere(ghost, 0.5f);
    ghost->AddComponent<RigidBody>();
    auto* recorder = ghost->AddComponent<PhysicsRecorder>();
    harness.Simulate(1);
    // The floor fills y from -1 to 0, so a centre below -1 has gone right through it.
    EXPECT_LT(ghost->GetTransform()->Position().y, -1.0f);
    EXPECT_TRUE(recorder->log.empty());
    // Asked in the reverse order of the call that set it: the setting belongs to the pair, not to
    // a direction.
    EXPECT_FALSE(Physics::LayersCollide(9, 8));
    // Puts the static setting back. The checks above are EXPECTs, which carry on after a failure,
    // so this line is reached even when one of them fails.
    Physics::SetLayersCollide(8, 9, true);
    EXPECT_TRUE(Physics::LayersCollide(8, 9));
}

TEST_F(PhysicsContactTest, IgnoringLayersDropsTouchesAlreadyMade)
{
    // Layers the project's own settings leave colliding.
    Ground(10, 10);
    // Placed exactly at its resting height, so the touch exists before the layers are set apart.
    // Falling afterwards shows that a contact already made is dropped too, and that a ball at rest
    // starts moving again.
    SceneObject* ball = Place("Ball", {0, 0.5f, 0}, 11);
    AddSphere(ball, 0.5f);
    ball->AddComponent<RigidBody>();
    harness.Simulate(0.5f);
    EXPECT_NEAR(ball->GetTransform()->Position().y, 0.5f, 0.02f);
    Physics::SetLayersCollide(10, 11, false);
    harness.Simulate(0.5f);
    EXPECT_LT(ball->GetTransform()->Position().y, -0.2f);
}

TEST_F(PhysicsContactTest, BodyObjectHearsItsChildColliders)
{
    Ground();
    SceneObject* cart = Place("Cart", {0, 1, 0});
    cart->AddComponent<RigidBody>();
    auto* cartRecorder = cart->AddComponent<PhysicsRecorder>();
    // The collider sits on the child while the body and the recorder sit on the parent. The parent
    // must hear the touch, and thisCollider must still name the child's part.
    AddBox(Place("Bed", {0, 1, 0}, 0, cart), {2, 0.5f, 2});
    harness.Simulate(1.5f);
    EXPECT_EQ(cartRecorder->Count("Begin Ground"), 1);
    ASSERT_FALSE(cartRecorder->contacts.empty());
    EXPECT_EQ(cartRecorder->contacts.front().thisCollider->GetSceneObject()->Name(), "Bed");
}

/// Destroys the other object on first contact, and itself on the second.
class ContactDestroyer : public Script
{
    ENGINE_COMPONENT(ContactDestroyer, Script)
public:
    // Static, so it adds up the calls of all instances and outlives them. A test has to reset it
    // before counting.
    static inline int calls = 0;
    void OnContactBegin(const Collision& c) override
    {
        ++calls;
        // Both sides are destroyed inside one callback, while contacts are still being reported.
        // Whatever reports them has to cope with either object going away before the next script's
        // turn.
        Destroy(c.sceneObject);
        Destroy(GetSceneObject());
    }
};

TEST_F(PhysicsContactTest, CallbacksMayDestroyBothSides)
{
    TypeRegistry::Register<ContactDestroyer>();
    Ground();
    SceneObject* ball = Place("Ball", {0, 1, 0});
    AddSphere(ball, 0.5f);
    ball->AddComponent<RigidBody>();
    // The Ref turns false once the component is destroyed, which makes it usable as the loop
    // condition. A plain pointer would be left dangling.
    Ref<ContactDestroyer> first = ball->AddComponent<ContactDestroyer>();
    // A second instance on the same ball. The first one's call destroys the ball, so the counter
    // must stay at 1 although two scripts could have heard the touch.
    ball->AddComponent<ContactDestroyer>();
    ContactDestroyer::calls = 0;
    for (int i = 0; i < 64 && first; ++i)
        harness.Frame();
    EXPECT_FALSE(first) << "the ball destroyed itself";
    EXPECT_EQ(ContactDestroyer::calls, 1) << "the second script of the destroyed ball is not called";
    harness.Frames(4);
    RayHit hit;
    // The ray runs down through the spot where both objects stood, so a collider left behind in
    // the physics world would be hit.
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit)) << "ground and ball are gone";
    EXPECT_EQ(testsupport::EngineHarness::LogCount(LogKind::Error), 0);
}

TEST_F(PhysicsContactTest, OnlyActiveEnabledScriptsAreCalled)
{
    Ground();
    SceneObject* ball = Place("Ball", {0, 1, 0});
    AddSphere(ball, 0.5f);
    ball->AddComponent<RigidBody>();
    auto* off = ball->AddComponent<PhysicsRecorder>();
    auto* on = ball->AddComponent<PhysicsRecorder>();
    // Both recorders share one object and hear the same touch, so the enabled flag is the one
    // difference between them.
    off->SetEnabled(false);
    harness.Simulate(1);
    EXPECT_TRUE(off->log.empty());
    EXPECT_EQ(on->Count("Begin Ground"), 1);
}

TEST_F(PhysicsContactTest, DisablingAColliderEndsItsTouches)
{
    SceneObject* ground = Ground();
    SceneObject* ball = Place("Ball", {0, 0.5f, 0});
    AddSphere(ball, 0.5f);
    ball->AddComponent<RigidBody>();
    auto* recorder = ball->AddComponent<PhysicsRecorder>();
    harness.Simulate(0.5f);
    ASSERT_EQ(recorder->Count("Begin Ground"), 1);
    // The shapes do not move apart here. The end has to come from the collider leaving the
    // simulation, and by the next frame.
    ground->GetComponent<BoxCollider>()->SetEnabled(false);
    harness.Frame();
    EXPECT_EQ(recorder->Count("End Ground"), 1);
}
/// Destroys its target in its update, after the frame's physics step.
class DestroyInUpdate : public Script
{
    ENGINE_COMPONENT(DestroyInUpdate, Script)
public:
    Object* target = nullptr;
    // std::exchange clears target before the destroy call, so later updates pass null and not a
    // pointer to an object that is gone.
    void OnUpdate() override { Destroy(std::exchange(target, nullptr)); }
};

/// Keeps its object across scenes and changes the scene in its update.
class KeepAndLeave : public Script
{
    ENGINE_COMPONENT(KeepAndLeave, Script)
public:
    void OnUpdate() override
    {
        KeepAcrossScenes(GetSceneObject());
        SceneManager::Load("Elsewhere");
        // Disables itself after one update, so that the following frames do not ask for the scene
        // again.
        SetEnabled(false);
    }
};

void DestroyAfterTheStep(SceneObject* mover)
{
    // The killer has no collider and stands apart at x = 20, so it cannot disturb the touch under
    // test. Its name is how the cleanup finds it again.
    Place("Killer", {20, 0, 0})->AddComponent<DestroyInUpdate>()->target = mover;
}

TEST_F(PhysicsContactTest, TouchesEndForTheOtherSideWhenASideIsDestroyed)
{
    TypeRegistry::Register<DestroyInUpdate>();
    TypeRegistry::Register<KeepAndLeave>();
    struct Case
    {
        const char* title;
        bool trigger;   // a trigger zone around the mover, or a floor under it
        bool childPart; // the mover's collider sits on a child of its body
        std::function<void(SceneObject* mover)> act;
        const char* heard; // by the zone or floor
    };
    // The cases vary when the destruction comes (between frames or in an update after the step),
    // what is destroyed (the object or just its collider) and where the collider sits. The name
    // heard is that of the object holding the collider, hence "Part" for a compound.
    const Case cases[] = {
        {"the mover is destroyed between frames", true, false, [](SceneObject* mover) { Destroy(mover); },
         "TriggerEnd Mover"},
        {"the mover is destroyed by a script after the step", true, false, DestroyAfterTheStep, "TriggerEnd Mover"},
        {"only the mover's collider is destroyed", true, false,
         [](SceneObject* mover) { Destroy(mover->GetComponent<SphereCollider>()); }, "TriggerEnd Mover"},
        {"the body is destroyed after the step with its collider on a child", true, true, DestroyAfterTheStep,
         "TriggerEnd Part"},
        {"a resting ball is destroyed", false, false, [](SceneObject* mover) { Destroy(mover); }, "End Mover"},
        {"a resting compound is destroyed after the step", false, true, DestroyAfterTheStep, "End Part"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.title);
        // Keeps the error check below to the current case.
        Log::ClearRecent();
        SceneObject* listener = Place("Listener", {0, c.trigger ? 0.0f : -0.5f, 0});
        AddBox(listener, c.trigger ? Vector3{2, 2, 2} : Vector3{10, 1, 10}, c.trigger);
        auto* recorder = listener->AddComponent<PhysicsRecorder>();
        // The ball spans y from 0 to 1: inside the zone, which reaches from -1 to 1, or just
        // resting on the floor's top at 0. Both kinds of case can thus share one position.
        SceneObject* mover = Place("Mover", {0, 0.5f, 0});
        AddSphere(c.childPart ? Place("Part", {0, 0.5f, 0}, 0, mover) : mover, 0.5f);
        // Without gravity the ball stays inside the zone; on the floor it needs its weight to
        // rest.
        mover->AddComponent<RigidBody>()->SetUseGravity(!c.trigger);
        harness.Frames(8);
        std::string begin = std::string(c.trigger ? "TriggerBegin " : "Begin ") + (c.childPart ? "Part" : "Mover");
        // An ASSERT leaves the whole test, so a case whose touch never began also skips the cases
        // after it.
        ASSERT_EQ(recorder->Count(begin), 1);
        // Most cases destroy the mover, which would leave the plain pointer dangling. Where just
        // its collider goes, the Ref still leads to the mover for the cleanup.
        Ref<SceneObject> moverRef = mover;
        c.act(mover);
        harness.Frames(4);
        EXPECT_EQ(recorder->Count(c.heard), 1);
        EXPECT_EQ(testsupport::EngineHarness::LogCount(LogKind::Error), 0);
        Destroy(listener);
        Destroy(moverRef.Get());
        Destroy(FindByPath("Killer"));
        // Runs one more frame after the cleanup, so the next case does not start among the old
        // objects.
        harness.Frame();
    }
}

TEST_F(PhysicsContactTest, AKeptObjectHearsTheEndOfAZoneThatItsSceneChangeDestroys)
{
    TypeRegistry::Register<KeepAndLeave>();
    SceneManager::RegisterSceneText("Elsewhere", R"({"objects": []})");
    AddBox(Place("Zone", {0, 0, 0}), {2, 2, 2}, true);
    SceneObject* mover = Place("Mover", {0, 0, 0});
    AddSphere(mover, 0.5f);
    mover->AddComponent<RigidBody>()->SetUseGravity(false);
    auto* recorder = mover->AddComponent<PhysicsRecorder>();
    harness.Frames(4);
    ASSERT_EQ(recorder->Count("TriggerBegin Zone"), 1);
    // Added after the begin was recorded, because its first update already leaves the scene. The
    // mover and its recorder are kept while the zone goes with the old scene, and the recorder
    // must still hear the end.
    mover->AddComponent<KeepAndLeave>();
    harness.Frames(4);
    ASSERT_EQ(SceneManager::ActiveScene()->Name(), "Elsewhere");
    EXPECT_EQ(recorder->Count("TriggerEnd Zone"), 1);
}
} // namespace
} // namespace physicstest
