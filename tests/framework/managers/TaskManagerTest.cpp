/*
 * Runs tasks that wait for a condition, call back once and then leave the manager's list. Make()
 * builds a task whose condition reads a flag in holds, so a test flips the flag and lets frames
 * pass. The tested and finished lists record the order in which conditions were asked and
 * callbacks ran. Chains, tasks added during a pass, the world's pause and functions that replace
 * themselves are covered in turn.
 */
#include "framework/managers/TaskManager.h"
#include "framework/RegisterFrameworkTypes.h"
#include "tests/framework/ClosureWatch.h"
#include "tests/framework/FrameworkProbes.h"

#include <gtest/gtest.h>

using Strings = std::vector<std::string>;

namespace
{
class TaskManagerTest : public ::testing::Test
{
protected:
    TaskManagerTest()
    {
        RegisterFrameworkTypes();
        harness.Start();
    }
    TaskManager& Tasks() { return *TaskManager::Instance(); }

    /// A task named `name` whose condition is `holds[name]` and whose callback records its name.
    std::shared_ptr<GameTask> Make(const std::string& name)
    {
        auto task = std::make_shared<GameTask>();
        task->taskName = name;
        task->onTaskListen = [this, name]
        {
            tested.push_back(name);
            // A name without an entry is inserted as false, so a task simply waits until the test
            // sets its flag.
            return holds[name];
        };
        task->onCallback = [this, name] { finished.push_back(name); };
        return task;
    }

    probes::WorldHarness harness;
    std::map<std::string, bool> holds;
    Strings tested, finished;
};
} // namespace

TEST_F(TaskManagerTest, a_task_finishes_once_when_its_condition_holds_and_leaves_the_list)
{
    auto task = Make("a");
    Tasks().Add(task);
    EXPECT_EQ(task->curTask, nullptr) << "adding does not start a task";
    harness.Frames(3);
    EXPECT_EQ(tested.size(), 3u);
    EXPECT_TRUE(finished.empty());
    holds["a"] = true;
    harness.Frames(3);
    EXPECT_EQ(finished, (Strings{"a"}));
    EXPECT_TRUE(task->end);
    EXPECT_TRUE(Tasks().GetAll().empty());
    // The fourth test succeeds and removes the task, so the last two frames ask nothing.
    EXPECT_EQ(tested.size(), 4u);
}

TEST_F(TaskManagerTest, a_chain_runs_its_tasks_one_after_another_each_on_its_own_condition)
{
    auto head = Make("a");
    // SetNext returns the task just attached, not the head, so the second call hangs c behind b.
    head->SetNext(Make("b"))->SetNext(Make("c"));
    holds = {{"a", true}, {"b", false}, {"c", true}};
    Tasks().Add(head);
    harness.Frame();
    EXPECT_EQ(finished, (Strings{"a"}));
    EXPECT_EQ(head->curTask, head->nextTask.get());
    // The head stands for its whole chain and is not marked as ended while b is current.
    EXPECT_FALSE(head->end);
    harness.Frames(3);
    EXPECT_EQ(finished, (Strings{"a"})) << "the head's condition still holds, yet its callback ran once";
    EXPECT_EQ(tested, (Strings{"a", "b", "b", "b"})) << "the successor is first tested in the next frame";
    holds["b"] = true;
    harness.Frames(3);
    // Of these three frames the first finishes b, the second finishes c and the third has nothing
    // left to do.
    EXPECT_EQ(finished, (Strings{"a", "b", "c"}));
    EXPECT_TRUE(Tasks().GetAll().empty());
    EXPECT_TRUE(head->nextTask->nextTask->end);
}

TEST_F(TaskManagerTest, tasks_run_in_the_order_added_and_one_added_by_a_callback_runs_in_the_same_frame)
{
    auto first = Make("first");
    holds = {{"first", true}, {"late", true}, {"second", false}};
    first->onCallback = [this]
    {
        finished.push_back("first");
        Tasks().Add(Make("late"));
    };
    Tasks().Add(first);
    Tasks().Add(Make("second"));
    harness.Frame();
    // The late task is appended behind second, and the running pass still reaches it.
    EXPECT_EQ(tested, (Strings{"first", "second", "late"}));
    EXPECT_EQ(finished, (Strings{"first", "late"}));
}

TEST_F(TaskManagerTest, tasks_wait_while_the_world_is_paused)
{
    Tasks().Add(Make("a"));
    harness.GetWorld().pause = true;
    harness.Frames(4);
    EXPECT_TRUE(tested.empty());
    harness.GetWorld().pause = false;
    harness.Frame();
    EXPECT_EQ(tested.size(), 1u);
}

TEST_F(TaskManagerTest, a_condition_or_callback_that_replaces_itself_runs_to_its_end)
{
    auto task = std::make_shared<GameTask>();
    probes::ClosureWatch condition, callback;
    // A raw pointer is captured because a shared one would make the task own itself and never be
    // freed.
    GameTask* self = task.get();
    task->onTaskListen = [w = &condition, token = condition.Token(), self]
    {
        // The pointer is copied to a local first: the assignment below may destroy the closure and
        // its captures with it.
        probes::ClosureWatch* watch = w;
        self->onTaskListen = [] { return true; };
        watch->Check();
        // Answering false leaves the finish to the replacement, which is asked in the second frame
        // and answers true.
        return false;
    };
    task->onCallback = [w = &callback, token = callback.Token(), self]
    {
        probes::ClosureWatch* watch = w;
        self->onCallback = nullptr;
        watch->Check();
    };
    // The tokens are captured by now. From here a watch can tell whether its closure was still
    // alive when Check() ran.
    condition.Release();
    callback.Release();
    Tasks().Add(task);
    harness.Frames(2);
    EXPECT_TRUE(condition.Survived());
    EXPECT_TRUE(callback.Survived());
    EXPECT_TRUE(task->end);
}
