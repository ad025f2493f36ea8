#pragma once

#include "engine/core/Routine.h"

#include <coroutine>
#include <functional>

/// The continuation that resumes a coroutine suspended on something that completes later, run by whoever completes
/// it. A routine belongs to the routine scheduler: it is woken, and the scheduler resumes it once at its next step,
/// or not at all when it was stopped meanwhile (its frame is freed then). Any other coroutine (a Task) is resumed in
/// the completion itself.
inline std::function<void()> ResumeLater(std::coroutine_handle<engine::Routine::promise_type> routine)
{
    engine::RoutineWake wake = engine::Routines::SuspendUntilWoken(routine);
    return [wake] { engine::Routines::Wake(wake); };
}

inline std::function<void()> ResumeLater(std::coroutine_handle<> coroutine)
{
    return [coroutine] { coroutine.resume(); };
}
