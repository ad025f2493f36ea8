#include "engine/core/Exception.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>

namespace engine
{
namespace
{
// backtrace_symbols gives "module(mangled+0xoff) [addr]". A frame reads as its demangled function, else its plain
// symbol, else its module and the offset in it: never the absolute address, which moves with every run, so that a
// trace shown on screen repeats from run to run.
std::string DescribeFrame(const char* symbol)
{
    std::string line(symbol);
    auto open = line.find('(');
    auto close = open == std::string::npos ? std::string::npos : line.find(')', open);
    if (close == std::string::npos)
    {
        std::string head = line.substr(0, line.find('['));
        while (!head.empty() && head.back() == ' ')
            head.pop_back();
        return head.empty() ? "?" : head;
    }
    std::string inside = line.substr(open + 1, close - open - 1);
    auto plus = inside.find('+');
    std::string name = inside.substr(0, plus);
    if (!name.empty())
    {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status),
                                                         std::free);
        return status == 0 && demangled ? std::string(demangled.get()) : name;
    }
    std::string module = line.substr(0, open);
    module = module.substr(module.find_last_of('/') + 1);
    return module + "(" + inside + ")";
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
