#pragma once

#include "engine/io/Bundle.h"
#include "framework/util/Callbacks.h"
#include "framework/util/ResumeLater.h"

#include <coroutine>
#include <memory>

/// Makes an engine bundle request (`Request`: BundleLoadRequest or BundleAssetRequest) awaitable in a Task
/// coroutine or a routine. The request's completion event (raised on the main loop) resumes the awaiting coroutine.
/// The caller reads the result from the request itself.
template <class Request>
class BundleRequestAwaiter
{
public:
    /// Stores the request and subscribes Completed to its completion event.
    explicit BundleRequestAwaiter(std::shared_ptr<Request> request) : _request(std::move(request))
    {
        m_token = _request->Completed().Add([this](engine::BundleRequest& operation) { Completed(operation); });
    }
    ~BundleRequestAwaiter() { _request->Completed().Remove(m_token); }
    BundleRequestAwaiter(const BundleRequestAwaiter&) = delete;
    BundleRequestAwaiter& operator=(const BundleRequestAwaiter&) = delete;

    std::shared_ptr<Request> _request;
    /// Told the request's progress (0 to 1) by LoadUpdate; none by default.
    OnVoid<float> progress;
    /// The continuation; none by default.
    OnVoid<> completed;

    /// The request's done flag.
    bool IsCompleted() const { return _request->IsDone(); }
    /// Stores `continuation` in `completed`.
    void OnCompleted(OnVoid<> continuation) { completed = std::move(continuation); }
    /// The request's completion: runs `completed` when one is stored.
    void Completed(engine::BundleRequest&)
    {
        // The continuation may resume a coroutine that destroys the awaiter: run it from a local.
        OnVoid<> run = std::move(completed);
        completed = nullptr;
        if (run)
            run();
    }
    /// Nothing: the result is read from the request.
    void GetResult() const {}
    /// Reports the request's progress to `progress` when one is set.
    void LoadUpdate() const
    {
        if (progress)
            progress(_request->Progress());
    }

    bool await_ready() const { return IsCompleted(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h)
    {
        OnCompleted(ResumeLater(h));
    }
    void await_resume() const { GetResult(); }

private:
    engine::Event<engine::BundleRequest&>::Token m_token = 0;
};
