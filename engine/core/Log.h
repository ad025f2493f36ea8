#pragma once

#include "engine/core/Event.h"

#include <exception>
#include <string>
#include <vector>

namespace engine
{
enum class LogKind
{
    Message,
    Warning,
    Error,
    Exception,
};

struct LogEntry
{
    LogKind kind = LogKind::Message;
    std::string text;
    std::string stackTrace;
};

/// The engine log: messages, warnings, errors and exceptions, raised as a log-message event and written to the
/// console at or above the console level. Any thread may write to it: the console line is written at once, while
/// the entry joins `Recent` and reaches the listeners on the main thread (at once there; from other threads at the
/// next frame's posted-actions step, or earlier when the main thread writes, reads `Recent` or shuts down).
class Log
{
public:
    static void Message(const std::string& text);
    static void Warning(const std::string& text);
    static void Error(const std::string& text);
    /// Reports an exception; its stack trace is the project's captured one, else a line with the exception's class and
    /// message followed by `fallbackTrace` (where it was caught).
    static void Exception(const std::exception& e, const std::string& fallbackTrace = {});
    static void Write(LogKind kind, const std::string& text, const std::string& stackTrace);

    /// Raised on the main thread; add and remove listeners there.
    static Event<const LogEntry&>& MessageLogged();

    /// Console output: entries of this kind and above are printed; `enabled` false silences the console.
    static void SetConsole(bool enabled, LogKind minimum = LogKind::Message);
    /// The most recent entries (at most 1000), for tests and the host; main thread only.
    static const std::vector<LogEntry>& Recent();
    /// Forgets the recent entries, those written on other threads and not yet delivered included; main thread only.
    static void ClearRecent();
    /// Delivers the entries written on other threads since the last delivery, in the order written; main thread only.
    static void DeliverPending();
    static LogKind ParseKind(const std::string& name, LogKind fallback);
};
} // namespace engine
