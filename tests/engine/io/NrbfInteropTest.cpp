// Interop with a second, independent MS-NRBF implementation: the .NET BinaryFormatter under Mono. The C# program
// (interop/NrbfInterop.cs) is compiled with mcs into a temporary folder when the first test needs it.
#include "NrbfLookAlike.h"

#include "support/TestSupport.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace
{
using Bytes = std::vector<std::uint8_t>;

struct MonoProgram
{
    std::unique_ptr<testsupport::TempDir> dir;
    std::filesystem::path exe;
    std::string problem; // empty when usable
};

std::string RunCommand(const std::string& command, int& status)
{
    std::string output;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
    {
        status = -1;
        return "popen failed";
    }
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        output.append(buffer.data(), n);
    status = pclose(pipe);
    return output;
}

const MonoProgram& Mono()
{
    static MonoProgram program = []
    {
        MonoProgram p;
        int status = 0;
        RunCommand("command -v mcs && command -v mono", status);
        if (status != 0)
        {
            p.problem = "mcs or mono is not installed";
            return p;
        }
        p.dir = std::make_unique<testsupport::TempDir>();
        p.exe = p.dir->Path() / "LookAlike.exe";
        const auto source = testsupport::AssetsDir().parent_path() / "tests/engine/io/interop/NrbfInterop.cs";
        const std::string out =
            RunCommand("mcs -nowarn:414 -out:'" + p.exe.string() + "' '" + source.string() + "'", status);
        if (status != 0)
            p.problem = "mcs failed: " + out;
        return p;
    }();
    return program;
}

Bytes ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::string FirstDifference(const Bytes& ours, const Bytes& theirs)
{
    const std::size_t n = std::min(ours.size(), theirs.size());
    for (std::size_t i = 0; i < n; ++i)
    {
        if (ours[i] != theirs[i])
        {
            char text[160];
            std::snprintf(text, sizeof text, "first difference at offset %zu (0x%zx): ours 0x%02x, Mono's 0x%02x", i, i,
                          ours[i], theirs[i]);
            return text;
        }
    }
    if (ours.size() != theirs.size())
        return "equal for " + std::to_string(n) + " bytes, then ours has " + std::to_string(ours.size()) +
               " bytes and Mono's " + std::to_string(theirs.size());
    return {};
}

class NrbfInterop : public testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        const MonoProgram& mono = Mono();
        if (!mono.problem.empty())
        {
            if (testsupport::UnderCi())
                FAIL() << "Mono is needed under CI: " << mono.problem;
            GTEST_SKIP() << mono.problem;
        }
        lookalike::Bind(m_binding);
    }

    std::string Run(const std::string& args, int& status)
    {
        return RunCommand("mono '" + Mono().exe.string() + "' " + args, status);
    }

    Bytes MonoBytes(const std::string& name)
    {
        const auto file = m_dir.Path() / (name + ".mono.bin");
        int status = 0;
        const std::string out = Run("write " + name + " '" + file.string() + "'", status);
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
    EXPECT_EQ(FirstDifference(ours, theirs), "");
}

TEST_P(NrbfInterop, MonoReadsOurFilesIntoTheSameValues)
{
    const auto file = m_dir.Path() / "ours.bin";
    WriteFile(file, m_binding.Write(lookalike::MakeBag(GetParam())));
    int status = 0;
    const std::string out = Run(std::string("check ") + GetParam() + " '" + file.string() + "'", status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(out, "ok\n");
}

TEST_P(NrbfInterop, WeReadMonosFilesIntoTheSameValues)
{
    const Bytes theirs = MonoBytes(GetParam());
    const auto bag = m_binding.Read<lookalike::Bag>(theirs);
    ASSERT_TRUE(bag);
    EXPECT_EQ(lookalike::Dump(*bag), lookalike::Dump(lookalike::MakeBag(GetParam())));
    // The generic graph of Mono's file writes back to the very same bytes.
    EXPECT_EQ(FirstDifference(engine::nrbf::Write(engine::nrbf::Read(theirs)), theirs), "");
}

INSTANTIATE_TEST_SUITE_P(Bags, NrbfInterop, testing::Values("bag30", "bag100", "bench"));
} // namespace
