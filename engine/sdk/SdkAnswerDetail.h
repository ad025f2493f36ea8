#pragma once

#include "engine/sdk/SdkDispatcher.h"

#include <functional>

namespace engine::sdkdetail
{
/// Schedules one answer of a simulated SDK `delay` seconds ahead: `stateChange` (the SDK's own bookkeeping) runs
/// on the main thread first, then `listener` runs on `thread`. Either may be empty.
inline void Answer(float delay, SdkThread thread, std::function<void()> stateChange, std::function<void()> listener)
{
    if (stateChange)
        SdkDispatcher::Schedule(delay, SdkThread::Main, std::move(stateChange));
    if (listener)
        SdkDispatcher::Schedule(delay, thread, std::move(listener));
}

/// Calls `f(args...)` when it is set.
template <class F, class... Args>
void Call(const F& f, Args&&... args)
{
    if (f)
        f(std::forward<Args>(args)...);
}
} // namespace engine::sdkdetail
