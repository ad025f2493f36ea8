#pragma once

#include "engine/io/Bundle.h"
#include "framework/util/Callbacks.h"

#include <coroutine>
#include <memory>

/// Makes the engine's asset-load request of a bundle awaitable in a Task coroutine (as
/// AssetBundleCreateRequestAsync does for bundle loads). The caller reads the assets from the request itself.
class AssetBundleRequestAsync
{
public:
    /// Stores the request and subscribes Completed to its completion event.
    explicit AssetBundleRequestAsync(std::shared_ptr<engine::BundleAssetRequest> request);
    ~AssetBundleRequestAsync();
    AssetBundleRequestAsync(const AssetBundleRequestAsync&) = delete;
    AssetBundleRequestAsync& operator=(const AssetBundleRequestAsync&) = delete;

    std::shared_ptr<engine::BundleAssetRequest> _request;
    /// Told the request's progress (0 to 1) by LoadUpdate; none by default.
    OnVoid<float> progress;
    /// The continuation; none by default.
    OnVoid<> completed;

    bool IsCompleted() const { return _request->IsDone(); }
    void OnCompleted(OnVoid<> continuation) { completed = std::move(continuation); }
    void Completed(engine::BundleRequest& operation);
    void GetResult() const {}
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
