/*
 * Checks how UtilityAIComponent chooses and runs the activity with the highest score. At each
 * decision the component calls ComputeScore, where TestAI copies in the scores set by the test,
 * then stops the old winner, starts a new one if it changed, and updates it. The interval sets how
 * much active time must pass between decisions; many tests set it to 0 to get one in every frame.
 */
#include "framework/components/UtilityAIComponent.h"
#include "tests/framework/ClosureWatch.h"
#include "tests/framework/FrameworkProbes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
/// Three activities whose scores come from `scores` at each decision; callbacks recorded as "A.start" and the like.
class TestAI : public UtilityAIComponent
{
public:
    std::vector<std::string> log;
    std::vector<float> scores;
    int decisions = 0;

    // Names follow the order of creation: index 0 is "A", index 1 is "B". That order also settles
    // ties.
    void Nodes(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            std::string name(1, static_cast<char>('A' + i));
            CreateUtilityNode([this, name] { log.push_back(name + ".start"); },
                              [this, name] { log.push_back(name + ".update"); },
                              [this, name] { log.push_back(name + ".stop"); });
        }
    }
    void ComputeScore() override
    {
        ++decisions;
        // Stops at the shorter of the two lists, so nodes without an entry in `scores` keep a
        // score of 0.
        for (std::size_t i = 0; i < scores.size() && i < _utilityNodes.size(); ++i)
        {
            EXPECT_EQ(_utilityNodes[i]->score, 0); // every score starts from 0
            // Adds instead of assigning, as a score built from several parts would, so a value
            // left from the last decision would show.
            _utilityNodes[i]->score += scores[i];
        }
    }
    // The index is not checked; create the nodes first.
    UtilityNode& Node(std::size_t index) { return *_utilityNodes[index]; }
    std::vector<std::string> Take()
    {
        std::vector<std::string> out = std::move(log);
        log.clear();
        return out;
    }
};

class UtilityAITest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        entity = harness.Add<probes::WorldProbe>("Actor");
        harness.Start();
        ai = entity->EntityAddComponent<TestAI>();
    }
    probes::WorldHarness harness;
    probes::WorldProbe* entity = nullptr;
    TestAI* ai = nullptr;
};
} // namespace

// B and C tie at 2 and B was created earlier. The single "B.start" over three decisions shows that
// the tie does not make the choice switch back and forth.
TEST_F(UtilityAITest, on_equal_highest_scores_the_node_created_first_wins_every_time)
{
    ai->Nodes(3);
    ai->scores = {1, 2, 2};
    ai->interval = 0;
    harness.Frames(3);
    EXPECT_EQ(ai->decisions, 3);
    EXPECT_EQ(ai->Take(), (std::vector<std::string>{"B.start", "B.update", "B.update", "B.update"}));
}

// `scores` is left empty, so both nodes stay at 0. A score of 0 must still be able to win, or
// nothing would run.
TEST_F(UtilityAITest, all_scores_at_zero_select_the_first_node)
{
    ai->Nodes(2);
    ai->interval = 0;
    harness.Frame();
    EXPECT_EQ(ai->Take(), (std::vector<std::string>{"A.start", "A.update"}));
}

TEST_F(UtilityAITest, a_change_of_winner_stops_the_old_node_before_starting_the_new_one)
{
    ai->Nodes(2);
    ai->interval = 0;
    ai->scores = {1, 0};
    harness.Frame();
    ai->Take();
    ai->scores = {1, 0}; // chosen again: neither stop nor start
    harness.Frame();
    EXPECT_EQ(ai->Take(), (std::vector<std::string>{"A.update"}));
    ai->scores = {0, 1};
    harness.Frame();
    EXPECT_EQ(ai->Take(), (std::vector<std::string>{"A.stop", "B.start", "B.update"}));
}

// Decisions are still made, three in three frames, but there is no winner to start or update.
TEST_F(UtilityAITest, a_component_without_nodes_runs_nothing)
{
    ai->interval = 0;
    harness.Frames(3);
    EXPECT_EQ(ai->decisions, 3);
    EXPECT_TRUE(ai->Take().empty());
}

// A frame length and the frames in which a decision is expected at the default interval of 0.1 s.
struct Cadence
{
    float dt;
    std::vector<int> decisionFrames; // 1-based frames with a decision, over `frames` frames
    int frames;
};

class UtilityAICadenceTest : public UtilityAITest, public ::testing::WithParamInterface<Cadence>
{
};

TEST_P(UtilityAICadenceTest, decisions_come_when_the_accumulated_time_reaches_the_interval_and_excess_is_dropped)
{
    ai->Nodes(1);
    std::vector<int> seen;
    // Compares the counter before and after each frame to find the frames with a decision; it
    // counts from 1 to match decisionFrames.
    for (int f = 1; f <= GetParam().frames; ++f)
    {
        int before = ai->decisions;
        harness.Frame(GetParam().dt);
        if (ai->decisions != before)
            seen.push_back(f);
    }
    EXPECT_EQ(seen, GetParam().decisionFrames);
}

INSTANTIATE_TEST_SUITE_P(Cases, UtilityAICadenceTest,
                         ::testing::Values(Cadence{0.25f, {1, 2, 3, 4}, 4}, Cadence{0.03f, {4, 8, 12}, 12},
                                           Cadence{1.0f / 64, {7, 14}, 14}));

// Time gathered before the pause is kept: 6/64 s, then 20 inactive frames that add nothing, then
// one frame that makes 7/64 s. Each switch is turned off on its own, so either one is enough to
// hold the component.
TEST_F(UtilityAITest, no_time_accumulates_and_nothing_runs_while_the_entity_or_component_is_inactive)
{
    ai->Nodes(1);
    harness.Frames(6, 1.0f / 64); // 6/64 s: no decision yet
    EXPECT_EQ(ai->decisions, 0);
    ai->active = false;
    harness.Frames(10, 1.0f / 64);
    EXPECT_EQ(ai->decisions, 0);
    ai->active = true;
    entity->EntityDisable();
    harness.Frames(10, 1.0f / 64);
    EXPECT_EQ(ai->decisions, 0);
    EXPECT_TRUE(ai->Take().empty());
    entity->EntityEnable();
    harness.Frame(1.0f / 64); // the seventh active frame reaches 0.1 s
    EXPECT_EQ(ai->decisions, 1);
}

TEST_F(UtilityAITest, node_callbacks_that_clear_themselves_run_to_their_end)
{
    ai->Nodes(2);
    ai->scores = {1, 0};
    ai->interval = 0;
    auto& first = ai->Node(0);
    probes::ClosureWatch start, update, stop;
    first.onStart = probes::ClearsItself(first.onStart, start);
    first.onUpdate = probes::ClearsItself(first.onUpdate, update);
    first.onStop = probes::ClearsItself(first.onStop, stop);
    start.Release();
    update.Release();
    stop.Release();
    harness.Frame();
    // The first frame started and updated node A. Now B wins, which runs A's stop, the last of the
    // three wrapped callbacks.
    ai->scores = {0, 1};
    harness.Frame();
    EXPECT_TRUE(start.Survived());
    EXPECT_TRUE(update.Survived());
    EXPECT_TRUE(stop.Survived());
}
