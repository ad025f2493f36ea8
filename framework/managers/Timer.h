#pragma once

#include "framework/util/Callbacks.h"

#include <memory>

/// A countdown in game time: its value moves from the start value toward the end value by one unit per second of
/// game time (frozen at time scale 0), and the callback runs when it arrives. Run by the TimerManager once started.
/// Start needs the timer to be owned by a std::shared_ptr.
class Timer : public std::enable_shared_from_this<Timer>
{
public:
    /// Start value `cur`, end value `target`; `callback` may be empty.
    Timer(float cur, float target, OnVoid<> callback);
    virtual ~Timer() = default;

    /// Adds the timer to the timer manager unless the manager already holds it.
    void Start();
    /// Moves the value toward the end by this frame's game time, landing exactly on it when within reach; on
    /// arriving runs the callback and returns true.
    bool Calculation();
    /// Back to the values given at construction.
    void Reset();
    /// Runs the callback when `call` is set (and there is one).
    void Dispose(bool call);

    /// The running value and end value.
    float Current() const { return _cur; }
    float Target() const { return _target; }

protected:
    float _targetValue;
    float _curValue;
    float _target;
    float _cur;
    OnVoid<> _callback;
};
