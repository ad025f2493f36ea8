#pragma once

#include "framework/managers/GameTask.h"
#include "framework/world/SingletonManager.h"

#include <memory>
#include <vector>

/// Runs conditional tasks (GameTask) once per frame of the world's loop, in the order added. The list survives scene
/// changes.
class TaskManager : public SingletonManager<TaskManager>
{
    ENGINE_COMPONENT(TaskManager, ManagerBase)
public:
    /// Appends `task` (no duplicate test; Start is not called).
    void Add(std::shared_ptr<GameTask> task);
    /// Each task in list order: Update; a task that has ended leaves the list; a task that has handed over to its
    /// successor is replaced by the successor, which is started.
    void EntityOnUpdate() override;

    const std::vector<std::shared_ptr<GameTask>>& GetAll() const { return _gameTasks; }

protected:
    std::vector<std::shared_ptr<GameTask>> _gameTasks;
};
