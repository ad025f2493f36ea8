#pragma once

#include <string>

// Main-thread checks are compiled into debug builds; a build may force them on or off (the thread-sanitized build
// turns them on).
#ifndef BLIGHTGATE_MAIN_THREAD_CHECKS
#ifdef NDEBUG
#define BLIGHTGATE_MAIN_THREAD_CHECKS 0
#else
#define BLIGHTGATE_MAIN_THREAD_CHECKS 1
#endif
#endif

namespace engine
{
/// True on the engine's main thread: the thread that last booted the engine, and before the first boot the thread
/// that started the program. Engine state belongs to it; other threads hand work over with `Engine::Post`.
bool IsMainThread();

/// What a failed main-thread check does with its message (which names the call). The default writes the message and
/// the stack to the error output and aborts; a test may install one that throws.
using ThreadCheckHandler = void (*)(const std::string& message);
/// Installs `handler` (null: the default) and returns the one it replaces. Install it while no other thread runs
/// engine code.
ThreadCheckHandler SetThreadCheckHandler(ThreadCheckHandler handler);

namespace detail
{
/// Makes the calling thread the main thread (the boot does).
void MakeMainThread();
void CalledOffMainThread(const char* call);
} // namespace detail
} // namespace engine

/// Marks an engine call that only the main thread may make; checked where main-thread checks are compiled in.
#if BLIGHTGATE_MAIN_THREAD_CHECKS
#define ENGINE_MAIN_THREAD_ONLY(call)                                                                                  \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!::engine::IsMainThread())                                                                                 \
            ::engine::detail::CalledOffMainThread(call);                                                               \
    } while (false)
#else
#define ENGINE_MAIN_THREAD_ONLY(call) ((void)0)
#endif
