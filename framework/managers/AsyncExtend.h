#pragma once

#include "framework/managers/EventAsync.h"

/// Awaiting helpers of the framework's events.
class AsyncExtend
{
public:
    /// What a routine awaits to resume once `event`'s task has ended: `co_await AsyncExtend::GetAwaiter(event)`.
    static engine::detail::WaitAwaiter GetAwaiter(const EventAsync& event) { return engine::WaitFor(event.Task()); }
};
