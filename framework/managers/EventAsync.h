#pragma once

#include "engine/core/Routine.h"
#include "framework/util/Callbacks.h"
#include "framework/util/ResumeLater.h"

#include <coroutine>
#include <memory>
#include <vector>

/// A conditional event: a task on the main loop that tests `onListens` every `delay` milliseconds of real time until
/// it holds, then runs `onCallback` once and ends; or ends when stopped, at the first test after Stop that finds the
/// condition false (the condition is tested before the stop flag, so a stopped event whose condition holds at that
/// test still runs its callback).
///
/// An event is awaitable: a routine or a Task coroutine can `co_await` it (or AsyncExtend::GetAwaiter of it) to
/// resume once its task has ended, and OnCompleted runs a continuation then. Run and Start need the event to be owned
/// by a std::shared_ptr (EventManager::Add makes it so): the task keeps it alive while it runs.
class EventAsync : public std::enable_shared_from_this<EventAsync>
{
public:
    /// The condition tested; none counts as false.
    OnBoole<> onListens;
    /// Run once when the condition has held (none: nothing runs).
    OnVoid<> onCallback;
    /// Pause between tests, milliseconds of real time (0 or less: the next frame).
    int delay = 100;

    /// Starts Start as a task of its own on the main loop and returns at once; the first test runs now.
    void Run();
    /// The test loop as a routine (not started).
    engine::Routine Start();
    /// Asks the task to end at its next test that finds the condition false.
    void Stop();

    /// True once the task has ended (the callback ran, or the event was stopped).
    bool IsCompleted() const { return m_completed; }
    /// Runs `continuation` when the task ends, or at once when it has ended.
    void OnCompleted(OnVoid<> continuation);
    /// The event has no result.
    void GetResult() const {}
    /// Marks the task ended and runs the continuations given to OnCompleted, in order.
    void Completed();

    /// The started task (empty before Run).
    const engine::RoutineHandle& Task() const { return m_task; }

    /// Waits until the task has ended; at once when it has, or when it has never run. Keeps the event alive.
    class Awaiter
    {
    public:
        explicit Awaiter(EventAsync& event) : m_event(event.weak_from_this().lock()) {}
        bool await_ready() const noexcept { return !m_event || m_event->IsCompleted() || !m_event->m_task; }
        template <class P>
        void await_suspend(std::coroutine_handle<P> h) const
        {
            m_event->OnCompleted(ResumeLater(h));
        }
        void await_resume() const noexcept {}

    private:
        std::shared_ptr<EventAsync> m_event;
    };
    Awaiter operator co_await() { return Awaiter(*this); }

private:
    static engine::Routine Poll(std::shared_ptr<EventAsync> self);

    bool _isStop = false;
    bool m_completed = false;
    std::vector<OnVoid<>> m_continuations;
    engine::RoutineHandle m_task;
};
