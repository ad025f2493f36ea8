#include "engine/core/ThreadCheck.h"

#include "engine/core/Exception.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace engine
{
namespace
{
// Initialised before main, on the thread that starts the program; the boot may move it.
std::atomic<std::thread::id> g_mainThread{std::this_thread::get_id()};

void AbortOffMainThread(const std::string& message)
{
    std::fprintf(stderr, "[error] %s\n%s", message.c_str(), CaptureStackTrace(3).c_str());
    std::fflush(stderr);
    std::abort();
}

std::atomic<ThreadCheckHandler> g_handler{&AbortOffMainThread};
} // namespace

bool IsMainThread()
{
    std::thread::id main = g_mainThread.load(std::memory_order_relaxed);
    // Unset only while the program's static initialisers run, which happens on the thread that starts it.
    return main == std::thread::id() || std::this_thread::get_id() == main;
}

ThreadCheckHandler SetThreadCheckHandler(ThreadCheckHandler handler)
{
    return g_handler.exchange(handler ? handler : &AbortOffMainThread);
}

namespace detail
{
void MakeMainThread()
{
    g_mainThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
}

void CalledOffMainThread(const char* call)
{
    g_handler.load()(std::string(call) + " called off the main thread: engine state belongs to the main thread; "
                                         "hand the work over with Engine::Post");
}
} // namespace detail
} // namespace engine
