#pragma once

#include "framework/managers/AssetBundleCreateRequestAsync.h"
#include "framework/managers/AssetBundleRequestAsync.h"
#include "framework/managers/EventAsync.h"

#include <memory>

/// Awaiting helpers of the framework's events and of the engine's bundle requests.
class AsyncExtend
{
public:
    /// What a routine or a Task coroutine awaits to resume once `event`'s task has ended:
    /// `co_await AsyncExtend::GetAwaiter(event)`.
    static EventAsync::Awaiter GetAwaiter(EventAsync& event) { return EventAsync::Awaiter(event); }
    /// What a Task coroutine or a routine awaits to resume once a bundle load has completed.
    static AssetBundleCreateRequestAsync GetAwaiter(std::shared_ptr<engine::BundleLoadRequest> request)
    {
        return AssetBundleCreateRequestAsync(std::move(request));
    }
    /// What a Task coroutine or a routine awaits to resume once an asset load from a bundle has completed.
    static AssetBundleRequestAsync GetAwaiter(std::shared_ptr<engine::BundleAssetRequest> request)
    {
        return AssetBundleRequestAsync(std::move(request));
    }
};
