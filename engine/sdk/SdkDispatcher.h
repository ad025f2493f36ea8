#pragma once

#include <cstddef>
#include <functional>

namespace engine
{
struct EnumInfo;

/// The thread on which a simulated SDK calls its listeners.
enum class SdkThread
{
    Main,   ///< the main thread, at the start of a frame
    Worker, ///< the SDK's own thread, as some real SDKs do
};
const EnumInfo& DescribeEnum(SdkThread);

/// When the simulated SDKs answer: every answer is scheduled a delay of real time ahead (Time::RealTime, the sum of
/// the host's steps when headless) and delivered by the first frame after it is due, in the order scheduled.
/// Answers for the worker thread are handed to one SDK thread and run there in order; in stepped time (no wall clock)
/// the pump waits until that thread has run them, so they land at a fixed point of the frame. A listener there leaves
/// engine state and the SDKs alone (debug builds check it) and hands its work to the main thread with `ToMainThread` or
/// `Engine::Post` (engine/core/Engine.h), which drop it once its owner is gone or the engine has rebooted.
class SdkDispatcher
{
public:
    /// Delivers `call` on `thread` once `delaySeconds` (>= 0) of real time have passed.
    static void Schedule(float delaySeconds, SdkThread thread, std::function<void()> call);
    /// Answers scheduled and not yet delivered (those handed to the worker and still running included).
    static std::size_t Pending();
    /// Blocks until the worker has run every answer handed to it.
    static void WaitForWorker();

    /// Delivers the due answers (the frame's first step calls it; tests may too).
    static void Pump();
    /// Drops every pending answer and stops the worker (engine boot and shutdown).
    static void Reset();
};
} // namespace engine
