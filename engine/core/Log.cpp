#include "engine/core/Log.h"

#include "engine/core/Exception.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace engine
{
namespace
{
struct LogState
{
    Event<const LogEntry&> event;
    std::vector<LogEntry> recent;
    bool console = true;
    LogKind minimum = LogKind::Message;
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
} // namespace

void Log::Write(LogKind kind, const std::string& text, const std::string& stackTrace)
{
    auto& s = State();
    LogEntry entry{kind, text, stackTrace};
    if (s.recent.size() >= 1000)
        s.recent.erase(s.recent.begin(), s.recent.begin() + 100);
    s.recent.push_back(entry);
    if (s.console && kind >= s.minimum)
    {
        std::FILE* out = kind >= LogKind::Warning ? stderr : stdout;
        std::fprintf(out, "[%s] %s\n", KindName(kind), text.c_str());
        if (!stackTrace.empty() && kind >= LogKind::Error)
            std::fprintf(out, "%s", stackTrace.c_str());
        std::fflush(out);
    }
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
    return State().event;
}

void Log::SetConsole(bool enabled, LogKind minimum)
{
    State().console = enabled;
    State().minimum = minimum;
}

const std::vector<LogEntry>& Log::Recent()
{
    return State().recent;
}

void Log::ClearRecent()
{
    State().recent.clear();
}

LogKind Log::ParseKind(const std::string& name, LogKind fallback)
{
    for (LogKind k : {LogKind::Message, LogKind::Warning, LogKind::Error, LogKind::Exception})
        if (name == KindName(k))
            return k;
    return fallback;
}
} // namespace engine
