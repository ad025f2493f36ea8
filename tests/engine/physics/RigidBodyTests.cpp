/*
 * Checks how a rigid body turns forces, damping, gravity and direct changes of its transform into
 * motion. Most tests take a gravity-free body of mass 2 from FreeBody, change it, run the harness
 * for some frames or seconds and compare with a value worked out from the fixed step of 1/64.
 * Where a change must show at once, the body is read back without a frame in between. The last
 * tests carry objects across a scene change and check that they go on moving and answering
 * queries.
 */
#include "PhysicsTestSupport.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace physicstest
{
namespace
{
class RigidBodyTest : public ::testing::Test
{
protected:
    /// A free body of mass 2 (a unit box) without gravity at the origin.
    RigidBody* FreeBody()
    {
        SceneObject* o = Place("Body", {0, 0, 0});
        AddBox(o, {1, 1, 1});
        auto* body = o->AddComponent<RigidBody>();
        body->SetMass(2);
        body->SetUseGravity(false);
        // Without damping a spin keeps its rate, which the tests that expect an exact angle after
        // a given time rely on.
        body->SetAngularDamping(0);
        return body;
    }
    testsupport::EngineHarness harness;
};

struct ForceCase
{
    const char* name;
    ForceKind mode;
    /// Velocity after one fixed step when pushed by (4, 0, 0) once before it (mass 2, step 1/64).
    float velocity;
};

// Joins the fixture with the parameter interface, so TEST_P can use both FreeBody and GetParam.
class ForceModeTest : public RigidBodyTest, public ::testing::WithParamInterface<ForceCase>
{
};

TEST_P(ForceModeTest, OnePushGivesTheExpectedVelocity)
{
    RigidBody* body = FreeBody();
    harness.Frame();
    body->AddForce({4, 0, 0}, GetParam().mode);
    harness.Frame();
    EXPECT_NEAR(body->Velocity().x, GetParam().velocity, 1e-4f);
    // The second frame has no push. A force that was still applied would add to the velocity
    // again, and an impulse that was not kept would drop out of it.
    harness.Frame();
    EXPECT_NEAR(body->Velocity().x, GetParam().velocity, 1e-4f) << "forces last one step, impulses are kept";
}

// Newtons divides by the mass and scales by the step (4 / 2 / 64 = 0.03125), Accel leaves the mass
// out (0.0625), Impulse leaves the step out (2) and DeltaV leaves out both (4).
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ForceCase{"Newtons", ForceKind::Newtons, 4.0f / 2 / 64},
                                           ForceCase{"Accel", ForceKind::Accel, 4.0f / 64},
                                           ForceCase{"Impulse", ForceKind::Impulse, 4.0f / 2},
                                           ForceCase{"DeltaV", ForceKind::DeltaV, 4.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RigidBodyTest, GravityFallsAndCanBeSwitchedOff)
{
    RigidBody* body = FreeBody();
    body->SetUseGravity(true);
    harness.Simulate(1);
    EXPECT_NEAR(body->Velocity().y, -9.81f, 0.01f);
    // Moving in steps of 1/64 can shift the fall by about 9.81 / 128 = 0.077 from the exact 4.905,
    // which the tolerance of 0.1 has to cover.
    EXPECT_NEAR(body->GetTransform()->Position().y, -0.5f * 9.81f, 0.1f);
    body->SetUseGravity(false);
    Vector3 v = body->Velocity();
    harness.Simulate(0.5f);
    EXPECT_NEAR(body->Velocity().y, v.y, 1e-4f);
}

TEST_F(RigidBodyTest, DragSlowsByOnePlusDragTimesStep)
{
    RigidBody* body = FreeBody();
    body->SetLinearDamping(2);
    body->SetVelocity({10, 0, 0});
    harness.Frame();
    // The expected value is 10 / 1.03125 = 9.697. Multiplying by 1 - 2/64 would give 9.6875, which
    // the tolerance tells apart.
    EXPECT_NEAR(body->Velocity().x, 10.0f / (1 + 2.0f / 64), 1e-3f);
}

TEST_F(RigidBodyTest, AngularVelocityTurnsForwardTowardRightAboutUp)
{
    RigidBody* body = FreeBody();
    // The rate is in radians per second, so one second makes a quarter turn and forward goes from
    // +z to +x.
    body->SetAngularVelocity({0, Scalar::Pi / 2, 0});
    harness.Simulate(1);
    Vector3 forward = body->GetTransform()->Forward();
    EXPECT_NEAR(forward.x, 1.0f, 0.02f);
    EXPECT_NEAR(forward.z, 0.0f, 0.02f);
}

TEST_F(RigidBodyTest, FrozenAxesDoNotTurn)
{
    RigidBody* body = FreeBody();
    body->SetRotationLocks(true, true, false);
    // DeltaV adds to the angular velocity directly, so the free axis reads exactly 5 without a
    // frame or any inertia in the sum, and the locked axes stay at 0.
    body->AddTorque({5, 5, 5}, ForceKind::DeltaV);
    EXPECT_EQ(body->AngularVelocity().x, 0.0f);
    EXPECT_EQ(body->AngularVelocity().y, 0.0f);
    EXPECT_EQ(body->AngularVelocity().z, 5.0f);
}

TEST_F(RigidBodyTest, ForceAtAnOffsetPointAlsoTurns)
{
    RigidBody* body = FreeBody();
    body->AddForceAtPoint({0, 0, 1}, {1, 0, 0}, ForceKind::Impulse);
    // An impulse of 1 on mass 2 gives 0.5. The turn follows the cross product of offset and push,
    // (1, 0, 0) x (0, 0, 1) = (0, -1, 0), hence the negative y below.
    EXPECT_NEAR(body->Velocity().z, 0.5f, 1e-5f);
    EXPECT_LT(body->AngularVelocity().y, 0.0f) << "pushing +z at +x turns toward -x about up";
}

TEST_F(RigidBodyTest, CenterOfMassMovesTheBodyFrameNotTheObject)
{
    RigidBody* body = FreeBody();
    body->SetCenterOfMass({0, -1, 0});
    EXPECT_NEAR(body->WorldCenterOfMass().y, -1.0f, 1e-5f);
    // With no gravity or spin the object must stay where it is, so the offset of the centre of
    // mass must not leak into the transform.
    harness.Frames(4);
    EXPECT_NEAR(body->GetTransform()->Position().y, 0.0f, 1e-5f);
    body->SetAngularVelocity({0, 0, 1});
    harness.Simulate(0.5f);
    // Half a radian about the point one unit below: the object swings to (-sin 0.5, cos 0.5 - 1).
    EXPECT_NEAR(body->GetTransform()->Position().x, -std::sin(0.5f), 0.01f);
    EXPECT_NEAR(body->GetTransform()->Position().y, std::cos(0.5f) - 1, 0.01f);
}

TEST_F(RigidBodyTest, MovingTheTransformTeleportsADynamicBody)
{
    RigidBody* body = FreeBody();
    body->SetVelocity({1, 0, 0});
    harness.Frame();
    body->GetTransform()->SetPosition({0, 10, 0});
    harness.Frame();
    // Only y is compared with the new position, as the velocity that was kept goes on moving the
    // body along x.
    EXPECT_NEAR(body->GetTransform()->Position().y, 10.0f, 1e-4f);
    EXPECT_NEAR(body->Velocity().x, 1.0f, 1e-4f);
}

TEST_F(RigidBodyTest, VelocityAndImpulsesBeforeEnablingAreKept)
{
    SceneObject* o = Place("Late", {0, 0, 0});
    // The object is inactive before the body is added, so the velocity of 3 and the push of 2 have
    // to be held until activation. Together they give 5 units per second, or z = 5 after one
    // second.
    o->SetActive(false);
    AddBox(o, {1, 1, 1});
    auto* body = o->AddComponent<RigidBody>();
    body->SetUseGravity(false);
    body->SetVelocity({0, 0, 3});
    body->AddForce({0, 0, 2}, ForceKind::DeltaV);
    o->SetActive(true);
    harness.Simulate(1);
    EXPECT_NEAR(o->GetTransform()->Position().z, 5.0f, 0.05f);
    // The velocity must stay readable after the object is deactivated again.
    o->SetActive(false);
    EXPECT_NEAR(body->Velocity().z, 5.0f, 1e-4f);
}

TEST_F(RigidBodyTest, SleepsAtRestAndWakesWhenPushed)
{
    Ground();
    SceneObject* o = Place("Crate", {0, 0.5f, 0});
    AddBox(o, {1, 1, 1});
    auto* body = o->AddComponent<RigidBody>();
    harness.Simulate(4);
    EXPECT_TRUE(body->IsSleeping());
    // The push itself must wake the body, before any step runs. One step then lifts the crate by
    // about (5 - 9.81 / 64) / 64 = 0.076, from 0.5 to past the 0.55 checked below.
    body->AddForce({0, 5, 0}, ForceKind::DeltaV);
    EXPECT_FALSE(body->IsSleeping());
    harness.Frame();
    EXPECT_GT(o->GetTransform()->Position().y, 0.55f);
}

TEST_F(RigidBodyTest, KeptObjectsSimulateInTheirOwnWorldAndAnswerQueries)
{
    SceneObject* o = Place("Kept", {0, 0, 5});
    AddBox(o, {1, 1, 1});
    auto* body = o->AddComponent<RigidBody>();
    body->SetUseGravity(false);
    body->SetVelocity({0, 1, 0});
    KeepAcrossScenes(o);
    harness.Frame();
    SceneManager::CreateEmpty("Next");
    harness.Simulate(1);
    EXPECT_NEAR(o->GetTransform()->Position().y, 1.0f, 0.05f);
    RayHit hit;
    // The ray starts at the box's current height, because the box has moved up by about one unit
    // since it was placed.
    ASSERT_TRUE(Physics::Raycast({0, o->GetTransform()->Position().y, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.rigidBody, body);
}
/// Keeps its object across scenes and changes the scene in its first update, after the frame's physics step.
class KeepAndLoad : public Script
{
    ENGINE_COMPONENT(KeepAndLoad, Script)
public:
    void OnUpdate() override
    {
        // The component moves to the next scene with its object and goes on being updated, so
        // without this flag it would load the scene again at every update.
        if (std::exchange(m_done, true))
            return;
        KeepAcrossScenes(GetSceneObject());
        SceneManager::Load("Other");
    }

private:
    bool m_done = false;
};

TEST_F(RigidBodyTest, AnObjectKeptInTheFrameOfASceneChangeKeepsItsCollidersAndBodies)
{
    TypeRegistry::Register<KeepAndLoad>();
    SceneManager::RegisterSceneText("Other", R"({"objects": []})");
    SceneObject* keeper = Place("Keeper", {0, 0, 0});
    AddBox(keeper, {1, 1, 1});
    SceneObject* ball = Place("Ball", {5, 10, 0}, 0, keeper);
    AddSphere(ball, 0.5f);
    ball->AddComponent<RigidBody>();
    // Runs once before the script is added, so the colliders and the body have already been
    // through a frame when the scene changes.
    harness.Frame();
    keeper->AddComponent<KeepAndLoad>();
    harness.Frames(2);
    ASSERT_EQ(SceneManager::ActiveScene()->Name(), "Other");
    ASSERT_EQ(keeper->GetScene(), SceneManager::KeptScene());
    RayHit hit;
    // The ray is at x = 0 and the ball at x = 5, so only the keeper's own box can answer it.
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit)) << "the kept box answers queries";
    float y = ball->GetTransform()->Position().y;
    // 32 frames are half a second, in which gravity alone brings the ball down by 0.5 * 9.81 *
    // 0.25 = 1.23, more than the 1 asked for.
    harness.Frames(32);
    EXPECT_LT(ball->GetTransform()->Position().y, y - 1) << "the kept ball falls on";
}
} // namespace
} // namespace physicstest
