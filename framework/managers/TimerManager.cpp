#include "framework/managers/TimerManager.h"

#include "framework/util/WalkHeld.h"

#include <algorithm>

void TimerManager::Add(std::shared_ptr<Timer> timer)
{
    _timers.push_back(std::move(timer));
}

void TimerManager::Remove(const std::shared_ptr<Timer>& timer)
{
    auto at = std::find(_timers.begin(), _timers.end(), timer);
    if (at != _timers.end())
        _timers.erase(at);
}

void TimerManager::EntityOnUpdate()
{
    WalkHeld(_timers, m_walk,
             [this](const std::shared_ptr<Timer>& timer)
             {
                 if (!timer->Calculation())
                     return;
                 if (timer->Current() != timer->Target())
                     return; // its callback restarted it: it runs on
                 timer->Dispose(false);
                 Remove(timer);
             });
}
