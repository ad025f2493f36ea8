#pragma once

#include "engine/io/Bundle.h"
#include "framework/util/Callbacks.h"

#include <coroutine>
#include <memory>

/// Makes the engine's bundle-load request awaitable in a Task coroutine: `co_await AsyncExtend::GetAwaiter(req)`.
/// The request's completion event (raised on the main loop) resumes the awaiting coroutine. The caller reads the
/// result from the request itself.
class AssetBundleCreateRequestAsync
{
public:
    /// Stores the request and subscribes Completed to its completion event.
    explicit AssetBundleCreateRequestAsync(std::shared_ptr<engine::BundleLoadRequest> request);
    ~AssetBundleCreateRequestAsync();
    AssetBundleCreateRequestAsync(const AssetBundleCreateRequestAsync&) = delete;
    AssetBundleCreateRequestAsync& operator=(const AssetBundleCreateRequestAsync&) = delete;

    std::shared_ptr<engine::BundleLoadRequest> _request;
    /// Told the request's progress (0 to 1) by LoadUpdate; none by default.
    OnVoid<float> progress;
    /// The continuation; none by default.
    OnVoid<> completed;

    /// The request's done flag.
    bool IsCompleted() const { return _request->IsDone(); }
    /// Stores `continuation` in `completed`.
    void OnCompleted(OnVoid<> continuation) { completed = std::move(continuation); }
    /// The request's completion: runs `completed` when one is stored.
    void Completed(engine::BundleRequest& operation);
    /// Nothing: the result is read from the request.
    void GetResult() const {}
    /// Reports the request's progress to `progress` when one is set.
    void LoadUpdate() const;

    bool await_ready() const { return IsCompleted(); }
    void await_suspend(std::coroutine_handle<> h)
    {
        OnCompleted([h] { h.resume(); });
    }
    void await_resume() const { GetResult(); }

private:
    engine::Event<engine::BundleRequest&>::Token m_token = 0;
};
