#include "framework/managers/AssetBundleRequestAsync.h"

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

AssetBundleRequestAsync::AssetBundleRequestAsync(std::shared_ptr<engine::BundleAssetRequest> request)
    : _request(std::move(request))
{
    m_token = _request->Completed().Add([this](engine::BundleRequest& operation) { Completed(operation); });
}

AssetBundleRequestAsync::~AssetBundleRequestAsync()
{
    _request->Completed().Remove(m_token);
}

void AssetBundleRequestAsync::Completed(engine::BundleRequest&)
{
    RunContinuation(completed);
}

void AssetBundleRequestAsync::LoadUpdate() const
{
    if (progress)
        progress(_request->Progress());
}
