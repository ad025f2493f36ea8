#include "engine/sdk/SdkDispatcher.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace engine
{
namespace
{
struct Scheduled
{
    // A point on the Time::RealTime scale, not a remaining delay.
    double due = 0;
    SdkThread thread = SdkThread::Main;
    std::function<void()> call;
};

/// One thread that runs the worker answers in order.
class Worker
{
public:
    // Destroying a std::thread that is still joinable would end the process.
    ~Worker() { Stop(); }

    void Push(std::function<void()> call)
    {
        {
            std::lock_guard lock(m_mutex);
            // The thread starts with the first answer, and again after Stop has joined it. m_stop
            // must be cleared first, or the new thread would return at once.
            if (!m_thread.joinable())
            {
                m_stop = false;
                m_thread = std::thread([this] { Run(); });
            }
            m_queue.push_back(std::move(call));
            // Counts an answer until its call has returned, so it includes the running one, which
            // m_queue no longer holds.
            ++m_unfinished;
        }
        m_wake.notify_all();
    }

    std::size_t Unfinished()
    {
        std::lock_guard lock(m_mutex);
        return m_unfinished;
    }

    void WaitIdle()
    {
        std::unique_lock lock(m_mutex);
        m_idle.wait(lock, [this] { return m_unfinished == 0; });
    }

    void Stop()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        // Joined without the lock, because Run needs the mutex to finish its current answer and
        // see m_stop. Answers still queued are dropped below.
        if (m_thread.joinable())
            m_thread.join();
        std::lock_guard lock(m_mutex);
        m_queue.clear();
        m_unfinished = 0;
        m_idle.notify_all();
    }

private:
    void Run()
    {
        for (;;)
        {
            std::function<void()> call;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
                if (m_stop)
                    return;
                call = std::move(m_queue.front());
                m_queue.pop_front();
            }
            // A listener that throws on the SDK's thread must not end the process. The log takes entries from any
            // thread and hands them to its listeners on the main thread.
            try
            {
                call();
            }
            catch (const std::exception& e)
            {
                Log::Error(std::string("SDK listener failed on its thread: ") + e.what());
            }
            catch (...)
            {
                Log::Error("SDK listener failed on its thread");
            }
            // What the call holds goes before it counts as finished, so a wait for the worker sees it released.
            call = nullptr;
            std::lock_guard lock(m_mutex);
            --m_unfinished;
            m_idle.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::function<void()>> m_queue;
    std::size_t m_unfinished = 0;
    bool m_stop = false;
    std::thread m_thread;
};

// Scheduling is locked so that any thread may schedule; the SDKs themselves are the main thread's, and listeners on
// the worker reach them through Engine::Post. Answers are timed from the real time of the last pump, which is the
// time of the current frame.
std::mutex g_queueMutex;
std::vector<Scheduled> g_queue;
std::atomic<double> g_now{0.0};

Worker& TheWorker()
{
    static Worker worker;
    return worker;
}
} // namespace

const EnumInfo& DescribeEnum(SdkThread)
{
    static const EnumInfo info{{{"Main", 0}, {"Worker", 1}}};
    return info;
}

void SdkDispatcher::Schedule(float delaySeconds, SdkThread thread, std::function<void()> call)
{
    // A negative delay counts as 0. After a pump at 10.0, a delay of 0.25 is due at 10.25: a pump
    // at 10.2 leaves it, one at 10.3 delivers it.
    double delay = delaySeconds > 0.0f ? static_cast<double>(delaySeconds) : 0.0;
    std::lock_guard lock(g_queueMutex);
    g_queue.push_back({g_now.load() + delay, thread, std::move(call)});
}

std::size_t SdkDispatcher::Pending()
{
    std::size_t queued = 0;
    {
        std::lock_guard lock(g_queueMutex);
        queued = g_queue.size();
    }
    return queued + TheWorker().Unfinished();
}

void SdkDispatcher::WaitForWorker()
{
    ENGINE_MAIN_THREAD_ONLY("SdkDispatcher::WaitForWorker");
    TheWorker().WaitIdle();
}

void SdkDispatcher::Pump()
{
    ENGINE_MAIN_THREAD_ONLY("SdkDispatcher::Pump");
    double now = Time::RealTime();
    g_now = now;
    std::vector<Scheduled> due;
    {
        std::lock_guard lock(g_queueMutex);
        for (auto it = g_queue.begin(); it != g_queue.end();)
            if (it->due <= now)
            {
                due.push_back(std::move(*it));
                it = g_queue.erase(it);
            }
            else
                ++it;
    }
    // Listeners may schedule further answers; those wait for a later pump.
    bool handedOver = false;
    for (Scheduled& s : due)
    {
        if (s.thread == SdkThread::Worker)
        {
            TheWorker().Push(std::move(s.call));
            handedOver = true;
        }
        else
            Engine::Guard(s.call);
    }
    // Stepped frames take no wall time, so a worker left to itself would answer whenever the machine lets it: at a
    // frame that changes from run to run, or after the run is over. Waiting here makes the worker's answers, its log
    // lines and what it posts land in this very frame, so a stepped run is a function of its seed, script and data.
    // On the wall clock the worker races the frames, as on a phone.
    if (handedOver && !Time::IsWallClock())
        TheWorker().WaitIdle();
}

void SdkDispatcher::Reset()
{
    ENGINE_MAIN_THREAD_ONLY("SdkDispatcher::Reset");
    TheWorker().Stop();
    std::lock_guard lock(g_queueMutex);
    g_queue.clear();
    g_now = 0.0;
}
} // namespace engine
