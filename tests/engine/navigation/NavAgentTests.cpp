/*
 * Drives navigation agents through simulated frames and checks where they end up, how they react
 * to being stopped, disabled, pushed or moved from outside, and that a crowd ends up the same
 * twice. The fixture creates the engine harness and then loads a floor with a block in the middle;
 * a test makes an agent, gives it a destination and advances frames before reading the transform.
 * Tests that need no mesh, or a fresh engine for each run, build their own harness instead.
 */
#include "NavTestSupport.h"

#include "engine/navigation/NavPathSearcher.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace navtest
{
namespace
{
// The harness is a member, so it exists before SetUp loads the mesh into the scene. At reads the
// object's transform, not the agent's own position; the two part when the agent does not move its
// body.
class NavAgentTest : public ::testing::Test
{
protected:
    void SetUp() override { LoadMesh(FloorWithBlock()); }
    Vector3 At(NavAgent* agent) const { return agent->GetTransform()->Position(); }
    testsupport::EngineHarness harness;
};

TEST_F(NavAgentTest, WalksAroundTheBlockAndStopsAtTheStoppingDistance)
{
    NavAgent* agent = MakeAgent("Zombie", {0, 0.3f, -10});
    agent->SetStoppingDistance(1.5f);
    agent->SetSpeed(4);
    EXPECT_TRUE(agent->IsOnMesh());
    EXPECT_NEAR(At(agent).y, 0.0f, 0.15f) << "placed on the mesh";
    ASSERT_TRUE(agent->SetDestination({0, 0, 10}));
    EXPECT_FALSE(agent->PathPending());
    EXPECT_TRUE(agent->HasPath());
    float first = agent->RemainingDistance();
    // The straight line from z = -10 to z = 10 is 20 long and crosses the block, so a longer
    // distance shows that the path was planned around it.
    EXPECT_GT(first, 20.5f);
    // At 64 frames a second this is 10 seconds, which at speed 4 allows about 40 units of walking,
    // well over the path's length.
    for (int frame = 0; frame < 64 * 10; ++frame)
    {
        harness.Frame();
        EXPECT_FALSE(InsideBlock(At(agent), 0.3f)) << "frame " << frame;
    }
    EXPECT_NEAR(Vector3::Distance(At(agent), {0, 0, 10}), 1.5f, 0.1f);
    EXPECT_NEAR(agent->RemainingDistance(), 1.5f, 0.1f);
    EXPECT_LT(agent->Velocity().Length(), 1e-3f);
    EXPECT_GT(agent->GetTransform()->Forward().z, 0.5f) << "it turned toward where it walked";
}

TEST_F(NavAgentTest, FollowsATargetThatMovesWhileReplanningEveryFrame)
{
    NavAgent* agent = MakeAgent("Zombie", {-10, 0, -10});
    agent->SetSpeed(5);
    agent->SetStoppingDistance(1);
    Vector3 target{10, 0, -10};
    float worst = 0;
    for (int frame = 0; frame < 64 * 12; ++frame)
    {
        // The target circles the block at 2 units/s.
        float a = frame / 64.0f * 2 / 10;
        // The angle is the arc walked divided by the radius of 10: at frame 320, 5 seconds have
        // passed, the target has gone 10 units and the angle is 1 radian.
        target = {10 * std::cos(a), 0, 10 * std::sin(a)};
        ASSERT_TRUE(agent->SetDestination(target));
        harness.Frame();
        // The agent starts far from the target, so the first 8 seconds are left out of the
        // measurement. After that it may trail by its stopping distance of 1 plus 0.6.
        if (frame > 64 * 8)
            worst = std::max(worst, Vector3::Distance(At(agent), target));
    }
    EXPECT_LT(worst, 1.6f) << "it keeps up once it has caught up";
}

TEST_F(NavAgentTest, StoppedAgentKeepsItsPathAndResumes)
{
    NavAgent* agent = MakeAgent("Dog", {-10, 0, -10});
    ASSERT_TRUE(agent->SetDestination({10, 0, -10}));
    harness.Frames(32);
    agent->SetStopped(true);
    // Taken straight after the stop and compared exactly later, so even one more step of movement
    // would fail the test.
    Vector3 held = At(agent);
    harness.Frames(32);
    EXPECT_EQ(At(agent), held);
    EXPECT_TRUE(agent->HasPath());
    agent->SetStopped(false);
    harness.Frames(32);
    EXPECT_GT(At(agent).x, held.x + 1);
}

TEST_F(NavAgentTest, WithoutUpdatePositionTheObjectStaysButTheAgentAdvances)
{
    NavAgent* agent = MakeAgent("Soldier", {-10, 0, -10});
    // With both switched off the agent still simulates: NextPosition must have gone more than 2
    // units after 64 frames while the transform keeps its place and rotation.
    agent->SetMovesBody(false);
    agent->SetTurnsBody(false);
    Quaternion facing = agent->GetTransform()->Rotation();
    ASSERT_TRUE(agent->SetDestination({10, 0, -10}));
    harness.Frames(64);
    EXPECT_NEAR(At(agent).x, -10.0f, 1e-4f);
    EXPECT_GT(agent->NextPosition().x, -8.0f);
    EXPECT_EQ(agent->GetTransform()->Rotation(), facing);
}

TEST_F(NavAgentTest, PathSearcherHandsItsPathToTheAgent)
{
    NavAgent* agent = MakeAgent("Soldier", {0, 0, -10});
    auto* searcher = agent->GetSceneObject()->AddComponent<NavPathSearcher>();
    Vector3 inside{0, 1, 1}; // inside the block, nearest to its far face: the path ends on the mesh beyond it
    ASSERT_TRUE(searcher->SearchPath(inside));
    // The agent reports the point that was asked for, not the mesh point where the path ends.
    EXPECT_EQ(agent->Destination(), inside);
    EXPECT_EQ(agent->PathCorners(), searcher->LastPath().Corners());
    NavPath path;
    // This search fills the caller's path. The agent still ends near (0, 3.5) in x and z, so its
    // own path was not replaced.
    EXPECT_TRUE(searcher->StartPath({-10, 0, 0}, {10, 0, 0}, path));
    EXPECT_GT(path.Length(), 20.0f);
    harness.Simulate(8);
    EXPECT_FALSE(InsideBlock(At(agent), 0.3f));
    EXPECT_NEAR(At(agent).z, 3.5f, 0.4f) << "at the mesh point nearest to the target";
    EXPECT_NEAR(At(agent).x, 0.0f, 0.4f);
}

TEST_F(NavAgentTest, DisabledAgentOrAgentOnInactiveObjectIgnoresCalls)
{
    NavAgent* agent = MakeAgent("Off", {-10, 0, -10});
    Vector3 placed = At(agent);
    NavPath path;
    agent->SetEnabled(false);
    EXPECT_FALSE(agent->SetDestination({10, 0, -10}));
    EXPECT_FALSE(agent->PathTo({10, 0, -10}, path));
    EXPECT_FALSE(agent->SetPath(path));
    EXPECT_FALSE(agent->Teleport({5, 0, 5}));
    EXPECT_FALSE(agent->IsOnMesh());
    // These calls return nothing to check; they must simply have no effect on a disabled agent.
    // IsStopped is still false further down, after this request.
    agent->SetStopped(true);
    agent->ResetPath();
    EXPECT_EQ(agent->RemainingDistance(), 0.0f);
    harness.Frames(8);
    EXPECT_EQ(At(agent), placed);

    agent->SetEnabled(true);
    agent->GetSceneObject()->SetActive(false);
    EXPECT_FALSE(agent->SetDestination({10, 0, -10}));
    EXPECT_FALSE(agent->IsStopped());
    agent->GetSceneObject()->SetActive(true);
    EXPECT_TRUE(agent->SetDestination({10, 0, -10}));
}

TEST_F(NavAgentTest, WarpAndOutsideMovesStartAgainFromTheNewPlace)
{
    NavAgent* agent = MakeAgent("Zombie", {-10, 0, -10});
    ASSERT_TRUE(agent->Teleport({10, 3, 10}));
    EXPECT_NEAR(At(agent).x, 10.0f, 1e-3f);
    EXPECT_NEAR(At(agent).y, 0.0f, 0.15f);
    ASSERT_TRUE(agent->SetDestination({10, 0, -10}));
    harness.Frames(16);
    // This bypasses Teleport, so the agent has to notice the jump itself. The straight line from
    // here to the destination runs through the block, so the old path is of no use and a new one
    // is needed.
    agent->GetTransform()->SetPosition({-10, 0, 10}); // a pool hands the object out elsewhere
    harness.Simulate(12);
    EXPECT_NEAR(Vector3::Distance(At(agent), {10, 0, -10}), 0.0f, 0.15f) << "still reaches its destination";
}

TEST_F(NavAgentTest, SmallOutsidePushesAreFollowedOverTheSurface)
{
    NavAgent* agent = MakeAgent("Zombie", {-10, 0, -10});
    ASSERT_TRUE(agent->SetDestination({10, 0, -10}));
    // Pushes of 0.02 add up to 1.28 units a second, or over 10 units in the 8 seconds. Followed
    // blindly, they would carry an agent from z = -10 into the block.
    for (int frame = 0; frame < 64 * 8; ++frame)
    {
        // Something shoves the object a little toward the block every frame.
        agent->GetTransform()->Translate({0, 0, 0.02f}, true);
        harness.Frame();
        EXPECT_FALSE(InsideBlock(At(agent), 0.3f)) << "frame " << frame;
    }
    EXPECT_NEAR(At(agent).x, 10.0f, 0.2f);
    EXPECT_TRUE(agent->IsOnMesh());
}

TEST(NavAgentWithoutMesh, FailsQuietly)
{
    // Built here and not through the fixture, whose SetUp would load a mesh.
    testsupport::EngineHarness harness;
    NavAgent* agent = MakeAgent("Lost", {0, 0, 0});
    EXPECT_FALSE(agent->IsOnMesh());
    EXPECT_FALSE(agent->SetDestination({5, 0, 5}));
    harness.Frames(4);
    EXPECT_EQ(agent->GetTransform()->Position(), (Vector3{0, 0, 0}));
    EXPECT_EQ(testsupport::EngineHarness::LogCount(LogKind::Error), 0);
}

/// Positions of twenty agents crossing the map around the block, hashed bit for bit.
std::uint64_t RunAgents()
{
    // A new harness for each call gives both runs the same starting state.
    testsupport::EngineHarness harness;
    LoadMesh(FloorWithBlock());
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 20; ++i)
    {
        // Twenty steps of 0.314 radians make almost a full circle. Each agent heads for the
        // opposite side, so they all meet around the block.
        float a = i * 0.314f;
        std::string name = "A";
        name += std::to_string(i); // appended: g++ 12 at -O3 reports a false overlap for "A" + std::to_string(i)
        agents.push_back(MakeAgent(name, {15 * std::cos(a), 0, 15 * std::sin(a)}));
        agents.back()->SetDestination({-15 * std::cos(a), 0, -15 * std::sin(a)});
    }
    harness.Simulate(5, 1.0f / 60);
    std::uint64_t h = 1469598103934665603ull;
    for (NavAgent* agent : agents)
    {
        Vector3 p = agent->GetTransform()->Position();
        for (float f : {p.x, p.y, p.z})
        {
            std::uint32_t bits;
            // Hashing the bits rather than comparing with a tolerance makes a difference in the
            // last bit of one coordinate count.
            std::memcpy(&bits, &f, 4);
            h = (h ^ bits) * 1099511628211ull;
        }
    }
    return h;
}

TEST(NavDeterminism, TheSameAgentsTwiceEndBitIdentical)
{
    EXPECT_EQ(RunAgents(), RunAgents());
}
} // namespace
} // namespace navtest
