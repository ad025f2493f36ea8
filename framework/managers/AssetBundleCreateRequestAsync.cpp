/*
 * Passes the completion of a bundle load on to the continuation stored by the awaiting side. It
 * subscribes on construction and unsubscribes on destruction, and reports progress only when
 * LoadUpdate is called.
 */
#include "framework/managers/AssetBundleCreateRequestAsync.h"

namespace
{
// The continuation may resume a coroutine that destroys the wrapper: run it from a local.
void RunContinuation(OnVoid<>& completed)
{
    OnVoid<> run = std::move(completed);
    completed = nullptr;
    if (run)
        run();
}
} // namespace

AssetBundleCreateRequestAsync::AssetBundleCreateRequestAsync(std::shared_ptr<engine::BundleLoadRequest> request)
    : _request(std::move(request))
{
    m_token = _request->Completed().Add([this](engine::BundleRequest& operation) { Completed(operation); });
}

AssetBundleCreateRequestAsync::~AssetBundleCreateRequestAsync()
{
    // The subscribed callback holds a raw this, so it must not outlive the wrapper.
    _request->Completed().Remove(m_token);
}

void AssetBundleCreateRequestAsync::Completed(engine::BundleRequest&)
{
    RunContinuation(completed);
}

void AssetBundleCreateRequestAsync::LoadUpdate() const
{
    if (progress)
        progress(_request->Progress());
}
