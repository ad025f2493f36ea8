#include "engine/core/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Exception.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace engine;
using testsupport::EngineHarness;

namespace
{
/// Listens to the log for its lifetime, noting each entry and whether it came on the main thread.
class Listener
{
public:
    Listener()
        : m_token(Log::MessageLogged().Add(
              [this](const LogEntry& e)
              {
                  texts.push_back(e.text);
                  offMain += !IsMainThread();
              }))
    {
    }
    ~Listener() { Log::MessageLogged().Remove(m_token); }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    std::vector<std::string> texts;
    int offMain = 0;

private:
    Event<const LogEntry&>::Token m_token;
};

/// True when the entries of each writer ("<writer> <n>") appear in `texts` as 0, 1, 2, ... `count` - 1.
::testing::AssertionResult EachWriterInOrder(const std::vector<std::string>& texts, int count)
{
    std::map<std::string, int> next;
    for (const std::string& t : texts)
    {
        std::string writer = t.substr(0, t.find(' '));
        int n = std::stoi(t.substr(t.find(' ') + 1));
        if (n != next[writer]++)
            return ::testing::AssertionFailure() << "\"" << t << "\" out of order";
    }
    for (const auto& [writer, n] : next)
        if (n != count)
            return ::testing::AssertionFailure() << writer << " has " << n << " entries, not " << count;
    return ::testing::AssertionSuccess();
}
} // namespace

TEST(LogTest, entries_written_on_other_threads_reach_the_recent_list_and_the_listeners_on_the_main_thread)
{
    constexpr int PerWriter = 200;
    EngineHarness harness;
    Listener listener;
    auto write = [](const std::string& writer)
    {
        for (int i = 0; i < PerWriter; ++i)
            Log::Message(writer + " " + std::to_string(i));
    };
    std::thread a(write, "a");
    std::thread b(write, "b");
    write("main");
    a.join();
    b.join();
    harness.Frame();

    EXPECT_EQ(listener.offMain, 0);
    ASSERT_EQ(listener.texts.size(), 3u * PerWriter);
    EXPECT_TRUE(EachWriterInOrder(listener.texts, PerWriter));
    std::vector<std::string> recent;
    for (const LogEntry& e : Log::Recent())
        recent.push_back(e.text);
    EXPECT_EQ(recent, listener.texts);
}

TEST(LogTest, an_entry_from_another_thread_is_in_the_recent_list_once_the_main_thread_reads_it)
{
    EngineHarness harness;
    Listener listener;
    std::thread([] { Log::Warning("from a worker"); }).join();
    EXPECT_TRUE(listener.texts.empty()) << "listeners hear of it on the main thread only";
    ASSERT_EQ(Log::Recent().size(), 1u);
    EXPECT_EQ(Log::Recent()[0].text, "from a worker");
    EXPECT_EQ(Log::Recent()[0].kind, LogKind::Warning);
    EXPECT_EQ(listener.texts, std::vector<std::string>{"from a worker"});
    harness.Frame();
    EXPECT_EQ(listener.texts.size(), 1u) << "delivered once";
}

namespace
{
// Of internal linkage: its frame has no symbol.
[[gnu::noinline]] std::string TraceHere()
{
    return CaptureStackTrace(1);
}
} // namespace

// Traces are shown on screen and printed: they must read the same in every run of one build, so no frame may carry
// an absolute address (which moves with every run), and frames without a symbol keep their module and offset.
TEST(LogTest, a_stack_trace_names_its_frames_without_absolute_addresses)
{
    const std::string trace = TraceHere();
    ASSERT_FALSE(trace.empty());
    EXPECT_NE(trace.find("a_stack_trace_names_its_frames_without_absolute_addresses_Test::TestBody()\n"),
              std::string::npos)
        << trace;
    // A frame without a symbol (TraceHere's) reads as its module's file name and the offset in it.
    const std::regex unnamed("[A-Za-z0-9_.+-]+\\(\\+0x[0-9a-f]+\\)");
    int unnamedFrames = 0;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);)
    {
        EXPECT_EQ(line.find(" ["), std::string::npos) << line;
        const bool isUnnamed = std::regex_match(line, unnamed);
        EXPECT_TRUE(isUnnamed || line.find("0x") == std::string::npos) << line;
        unnamedFrames += isUnnamed;
    }
    EXPECT_GE(unnamedFrames, 1) << trace;
    try
    {
        throw FormatError("bad");
    }
    catch (const engine::Exception& e)
    {
        EXPECT_EQ(e.StackTrace().find("[0x"), std::string::npos) << e.StackTrace();
    }
}
