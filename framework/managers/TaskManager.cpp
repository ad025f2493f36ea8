#include "framework/managers/TaskManager.h"

#include <algorithm>

void TaskManager::Add(std::shared_ptr<GameTask> task)
{
    _gameTasks.push_back(std::move(task));
}

void TaskManager::EntityOnUpdate()
{
    // By index, re-reading the size: a callback may add tasks, which run in this same walk.
    for (std::size_t i = 0; i < _gameTasks.size();)
    {
        std::shared_ptr<GameTask> task = _gameTasks[i];
        task->Update();
        auto at = std::find(_gameTasks.begin(), _gameTasks.end(), task);
        if (at == _gameTasks.end())
            continue;
        i = static_cast<std::size_t>(at - _gameTasks.begin());
        if (task->end)
        {
            _gameTasks.erase(at);
            continue;
        }
        if (task->nextTask && task->curTask == task->nextTask.get())
        {
            *at = task->nextTask;
            task->nextTask->Start();
        }
        ++i;
    }
}
