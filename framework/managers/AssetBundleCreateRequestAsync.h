#pragma once

#include "framework/managers/BundleRequestAwaiter.h"

/// Makes the engine's bundle-load request awaitable in a Task coroutine or a routine: `co_await
/// AsyncExtend::GetAwaiter(req)`. The caller reads the loaded bundle from the request itself.
class AssetBundleCreateRequestAsync : public BundleRequestAwaiter<engine::BundleLoadRequest>
{
public:
    using BundleRequestAwaiter::BundleRequestAwaiter;
};
