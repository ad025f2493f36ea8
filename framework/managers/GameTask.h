#pragma once

#include "framework/util/Callbacks.h"

#include <memory>
#include <string>

/// A conditional task run by the TaskManager: each frame it tests `onTaskListen`, and once that holds it finishes
/// (Stop): it runs `onCallback`, then hands over to `nextTask` when it has one, or ends.
///
/// Tasks chain with SetNext: `a->SetNext(b)->SetNext(c)` runs a, then b, then c, each finishing when its own
/// condition holds. The manager moves a chain on: when a task has handed over, the successor takes its place in
/// the manager's list and is started; it is first tested in the next frame. A finished task is tested no more, so
/// its callback runs once whatever its condition does afterwards.
class GameTask
{
public:
    virtual ~GameTask() = default;

    /// The completion condition (every task has one).
    OnBoole<> onTaskListen;
    /// Run when the task finishes (none: nothing runs).
    OnVoid<> onCallback;
    /// Set when the task has finished with no successor; the manager then drops it.
    bool end = false;
    std::string taskName;
    /// The task of the chain that runs now: this task once started, its successor once it has finished. Not owning.
    GameTask* curTask = nullptr;
    /// The task that follows this one.
    std::shared_ptr<GameTask> nextTask;

    /// Empty in the base.
    virtual std::string Description() { return {}; }
    /// `curTask` = this task.
    virtual void Start() { curTask = this; }
    /// Runs `onCallback`; then `curTask` = `nextTask` when there is one, else `end` = true.
    virtual void Stop();
    /// Finishes the task (Stop) when `onTaskListen` returns true.
    virtual void Update();

    /// Stores `task` as the successor and returns it, for chaining.
    std::shared_ptr<GameTask> SetNext(std::shared_ptr<GameTask> task)
    {
        nextTask = task;
        return task;
    }
};
