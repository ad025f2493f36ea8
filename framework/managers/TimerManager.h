#pragma once

#include "framework/managers/Timer.h"
#include "framework/world/SingletonManager.h"

#include <memory>
#include <vector>

/// Runs countdown timers (Timer) once per frame of the world's loop, in the order added. The list survives scene
/// changes.
class TimerManager : public SingletonManager<TimerManager>
{
    ENGINE_COMPONENT(TimerManager, ManagerBase)
public:
    /// Appends `timer` (no duplicate test).
    void Add(std::shared_ptr<Timer> timer);
    /// Removes the first entry of `timer`, if any.
    void Remove(const std::shared_ptr<Timer>& timer);
    /// The list itself.
    std::vector<std::shared_ptr<Timer>>& GetAll() { return _timers; }
    /// Each timer the list holds at the start of the walk, in list order (timers added by a callback wait for the
    /// next frame): a timer whose Calculation arrives is disposed without its callback and removed, unless its
    /// callback restarted it (Reset, with Start or Remove and Start), which keeps it running.
    void EntityOnUpdate() override;

protected:
    std::vector<std::shared_ptr<Timer>> _timers;

private:
    std::vector<std::shared_ptr<Timer>> m_walk;
};
