#pragma once

#include <stdexcept>
#include <string>

namespace engine
{
/// Captures the calling thread's stack as readable, demangled text (one frame per line).
/// `skip` frames nearest the caller are left out.
std::string CaptureStackTrace(int skip = 1);

/// Base of the project's own exceptions: carries the stack trace of the place it was constructed. Only the frame
/// addresses are taken then; they are turned into text on first request, since most errors are caught unread.
class Exception : public std::runtime_error
{
public:
    explicit Exception(const std::string& message);
    /// The stack at construction, one frame per line.
    const std::string& StackTrace() const;

private:
    static constexpr int MaxFrames = 48;
    void* m_frames[MaxFrames];
    int m_frameCount = 0;
    mutable std::string m_stackTrace;
    mutable bool m_symbolised = false;
};

/// A lookup by a key that is not there.
class KeyNotFoundError : public Exception
{
public:
    using Exception::Exception;
};

/// A second registration under a key that must be unique.
class DuplicateKeyError : public Exception
{
public:
    using Exception::Exception;
};

/// Malformed input: a damaged file, a bad table, a wrong value.
class FormatError : public Exception
{
public:
    using Exception::Exception;
};

/// A file that does not exist or cannot be opened.
class FileNotFoundError : public Exception
{
public:
    using Exception::Exception;
};

/// An index outside its container.
class IndexOutOfRangeError : public Exception
{
public:
    using Exception::Exception;
};

/// An operation that the object's state does not allow.
class InvalidOperationError : public Exception
{
public:
    using Exception::Exception;
};
} // namespace engine
