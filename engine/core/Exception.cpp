/*
 * Records call stacks as raw addresses and turns them into readable text. CaptureStackTrace does
 * both at once, while an Exception stores the addresses when constructed and converts them when
 * StackTrace is first called. Both share Symbolise, which writes one line per frame.
 */
#include "engine/core/Exception.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>

namespace engine
{
namespace
{
// backtrace_symbols gives "module(mangled+0xoff) [addr]"; keep the demangled function, else the raw line.
std::string DescribeFrame(const char* symbol)
{
    std::string line(symbol);
    auto open = line.find('(');
    auto plus = line.find('+', open == std::string::npos ? 0 : open);
    // A frame without a function name, such as "app(+0x1a)", has the plus right after the bracket
    // and is kept raw.
    if (open == std::string::npos || plus == std::string::npos || plus == open + 1)
        return line;
    std::string mangled = line.substr(open + 1, plus - open - 1);
    int status = 0;
    // The demangler allocates its result with malloc, hence free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status),
                                                     std::free);
    if (status != 0 || !demangled)
        return line;
    return demangled.get();
}

std::string Symbolise(void* const* frames, int count, int skip)
{
    // The strings live in the same block as the pointer array, so one free releases them all.
    std::unique_ptr<char*, void (*)(void*)> symbols(backtrace_symbols(frames, count), std::free);
    std::string out;
    if (!symbols)
        return out;
    for (int i = skip; i < count; ++i)
    {
        out += DescribeFrame(symbols.get()[i]);
        out += '\n';
    }
    return out;
}
} // namespace

std::string CaptureStackTrace(int skip)
{
    constexpr int maxFrames = 64;
    void* frames[maxFrames];
    int count = backtrace(frames, maxFrames);
    // Frame 0 is this function itself, so a skip of 1 starts at the caller.
    return Symbolise(frames, count, skip);
}

Exception::Exception(const std::string& message) : std::runtime_error(message)
{
    m_frameCount = backtrace(m_frames, MaxFrames);
}

const std::string& Exception::StackTrace() const
{
    if (!m_symbolised)
    {
        // Frame 0 is this constructor.
        m_stackTrace = Symbolise(m_frames, m_frameCount, 1);
        m_symbolised = true;
    }
    return m_stackTrace;
}
} // namespace engine
