#include "engine/core/Log.h"

#include "engine/core/Exception.h"
#include "engine/core/ThreadCheck.h"

#include <cxxabi.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <mutex>
#include <typeinfo>

namespace engine
{
namespace
{
struct LogState
{
    // Guards the console settings, the console itself and `pending`.
    std::mutex mutex;
    bool console = true;
    LogKind minimum = LogKind::Message;
    std::vector<LogEntry> pending; // written on other threads, not yet delivered
    std::atomic<bool> anyPending{false};
    // The main thread's alone.
    Event<const LogEntry&> event;
    std::vector<LogEntry> recent;
    bool writing = false;
};

LogState& State()
{
    static LogState s;
    return s;
}

std::string ClassName(const std::exception& e)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(typeid(e).name());
}

const char* KindName(LogKind kind)
{
    switch (kind)
    {
    case LogKind::Message:
        return "message";
    case LogKind::Warning:
        return "warning";
    case LogKind::Error:
        return "error";
    case LogKind::Exception:
        return "exception";
    }
    return "message";
}

void Print(const LogState& s, const LogEntry& entry)
{
    if (!s.console || entry.kind < s.minimum)
        return;
    std::FILE* out = entry.kind >= LogKind::Warning ? stderr : stdout;
    std::fprintf(out, "[%s] %s\n", KindName(entry.kind), entry.text.c_str());
    if (!entry.stackTrace.empty() && entry.kind >= LogKind::Error)
        std::fprintf(out, "%s", entry.stackTrace.c_str());
    std::fflush(out);
}

void Deliver(LogState& s, const LogEntry& entry)
{
    if (s.recent.size() >= 1000)
        s.recent.erase(s.recent.begin(), s.recent.begin() + 100);
    s.recent.push_back(entry);
    // A listener that logs again would recurse without end; its messages go to the console only.
    if (s.writing)
        return;
    s.writing = true;
    try
    {
        s.event.Invoke(entry);
    }
    catch (...)
    {
        s.writing = false;
        throw;
    }
    s.writing = false;
}
} // namespace

void Log::Write(LogKind kind, const std::string& text, const std::string& stackTrace)
{
    auto& s = State();
    LogEntry entry{kind, text, stackTrace};
    const bool main = IsMainThread();
    bool queued = !main;
    {
        std::lock_guard lock(s.mutex);
        Print(s, entry);
        // On the main thread too, an entry waits behind those that other threads wrote before it.
        queued = queued || !s.pending.empty();
        if (queued)
        {
            s.pending.push_back(std::move(entry));
            s.anyPending = true;
        }
    }
    if (!main)
        return;
    if (queued)
        DeliverPending();
    else
        Deliver(s, entry);
}

void Log::DeliverPending()
{
    ENGINE_MAIN_THREAD_ONLY("Log::DeliverPending");
    auto& s = State();
    if (!s.anyPending)
        return;
    std::vector<LogEntry> batch;
    {
        std::lock_guard lock(s.mutex);
        std::swap(batch, s.pending);
        s.anyPending = false;
    }
    for (std::size_t i = 0; i < batch.size(); ++i)
    {
        try
        {
            Deliver(s, batch[i]);
        }
        catch (...)
        {
            // A listener threw: the rest of the batch stays queued, ahead of what was written since.
            std::lock_guard lock(s.mutex);
            s.pending.insert(s.pending.begin(),
                             std::make_move_iterator(batch.begin() + static_cast<std::ptrdiff_t>(i) + 1),
                             std::make_move_iterator(batch.end()));
            s.anyPending = !s.pending.empty();
            throw;
        }
    }
}

void Log::Message(const std::string& text)
{
    Write(LogKind::Message, text, {});
}

void Log::Warning(const std::string& text)
{
    Write(LogKind::Warning, text, {});
}

void Log::Error(const std::string& text)
{
    Write(LogKind::Error, text, CaptureStackTrace(2));
}

void Log::Exception(const std::exception& e, const std::string& fallbackTrace)
{
    if (auto* own = dynamic_cast<const engine::Exception*>(&e))
    {
        Write(LogKind::Exception, e.what(), own->StackTrace());
        return;
    }
    // Nothing tells where another exception was thrown: its class and message head the trace of where it was caught,
    // so that a panel showing the trace alone still says what went wrong.
    std::string trace = ClassName(e) + ": " + e.what() + "\n";
    if (!fallbackTrace.empty())
        trace += "caught at:\n" + fallbackTrace;
    Write(LogKind::Exception, e.what(), trace);
}

Event<const LogEntry&>& Log::MessageLogged()
{
    ENGINE_MAIN_THREAD_ONLY("Log::MessageLogged");
    return State().event;
}

void Log::SetConsole(bool enabled, LogKind minimum)
{
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.console = enabled;
    s.minimum = minimum;
}

const std::vector<LogEntry>& Log::Recent()
{
    ENGINE_MAIN_THREAD_ONLY("Log::Recent");
    DeliverPending();
    return State().recent;
}

void Log::ClearRecent()
{
    ENGINE_MAIN_THREAD_ONLY("Log::ClearRecent");
    auto& s = State();
    {
        std::lock_guard lock(s.mutex);
        s.pending.clear();
        s.anyPending = false;
    }
    s.recent.clear();
}

LogKind Log::ParseKind(const std::string& name, LogKind fallback)
{
    // The match is exact and case-sensitive: "warning" is found, while "Warning" gives the
    // fallback.
    for (LogKind k : {LogKind::Message, LogKind::Warning, LogKind::Error, LogKind::Exception})
        if (name == KindName(k))
            return k;
    return fallback;
}
} // namespace engine
