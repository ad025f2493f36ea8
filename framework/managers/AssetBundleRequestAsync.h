#pragma once

#include "framework/managers/BundleRequestAwaiter.h"

/// Makes the engine's asset-load request of a bundle awaitable in a Task coroutine or a routine (as
/// AssetBundleCreateRequestAsync does for bundle loads). The caller reads the assets from the request itself.
class AssetBundleRequestAsync : public BundleRequestAwaiter<engine::BundleAssetRequest>
{
public:
    using BundleRequestAwaiter::BundleRequestAwaiter;
};
