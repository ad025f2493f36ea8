/*
 * Runs a conditional event as a polling routine: Run starts the routine made by Start, and Poll
 * tests, waits and finally calls Completed. Each way out of Poll, be it callback, stop or
 * exception, goes through Completed, so waiting continuations are released.
 */
#include "framework/managers/EventAsync.h"

#include "engine/core/Exception.h"

void EventAsync::Run()
{
    m_task = engine::Routines::Start(Start(), nullptr);
}

engine::Routine EventAsync::Start()
{
    // Start is no coroutine itself: ownership is checked at the call, and the pointer handed to
    // Poll keeps the event alive.
    std::shared_ptr<EventAsync> self = weak_from_this().lock();
    if (!self)
        throw engine::InvalidOperationError("EventAsync: an event runs only while a std::shared_ptr owns it");
    return Poll(std::move(self));
}

void EventAsync::Stop()
{
    _isStop = true;
}

void EventAsync::OnCompleted(OnVoid<> continuation)
{
    if (!continuation)
        return;
    if (m_completed)
        continuation();
    else
        m_continuations.push_back(std::move(continuation));
}

void EventAsync::Completed()
{
    if (m_completed)
        return;
    // Set before the continuations run, so one that calls OnCompleted again is served at once
    // instead of being stored in a list nobody walks any more.
    m_completed = true;
    std::vector<OnVoid<>> continuations = std::move(m_continuations);
    m_continuations.clear();
    for (OnVoid<>& continuation : continuations)
        continuation();
}

engine::Routine EventAsync::Poll(std::shared_ptr<EventAsync> self)
{
    try
    {
        for (;;)
        {
            // Condition and callback run through copies: either may replace itself.
            if (self->onListens && CallCopy(self->onListens))
                break;
            if (self->_isStop)
            {
                self->Completed();
                co_return;
            }
            // `delay` is read anew for each pause, so a change counts from the next one; 100 gives
            // 0.1 seconds.
            co_await engine::WaitRealtime(static_cast<float>(self->delay) / 1000.0f);
        }
        if (self->onCallback)
            CallCopy(self->onCallback);
    }
    catch (...)
    {
        // The task ends with the error (the routine scheduler reports it); whoever waits on it goes on.
        self->Completed();
        throw;
    }
    self->Completed();
}
