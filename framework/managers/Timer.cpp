#include "framework/managers/Timer.h"

#include "engine/core/Exception.h"
#include "engine/core/Time.h"
#include "engine/math/Scalar.h"
#include "framework/managers/TimerManager.h"

#include <algorithm>

Timer::Timer(float cur, float target, OnVoid<> callback)
    : _targetValue(target), _curValue(cur), _target(target), _cur(cur), _callback(std::move(callback))
{
}

void Timer::Start()
{
    std::shared_ptr<Timer> self = weak_from_this().lock();
    if (!self)
        throw engine::InvalidOperationError("Timer: a timer runs only while a std::shared_ptr owns it");
    TimerManager* manager = TimerManager::Instance();
    const auto& timers = manager->GetAll();
    // A second entry would make the manager advance this timer twice per frame.
    if (std::find(timers.begin(), timers.end(), self) == timers.end())
        manager->Add(self);
}

bool Timer::Calculation()
{
    _cur = engine::Scalar::StepToward(_cur, _target, engine::Time::DeltaTime());
    if (_cur != _target)
        return false;
    if (_callback)
        _callback();
    return true;
}

void Timer::Reset()
{
    _target = _targetValue;
    _cur = _curValue;
}

void Timer::Dispose(bool call)
{
    if (call && _callback)
        _callback();
}
