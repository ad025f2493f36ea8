#include "framework/managers/TimerManager.h"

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
    // By index, re-reading the size: a callback may add or remove timers.
    for (std::size_t i = 0; i < _timers.size();)
    {
        std::shared_ptr<Timer> timer = _timers[i];
        const bool arrived = timer->Calculation();
        auto at = std::find(_timers.begin(), _timers.end(), timer);
        if (at == _timers.end())
            continue; // its callback removed it: the next timer has moved up
        i = static_cast<std::size_t>(at - _timers.begin());
        if (!arrived)
        {
            ++i;
            continue;
        }
        timer->Dispose(false);
        _timers.erase(at);
    }
}
