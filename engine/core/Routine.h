#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>

namespace engine
{
class Script;

/// A timed step sequence written as a C++20 coroutine: `Routine Fade() { co_await Wait(1.0f); ... }`.
/// Start it with Script::StartRoutine (or Routines::Start with an owner); it runs at once up to its first wait.
class Routine
{
public:
    struct promise_type
    {
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }

        std::exception_ptr exception;
        std::uint64_t id = 0; // the scheduler's entry while started

        // Frames come from a per-thread store of freed frames of the same size class, so routines started every
        // frame (an effect's return to its pool, a shot's shell case) allocate nothing once play has warmed up.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };

    Routine() = default;
    explicit Routine(std::coroutine_handle<promise_type> h) : m_handle(h) {}
    Routine(Routine&& other) noexcept : m_handle(other.m_handle) { other.m_handle = {}; }
    Routine& operator=(Routine&& other) noexcept
    {
        if (this != &other)
        {
            Reset();
            m_handle = other.m_handle;
            other.m_handle = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    /// Hands the coroutine over to the scheduler.
    std::coroutine_handle<promise_type> Release()
    {
        auto h = m_handle;
        m_handle = {};
        return h;
    }
    bool Valid() const { return static_cast<bool>(m_handle); }

private:
    void Reset()
    {
        if (m_handle)
            m_handle.destroy();
        m_handle = {};
    }
    std::coroutine_handle<promise_type> m_handle;
};

/// Identifies a started routine; stays safe to use after the routine has ended.
class RoutineHandle
{
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::uint64_t id) : m_id(id) {}
    std::uint64_t Id() const { return m_id; }
    /// True while the routine is running (not finished, not stopped).
    bool Running() const;
    explicit operator bool() const { return m_id != 0; }

private:
    std::uint64_t m_id = 0;
};

namespace detail
{
enum class WaitKind
{
    GameTime,
    RealTime,
    NextFrame,
    EndOfFrame,
    Routine,
    Woken,
};

/// Records the wait of the routine that is suspending (the scheduler reads it when the coroutine yields).
void SuspendCurrent(std::coroutine_handle<> handle, WaitKind kind, double value, std::uint64_t routine);

/// The scheduler's waits. Only a routine can await them: any other coroutine would never be resumed, so awaiting one
/// elsewhere does not compile.
struct WaitAwaiter
{
    WaitKind kind;
    double value;
    std::uint64_t routine = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const
    {
        SuspendCurrent(h, kind, value, routine);
    }
    void await_resume() const noexcept {}
};
} // namespace detail

/// Names one wait of one routine, suspended until someone outside the scheduler says it may go on (Routines::Wake).
struct RoutineWake
{
    std::uint64_t routine = 0;
    std::uint64_t wait = 0;
};

/// Resumes after `seconds` of game time (scaled; no progress at time scale 0). Always at least one frame.
inline detail::WaitAwaiter Wait(float seconds)
{
    return {detail::WaitKind::GameTime, seconds};
}
/// Resumes after `seconds` of unscaled real time.
inline detail::WaitAwaiter WaitRealtime(float seconds)
{
    return {detail::WaitKind::RealTime, seconds};
}
/// Resumes in the next frame's routine step.
inline detail::WaitAwaiter NextFrame()
{
    return {detail::WaitKind::NextFrame, 0};
}
/// Resumes at the end of this frame (after layout).
inline detail::WaitAwaiter EndOfFrame()
{
    return {detail::WaitKind::EndOfFrame, 0};
}
/// Resumes once the given routine has ended.
inline detail::WaitAwaiter WaitFor(const RoutineHandle& routine)
{
    return {detail::WaitKind::Routine, 0, routine.Id()};
}

/// The routine scheduler.
class Routines
{
public:
    /// Starts a routine owned by `owner` (stopped with it), or by nobody when `owner` is null.
    static RoutineHandle Start(Routine routine, Script* owner);
    static void Stop(const RoutineHandle& handle);
    static void StopAllOf(const Script* owner);
    static std::size_t RunningCount();
    /// Suspends the routine of `handle`, which must be the one running now, until Wake is called with the result.
    /// What a routine awaits outside the scheduler (a task, a request) hands the result to whoever completes it.
    static RoutineWake SuspendUntilWoken(std::coroutine_handle<Routine::promise_type> handle);
    /// Lets that routine go on: the scheduler resumes it once, at its next step. A wake for a routine that has ended
    /// or was stopped, or for a wait it has left, does nothing.
    static void Wake(const RoutineWake& wake);
    /// Frame steps (engine internal).
    static void RunDue();
    static void RunEndOfFrame();
    static void Clear();
};
} // namespace engine
