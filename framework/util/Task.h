#pragma once

#include "engine/core/Engine.h"
#include "framework/util/ResumeLater.h"

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

/// An asynchronous operation written as a C++20 coroutine that returns Task<T> and uses `co_await` on other tasks
/// and on awaitable engine requests. A task starts at once and runs on the calling thread up to its first wait;
/// it resumes on the main loop when what it waits for completes (its continuation runs inside that completion).
/// A routine may await a task too: it is resumed by the routine scheduler at its next step after the completion.
/// It lives on by itself when the Task object is dropped ("fire and forget"); an exception that escapes the
/// coroutine completes the task as failed and is rethrown to whoever reads its result.
template <class T = void>
class Task;

namespace taskdetail
{
struct StateBase
{
    bool done = false;
    std::exception_ptr error;
    std::vector<std::function<void()>> continuations;

    void Finish()
    {
        done = true;
        std::vector<std::function<void()>> run = std::move(continuations);
        continuations.clear();
        // Each continuation runs through the engine's guard: a failing one is logged and the others go on.
        for (auto& c : run)
            engine::Engine::Guard(c);
    }
    void Then(std::function<void()> continuation)
    {
        if (done)
            continuation();
        else
            continuations.push_back(std::move(continuation));
    }
};

template <class T>
struct State : StateBase
{
    std::optional<T> value;
    T Get()
    {
        if (error)
            std::rethrow_exception(error);
        return *value;
    }
};

template <>
struct State<void> : StateBase
{
    void Get()
    {
        if (error)
            std::rethrow_exception(error);
    }
};

template <class T>
struct PromiseBase
{
    std::shared_ptr<State<T>> state = std::make_shared<State<T>>();

    std::suspend_never initial_suspend() noexcept { return {}; }
    void unhandled_exception() { state->error = std::current_exception(); }

    /// Frees the coroutine first, then runs the continuations, so a continuation may drop the last Task.
    struct FinalAwaiter
    {
        bool await_ready() const noexcept { return false; }
        template <class P>
        void await_suspend(std::coroutine_handle<P> h) const noexcept
        {
            std::shared_ptr<State<T>> s = h.promise().state;
            h.destroy();
            s->Finish();
        }
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
};
} // namespace taskdetail

template <class T>
class Task
{
public:
    struct promise_type : taskdetail::PromiseBase<T>
    {
        Task get_return_object() { return Task(this->state); }
        void return_value(T v) { this->state->value.emplace(std::move(v)); }
    };

    Task() = default;
    /// A task already completed with `value`.
    static Task FromResult(T value)
    {
        auto s = std::make_shared<taskdetail::State<T>>();
        s->value.emplace(std::move(value));
        s->done = true;
        return Task(s);
    }

    bool Valid() const { return static_cast<bool>(m_state); }
    /// Completed, with a result or an error.
    bool IsCompleted() const { return m_state && m_state->done; }
    bool IsFaulted() const { return IsCompleted() && m_state->error; }
    /// The result; rethrows the task's error. Only for a completed task.
    T GetResult() const { return m_state->Get(); }
    /// Runs `continuation` when the task completes (at once when it has).
    void ContinueWith(std::function<void()> continuation) const { m_state->Then(std::move(continuation)); }

    bool await_ready() const noexcept { return IsCompleted(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const
    {
        m_state->Then(ResumeLater(h));
    }
    T await_resume() const { return GetResult(); }

private:
    explicit Task(std::shared_ptr<taskdetail::State<T>> s) : m_state(std::move(s)) {}
    std::shared_ptr<taskdetail::State<T>> m_state;
};

template <>
class Task<void>
{
public:
    struct promise_type : taskdetail::PromiseBase<void>
    {
        Task get_return_object() { return Task(this->state); }
        void return_void() {}
    };

    Task() = default;
    /// A task already completed.
    static Task CompletedTask()
    {
        auto s = std::make_shared<taskdetail::State<void>>();
        s->done = true;
        return Task(s);
    }

    bool Valid() const { return static_cast<bool>(m_state); }
    bool IsCompleted() const { return m_state && m_state->done; }
    bool IsFaulted() const { return IsCompleted() && m_state->error; }
    /// Rethrows the task's error. Only for a completed task.
    void GetResult() const { m_state->Get(); }
    void ContinueWith(std::function<void()> continuation) const { m_state->Then(std::move(continuation)); }

    bool await_ready() const noexcept { return IsCompleted(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const
    {
        m_state->Then(ResumeLater(h));
    }
    void await_resume() const { GetResult(); }

private:
    explicit Task(std::shared_ptr<taskdetail::State<void>> s) : m_state(std::move(s)) {}
    std::shared_ptr<taskdetail::State<void>> m_state;
};
