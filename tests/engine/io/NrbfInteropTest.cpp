// Interop with a second, independent MS-NRBF implementation: the .NET BinaryFormatter under Mono. The C# program
// (interop/NrbfInterop.cs) is compiled with mcs into a temporary folder when the first test needs it.
#include "NrbfLookAlike.h"

#include "support/MonoProgram.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace
{
using Bytes = std::vector<std::uint8_t>;

using testsupport::FirstDifference;
using testsupport::MonoProgram;
using testsupport::RunCommand;

const MonoProgram& Mono()
{
    // Compiled on the first call and then kept for the whole run, a failure included, so later
    // tests see the same problem text without compiling again.
    static MonoProgram program = testsupport::CompileMono("tests/engine/io/interop/NrbfInterop.cs", "LookAlike.exe");
    return program;
}

Bytes ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector, which then shows up as a difference in
    // the comparing test.
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::filesystem::path& path, const Bytes& bytes)
{
    // Closed and flushed on return, so the Mono process can read the complete file afterwards.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class NrbfInterop : public testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        const MonoProgram& mono = Mono();
        if (!mono.problem.empty())
        {
            // Under CI a missing Mono is a failure, because a skip there could go unnoticed. Both
            // macros leave SetUp at once, and the test body does not run.
            if (testsupport::UnderCi())
                FAIL() << "Mono is needed under CI: " << mono.problem;
            GTEST_SKIP() << mono.problem;
        }
        lookalike::Bind(m_binding);
    }

    std::string Run(const std::string& args, int& status)
    {
        // The quotes keep a path with spaces in one piece for the shell.
        return RunCommand("mono '" + Mono().exe.string() + "' " + args, status);
    }

    Bytes MonoBytes(const std::string& name)
    {
        const auto file = m_dir.Path() / (name + ".mono.bin");
        int status = 0;
        const std::string out = Run("write " + name + " '" + file.string() + "'", status);
        // EXPECT and not ASSERT, since a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_EQ(status, 0) << out;
        return ReadFile(file);
    }

    testsupport::TempDir m_dir;
    engine::nrbf::Binding m_binding{lookalike::Library};
};

TEST_P(NrbfInterop, OurWriterGivesMonosBytesForTheSameGraph)
{
    const Bytes theirs = MonoBytes(GetParam());
    const Bytes ours = m_binding.Write(lookalike::MakeBag(GetParam()));
    // An empty text means that no difference was found.
    EXPECT_EQ(FirstDifference(ours, theirs), "");
}

TEST_P(NrbfInterop, MonoReadsOurFilesIntoTheSameValues)
{
    const auto file = m_dir.Path() / "ours.bin";
    WriteFile(file, m_binding.Write(lookalike::MakeBag(GetParam())));
    int status = 0;
    const std::string out = Run(std::string("check ") + GetParam() + " '" + file.string() + "'", status);
    EXPECT_EQ(status, 0) << out;
    // Both the exit status and the exact output must be right.
    EXPECT_EQ(out, "ok\n");
}

TEST_P(NrbfInterop, WeReadMonosFilesIntoTheSameValues)
{
    const Bytes theirs = MonoBytes(GetParam());
    const auto bag = m_binding.Read<lookalike::Bag>(theirs);
    ASSERT_TRUE(bag);
    EXPECT_EQ(lookalike::Dump(*bag), lookalike::Dump(lookalike::MakeBag(GetParam())));
    std::shared_ptr<void> direct;
    // Called on its own because equal dumps from Read would not show which route was taken.
    ASSERT_TRUE(engine::nrbf::detail::LoadDirect(m_binding, theirs, {}, typeid(lookalike::Bag), direct))
        << "Mono's files are read straight from the bytes, not through the graph";
    EXPECT_EQ(lookalike::Dump(*static_cast<const lookalike::Bag*>(direct.get())), lookalike::Dump(*bag));
    // The generic graph of Mono's file writes back to the very same bytes.
    EXPECT_EQ(FirstDifference(engine::nrbf::Write(engine::nrbf::Read(theirs)), theirs), "");
}

// These names select the bag on both sides: MakeBag gets them here, and the Mono program gets them
// as an argument.
INSTANTIATE_TEST_SUITE_P(Bags, NrbfInterop, testing::Values("bag30", "bag100", "bench"));
} // namespace
