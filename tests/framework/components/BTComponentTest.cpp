/*
 * Checks how BTComponent picks and runs the activity of a behaviour tree. A test builds a tree
 * from Root and Make, ticks it with ComponentOnUpdate or through a world harness, and compares the
 * recorded callbacks with the exact expected order. Conditions read a bool owned by the test
 * through a pointer, so a test steers the next descent by flipping that bool between ticks. Take
 * empties the log, which lets a test discard setup ticks and compare just what follows.
 */
#include "framework/components/BTComponent.h"
#include "tests/framework/ClosureWatch.h"
#include "tests/framework/FrameworkProbes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Node = BTComponent::BTNode;

/// A tree whose nodes record their callbacks ("name.cond", "name.start", "name.act", "name.stop") in `log`.
class BTTest : public ::testing::Test
{
protected:
    // The node keeps the pointer, not the value, so the bool must outlive each tick of the tree.
    // The condition logs before it answers, which makes evaluations that fail visible too.
    std::shared_ptr<Node> Make(const std::string& name, bool* holds)
    {
        return std::make_shared<Node>(
            [this, name, holds]
            {
                log.push_back(name + ".cond");
                return *holds;
            },
            [this, name] { log.push_back(name + ".start"); }, [this, name] { log.push_back(name + ".act"); },
            [this, name] { log.push_back(name + ".stop"); });
    }
    // The root gets a null condition, so no "root.cond" can appear in a log. The returned pointer
    // shares ownership with the tree and lets the test add children later.
    std::shared_ptr<Node> Root(BTComponent& tree, const std::string& name = "root")
    {
        auto root = std::make_shared<Node>(
            nullptr, [this, name] { log.push_back(name + ".start"); }, [this, name] { log.push_back(name + ".act"); },
            [this, name] { log.push_back(name + ".stop"); });
        tree.SetRoot(root);
        return root;
    }
    std::vector<std::string> Take()
    {
        std::vector<std::string> out = std::move(log);
        // A moved-from vector is valid but its content is unspecified; clearing it makes the next
        // recording start from empty.
        log.clear();
        return out;
    }

    std::vector<std::string> log;
};
} // namespace

// Both conditions fail in each tick, so the root itself is the activity. The second tick evaluates
// them again but logs no second "root.start", since the activity has not changed.
TEST_F(BTTest, a_root_whose_children_all_fail_is_the_activity_at_every_tick)
{
    BTComponent tree;
    bool no = false;
    Root(tree)->AddChild({Make("move", &no), Make("fire", &no)});
    tree.ComponentOnUpdate();
    tree.ComponentOnUpdate();
    EXPECT_EQ(Take(), (std::vector<std::string>{"move.cond", "fire.cond", "root.start", "root.act", "move.cond",
                                                "fire.cond", "root.act"}));
}

// The descent passes "move", skips "run" and ends at "walk". "fire" would hold as well, yet
// "fire.cond" is absent because its earlier sibling was entered. Just the node where the descent
// ends is started: neither "root.start" nor "move.start" appears.
TEST_F(BTTest, the_descent_enters_the_first_holding_child_and_evaluates_no_later_one)
{
    BTComponent tree;
    bool yes = true;
    bool no = false;
    auto root = Root(tree);
    Node* move = root->AddChild(Make("move", &yes));
    root->AddChild(Make("fire", &yes));
    move->AddChild(Make("run", &no));
    move->AddChild(Make("walk", &yes));
    tree.ComponentOnUpdate();
    EXPECT_EQ(Take(), (std::vector<std::string>{"move.cond", "run.cond", "walk.cond", "walk.start", "walk.act"}));
}

TEST_F(BTTest, a_change_of_activity_stops_the_old_node_then_starts_the_new_one_once)
{
    BTComponent tree;
    bool fire = false;
    Root(tree)->AddChild(Make("fire", &fire));
    tree.ComponentOnUpdate();
    // Drops the first tick, in which the root became the activity, so the comparison below begins
    // at the change.
    Take();
    fire = true;
    tree.ComponentOnUpdate();
    tree.ComponentOnUpdate();
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"fire.cond", "root.stop", "fire.start", "fire.act", "fire.cond", "fire.act"}));
}

// The first tree ends on "a" and the second on its root. Moving the second to "b" must not disturb
// the first, whose next tick logs "a.act" without a stop or a new start.
TEST_F(BTTest, two_trees_keep_their_own_current_node)
{
    BTComponent first, second;
    bool yes = true;
    Root(first, "first")->AddChild(Make("a", &yes));
    bool other = false;
    Root(second, "second")->AddChild(Make("b", &other));
    first.ComponentOnUpdate();
    second.ComponentOnUpdate();
    Take();
    other = true;
    second.ComponentOnUpdate();
    EXPECT_EQ(Take(), (std::vector<std::string>{"b.cond", "second.stop", "b.start", "b.act"}));
    first.ComponentOnUpdate();
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.cond", "a.act"}));
}

TEST_F(BTTest, children_without_a_condition_are_skipped)
{
    BTComponent tree;
    bool yes = true;
    auto root = Root(tree);
    root->AddChild(std::make_shared<Node>()); // no callbacks at all
    root->AddChild(Make("fire", &yes));
    tree.ComponentOnUpdate();
    EXPECT_EQ(Take(), (std::vector<std::string>{"fire.cond", "fire.start", "fire.act"}));
    EXPECT_NE(tree.Current(), nullptr);
}

// Six frames of 1/64 s make 0.09375 s, just short of the 0.1 s interval; the seventh makes
// 0.109375 s and ticks. The two inactive frames must add no time, or the tick would come earlier.
// The root is still current after the pause, so it logs "root.act" without a start.
TEST_F(BTTest, with_the_default_interval_the_tree_ticks_in_every_active_frame)
{
    probes::WorldHarness harness;
    auto* entity = harness.Add<probes::WorldProbe>("Soldier");
    harness.Start();
    auto* tree = entity->EntityAddComponent<BTComponent>();
    Root(*tree);
    harness.Frames(3);
    EXPECT_EQ(Take(), (std::vector<std::string>{"root.start", "root.act", "root.act", "root.act"}));
    tree->active = false;
    harness.Frames(2);
    EXPECT_TRUE(Take().empty());
    tree->active = true;
    tree->interval = 0.1f;
    harness.Frames(6, 1.0f / 64); // 6/64 s
    EXPECT_TRUE(Take().empty());
    harness.Frame(1.0f / 64);
    EXPECT_EQ(Take(), (std::vector<std::string>{"root.act"}));
}

TEST_F(BTTest, node_callbacks_that_clear_themselves_run_to_their_end)
{
    BTComponent tree;
    bool holds = true;
    std::shared_ptr<Node> root = Root(tree);
    std::shared_ptr<Node> move = Make("move", &holds);
    root->AddChild({move});
    probes::ClosureWatch start, action, stop;
    move->onStart = probes::ClearsItself(move->onStart, start);
    move->onAction = probes::ClearsItself(move->onAction, action);
    move->onStop = probes::ClearsItself(move->onStop, stop);
    start.Release();
    action.Release();
    stop.Release();
    tree.ComponentOnUpdate();
    // The first tick ran the start and the action of "move". A failing condition now sends the
    // descent back to the root, which runs the stop, so all three wrapped callbacks have run
    // before the checks.
    holds = false;
    tree.ComponentOnUpdate();
    EXPECT_TRUE(start.Survived());
    EXPECT_TRUE(action.Survived());
    EXPECT_TRUE(stop.Survived());
}
