/*
 * Checks the aim, look-at and full-body solvers and the recoil modifier on small hierarchies of
 * transforms whose rest positions can be worked out by hand. Each fixture builds its bones,
 * attaches a solver and connects it to a target; a test then moves the target, sets weights, calls
 * Update and compares the resulting pose with a known point, angle or bone length. Most of these
 * updates are called directly, while the self-updating and recoil tests also step the harness to
 * let time pass. The last test builds the same components from scene text and reads their settings
 * back.
 */
#include "engine/core/Find.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ik/AimSolver.h"
#include "engine/ik/FullBodySolver.h"
#include "engine/ik/LookAtSolver.h"
#include "engine/ik/RecoilModifier.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;
using testsupport::EngineHarness;

namespace
{
// Passes when the distance between the points is at most the tolerance. Returning an
// AssertionResult, not a bool, puts both points into the failure message.
testing::AssertionResult Near(Vector3 a, Vector3 b, float tolerance = 1e-3f)
{
    if (Vector3::Distance(a, b) <= tolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not within " << tolerance
                                       << " of (" << b.x << ", " << b.y << ", " << b.z << ")";
}

/// Spine -> Chest -> Arm -> Muzzle, the muzzle ahead of the arm and off the bones' axis.
class AimSolverTest : public ::testing::Test
{
protected:
    // The bones have no rotation at rest, so the offsets simply add up: the muzzle starts at (0.3,
    // 1.4, 0.8), looking along +z. Tests below rely on these numbers.
    void SetUp() override
    {
        spine = harness.Create("Spine")->GetTransform();
        chest = harness.Create("Chest", spine->GetSceneObject())->GetTransform();
        chest->SetLocalPosition({0, 1, 0});
        arm = harness.Create("Arm", chest->GetSceneObject())->GetTransform();
        arm->SetLocalPosition({0.3f, 0.4f, 0.2f});
        muzzle = harness.Create("Muzzle", arm->GetSceneObject())->GetTransform();
        muzzle->SetLocalPosition({0, 0, 0.6f});
        target = harness.Create("Target")->GetTransform();
        solver = spine->GetSceneObject()->AddComponent<AimSolver>();
        solver->SetChain({spine, chest, arm});
        solver->SetAimTransform(muzzle);
        solver->SetTarget(target);
    }
    // Degrees between where the muzzle points and where the target lies. It is measured from the
    // muzzle's current position, which moves as the bones turn.
    float AimError() const { return Vector3::Angle(muzzle->Forward(), target->Position() - muzzle->Position()); }

    EngineHarness harness;
    Transform* spine = nullptr;
    Transform* chest = nullptr;
    Transform* arm = nullptr;
    Transform* muzzle = nullptr;
    Transform* target = nullptr;
    AimSolver* solver = nullptr;
};

// Spread around the chain: to both sides, steeply above, below, behind, and far ahead at muzzle
// height.
const std::vector<Vector3> AimTargets = {{5, 2, 3}, {-4, 1, 6}, {0, 6, 1}, {2, -3, 4}, {0.5f, 1, -6}, {0, 1.4f, 20}};
} // namespace

TEST_F(AimSolverTest, at_full_weight_the_aim_axis_points_at_the_target)
{
    // The bones are not reset between targets, so each solve has to succeed whatever pose the one
    // before it left.
    for (Vector3 p : AimTargets)
    {
        target->SetPosition(p);
        solver->Update();
        EXPECT_LT(AimError(), 0.5f) << "target (" << p.x << ", " << p.y << ", " << p.z << ")";
    }
}

TEST_F(AimSolverTest, at_zero_weight_the_bones_stay)
{
    target->SetPosition({5, 2, 3});
    // The unary plus turns each lambda into a plain function pointer. Without it the two lambdas
    // have different types and the braced list could not be deduced.
    for (auto setWeights : {+[](AimSolver& s) { s.SetWeight(0); }, +[](AimSolver& s) { s.SetPositionWeight(0); }})
    {
        // Puts both weights back to 1, so the second pass tests a zero position weight alone.
        solver->SetWeight(1);
        solver->SetPositionWeight(1);
        setWeights(*solver);
        solver->Update();
        EXPECT_TRUE(Near(muzzle->Forward(), {0, 0, 1}, 1e-6f));
        EXPECT_TRUE(Near(muzzle->Position(), {0.3f, 1.4f, 0.8f}, 1e-6f));
    }
}

TEST_F(AimSolverTest, a_partial_weight_holds_its_share_frame_after_frame)
{
    target->SetPosition({6, 1.4f, 0.8f}); // 90 degrees to the right of the muzzle's rest direction
    solver->SetPositionWeight(0.5f);
    solver->Update();
    float first = Vector3::Angle(muzzle->Forward(), {0, 0, 1});
    // Half of 90 degrees is 45. The range is wide because the muzzle also shifts while the chain
    // turns, which changes the direction to the target.
    EXPECT_GT(first, 30.0f);
    EXPECT_LT(first, 60.0f);
    // If a solve started from the last result and not from the rest pose, each one would take half
    // of what remains, going from 45 to about 67 degrees and on toward 90.
    for (int i = 0; i < 10; ++i)
        solver->Update();
    EXPECT_NEAR(Vector3::Angle(muzzle->Forward(), {0, 0, 1}), first, 1e-3f);

    // Turning the solver off gives the bones back; a disabled solver does nothing when updated.
    solver->SetEnabled(false);
    EXPECT_TRUE(Near(muzzle->Forward(), {0, 0, 1}, 1e-6f));
    solver->Update();
    EXPECT_TRUE(Near(muzzle->Forward(), {0, 0, 1}, 1e-6f));
}

TEST_F(AimSolverTest, a_self_updating_solver_aims_in_the_late_frame_step)
{
    target->SetPosition({-4, 1, 6});
    harness.Frame();
    // The frame alone must not aim: at rest the muzzle is about 40 degrees off this target.
    EXPECT_GT(AimError(), 10.0f);
    solver->SetUpdateSelf(true);
    harness.Frame();
    EXPECT_LT(AimError(), 0.5f);
}

TEST(LookAtSolverTest, the_head_faces_the_target_within_its_clamp)
{
    EngineHarness harness;
    Transform* spine = harness.Create("Spine")->GetTransform();
    Transform* head = harness.Create("Head", spine->GetSceneObject())->GetTransform();
    head->SetLocalPosition({0, 0.6f, 0});
    Transform* target = harness.Create("Target")->GetTransform();
    target->SetPosition({4, 0.6f, 4}); // 45 degrees to the right
    auto* solver = spine->GetSceneObject()->AddComponent<LookAtSolver>();
    solver->SetSpine({spine});
    solver->SetHead(head);
    solver->SetTarget(target);
    // With no clamp, the full 45 degrees are allowed.
    solver->SetClampWeight(0);
    solver->Update();
    EXPECT_NEAR(Vector3::Angle(head->Forward(), target->Position() - head->Position()), 0.0f, 0.1f);
    // The single spine bone turns 22.5 degrees and the head adds the other 22.5. The head sits
    // straight above the spine, so the turn doesn't move it and the angle to the target stays 45.
    EXPECT_NEAR(Vector3::Angle(spine->Forward(), {0, 0, 1}), 22.5f, 0.1f); // the body takes half the turn

    solver->SetClampWeight(0.9f); // at most 18 degrees from the pose before solving
    solver->Update();
    // The target still asks for 45 degrees, so the result rests exactly on the limit, which is a
    // tenth of 180.
    EXPECT_NEAR(Vector3::Angle(head->Forward(), {0, 0, 1}), 18.0f, 0.1f);
}

namespace
{
/// A body with a pelvis and a left arm (shoulder, elbow, hand) hanging down, the elbow a little forward.
class FullBodySolverTest : public ::testing::Test
{
protected:
    // The offsets put the shoulder at (-0.2, 1.5, 0), the elbow at (-0.2, 1.2, 0.1) and the hand
    // at (-0.2, 0.9, 0.1). The upper arm is about 0.316 long and the forearm 0.3, so the hand
    // reaches about 0.616 from the shoulder.
    void SetUp() override
    {
        pelvis = harness.Create("Pelvis")->GetTransform();
        pelvis->SetPosition({0, 1, 0});
        shoulder = harness.Create("Shoulder", pelvis->GetSceneObject())->GetTransform();
        shoulder->SetLocalPosition({-0.2f, 0.5f, 0});
        elbow = harness.Create("Elbow", shoulder->GetSceneObject())->GetTransform();
        elbow->SetLocalPosition({0, -0.3f, 0.1f});
        hand = harness.Create("Hand", elbow->GetSceneObject())->GetTransform();
        hand->SetLocalPosition({0, -0.3f, 0});
        grip = harness.Create("Grip")->GetTransform();
        solver = pelvis->GetSceneObject()->AddComponent<FullBodySolver>();
        solver->SetPelvis(pelvis);
        // A reference, so the assignments below change the solver's own limb and not a copy.
        IkLimb& arm = solver->Limb(BodyEffector::LeftHand);
        arm.upper = shoulder;
        arm.middle = elbow;
        arm.end = hand;
    }
    EngineHarness harness;
    Transform* pelvis = nullptr;
    Transform* shoulder = nullptr;
    Transform* elbow = nullptr;
    Transform* hand = nullptr;
    Transform* grip = nullptr;
    FullBodySolver* solver = nullptr;
};
} // namespace

TEST_F(FullBodySolverTest, a_hand_effector_brings_the_hand_to_its_target_with_the_lengths_kept)
{
    // About 0.46 from the shoulder, well within the arm's reach, so the hand can arrive exactly.
    grip->SetPosition({-0.1f, 1.3f, 0.4f});
    grip->SetEulerAngles({0, 0, 45});
    IkEffector& left = solver->Effector(BodyEffector::LeftHand);
    left.target = grip;
    left.positionWeight = 1;
    left.rotationWeight = 1;
    // Measured before solving, so the check afterwards shows that the elbow was moved by turning
    // bones and not by stretching them.
    float upperLength = Vector3::Distance(shoulder->Position(), elbow->Position());
    solver->Update();
    EXPECT_TRUE(Near(hand->Position(), grip->Position()));
    EXPECT_TRUE(Quaternion::NearlyEqual(hand->Rotation(), grip->Rotation(), 0.01f));
    EXPECT_NEAR(Vector3::Distance(shoulder->Position(), elbow->Position()), upperLength, 1e-4f);
    EXPECT_NEAR(Vector3::Distance(elbow->Position(), hand->Position()), 0.3f, 1e-4f);

    // Out of reach: the arm stretches straight toward the target.
    grip->SetPosition({-0.2f, 1.5f, 2});
    // The grip is now 2 units from the shoulder, over three times the reach. The hand can't
    // arrive, so the check compares directions only.
    solver->Update();
    Vector3 toGrip = (grip->Position() - shoulder->Position()).Normalized();
    EXPECT_TRUE(Near((hand->Position() - shoulder->Position()).Normalized(), toGrip));

    // No weight: the animated pose stays.
    left.positionWeight = 0;
    // Both weights must be zero to let go of the hand; the expected point is the rest position
    // from SetUp, although the solver has already moved the arm twice.
    left.rotationWeight = 0;
    solver->Update();
    EXPECT_TRUE(Near(hand->Position(), {-0.2f, 0.9f, 0.1f}));
}

TEST_F(FullBodySolverTest, the_bend_goal_chooses_the_side_the_elbow_goes)
{
    // About 0.45 from the shoulder, less than the arm's length, so the elbow has to leave the
    // straight line. The x matches the shoulder's, so any sideways shift of the elbow comes from
    // the bend.
    grip->SetPosition({-0.2f, 1.1f, 0.2f});
    Transform* bend = harness.Create("Bend")->GetTransform();
    bend->SetPosition({-2, 1.3f, 0.1f}); // far out to the left
    IkEffector& left = solver->Effector(BodyEffector::LeftHand);
    left.target = grip;
    left.positionWeight = 1;
    solver->Limb(BodyEffector::LeftHand).bendGoal = bend;
    solver->Limb(BodyEffector::LeftHand).bendGoalWeight = 1;
    solver->Update();
    EXPECT_TRUE(Near(hand->Position(), grip->Position()));
    // With these lengths the elbow stands about 0.21 off the line from shoulder to grip. A bend
    // toward the goal therefore clears the 0.1 margin, while the rest pose has no sideways offset
    // at all.
    EXPECT_LT(elbow->Position().x, shoulder->Position().x - 0.1f);
}

TEST_F(FullBodySolverTest, the_body_effector_moves_the_pelvis)
{
    grip->SetPosition({2, 0.5f, 3});
    IkEffector& body = solver->Effector(BodyEffector::Body);
    body.target = grip;
    body.positionWeight = 1;
    solver->SetPositionWeight(0.5f); // the solver's weight scales every effector
    solver->Update();
    // Halfway from the pelvis at (0, 1, 0) to the grip at (2, 0.5, 3): the effector's weight of 1
    // times the solver's 0.5.
    EXPECT_TRUE(Near(pelvis->Position(), {1, 0.75f, 1.5f}));
}

TEST_F(FullBodySolverTest, the_recoil_kicks_the_hands_back_and_recovers_to_nothing)
{
    auto* recoil = pelvis->GetSceneObject()->AddComponent<RecoilModifier>();
    recoil->SetPositionKick(0.1f);
    recoil->SetRecoverySpeed(4);
    recoil->SetMaxMagnitude(1.5f);
    // Taken before any shot, as the reference for both the kick and the full recovery.
    Vector3 rest = hand->Position();

    recoil->Fire(1);
    // Two shots add up to 2, which the maximum cuts to 1.5.
    recoil->Fire(1); // capped
    EXPECT_FLOAT_EQ(recoil->Magnitude(), 1.5f);
    solver->Update();
    // The kick is 1.5 * 0.1 = 0.15 along -z. No effector has been given a target here, so the
    // shift comes from the recoil alone.
    EXPECT_TRUE(Near(hand->Position(), rest + Vector3{0, 0, -0.15f}));

    harness.Simulate(0.25f); // recovers 4 per second
    // A quarter of a second at 4 per second takes off 1, leaving 1.5 - 1 = 0.5.
    EXPECT_FLOAT_EQ(recoil->Magnitude(), 0.5f);
    harness.Simulate(0.25f);
    // The next step would take off another 1, but the magnitude stops at zero and doesn't turn
    // into a forward push.
    EXPECT_EQ(recoil->Magnitude(), 0.0f);
    solver->Update();
    EXPECT_TRUE(Near(hand->Position(), rest, 1e-6f));

    recoil->SetEnabled(false);
    // A shot while disabled must leave nothing behind.
    recoil->Fire(1);
    EXPECT_EQ(recoil->Magnitude(), 0.0f);
}

TEST(IkSceneFileTest, solvers_and_their_effectors_come_from_scene_files)
{
    EngineHarness harness("");
    // Body refers to its own children and to Target, which comes later in the text, so references
    // can be resolved only once those objects exist. The "leftHand" key fills the effector and
    // "leftArm" the limb, and both are reached through BodyEffector::LeftHand.
    SceneManager::RegisterSceneText("IkScene", R"({"format": 1, "objects": [
      {"name": "Body", "components": [
        {"type": "AimSolver", "bones": [{"ref": "Body/Arm"}], "aimTransform": {"ref": "Body/Arm/Gun"},
         "target": {"ref": "Target"}, "positionWeight": 0.25, "updateSelf": true},
        {"type": "FullBodySolver", "pelvis": {"ref": "Body"}, "positionWeight": 0.5,
         "leftHand": {"target": {"ref": "Target"}, "positionWeight": 1, "rotationWeight": 0.5},
         "leftArm": {"upper": {"ref": "Body/Arm"}, "middle": {"ref": "Body/Arm/Gun"}, "bendGoalWeight": 0.75}},
        {"type": "RecoilModifier", "positionKick": 0.2, "recoverySpeed": 2}],
       "children": [{"name": "Arm", "children": [{"name": "Gun", "position": [0, 0, 1]}]}]},
      {"name": "Target", "position": [3, 0, 3]}]})");
    SceneManager::LoadNow("IkScene");
    auto* aim = FindFirst<AimSolver>();
    auto* body = FindFirst<FullBodySolver>();
    auto* recoil = FindFirst<RecoilModifier>();
    // Stops the test here if a component is missing, since the lines below dereference all three
    // pointers.
    ASSERT_TRUE(aim && body && recoil);
    ASSERT_EQ(aim->Chain().size(), 1u);
    EXPECT_EQ(aim->Chain()[0]->GetSceneObject()->Name(), "Arm");
    EXPECT_EQ(aim->AimTransform()->GetSceneObject()->Name(), "Gun");
    EXPECT_FLOAT_EQ(aim->PositionWeight(), 0.25f);
    EXPECT_TRUE(aim->UpdateSelf());
    const IkEffector& hand = body->Effector(BodyEffector::LeftHand);
    ASSERT_NE(aim->Target(), nullptr);
    EXPECT_EQ(aim->Target()->GetSceneObject()->Name(), "Target");
    // Two components name the same path, and both must end up with the same Transform, not merely
    // one of the same name.
    EXPECT_EQ(hand.target.Get(), aim->Target());
    EXPECT_FLOAT_EQ(hand.rotationWeight, 0.5f);
    // Gun serves as the aim transform of one solver and as the middle joint of the other.
    EXPECT_EQ(body->Limb(BodyEffector::LeftHand).middle.Get(), aim->AimTransform());
    EXPECT_FLOAT_EQ(body->Limb(BodyEffector::LeftHand).bendGoalWeight, 0.75f);
    EXPECT_FLOAT_EQ(body->PositionWeight(), 0.5f);
    EXPECT_FLOAT_EQ(recoil->PositionKick(), 0.2f);
}
