// Interop of the real save records with a second, independent MS-NRBF implementation: the .NET BinaryFormatter
// under Mono. The C# program (interop/SaveInterop.cs) is compiled with mcs as Blightgate.exe into a temporary
// folder when the first test needs it. Under CI a missing Mono fails these tests instead of skipping them.
#include "tests/gameplay/GameplayHarness.h"
#include "tests/gameplay/data/SaveCases.h"

#include "gameplay/data/SaveRecords.h"

#include "support/MonoProgram.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>

using namespace gameplaytest;
namespace fs = std::filesystem;

namespace
{
using testsupport::FirstDifference;
using testsupport::MonoProgram;
using testsupport::RunCommand;

const MonoProgram& Mono()
{
    // Its library name is the one the save files name.
    static MonoProgram program =
        testsupport::CompileMono("tests/gameplay/data/interop/SaveInterop.cs", "Blightgate.exe");
    return program;
}

/// A case, the file the game keeps it in, and how to dump the record read back from bytes.
struct Case
{
    const char* name;
    const char* file;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

const Case Cases[] = {
    {"starter", "savaData.dat"},
    {"full100", "savaData.dat"},
    {"settings", "set.dat"},
    {"skills", "skillData.dat"},
};

class SaveInterop : public testing::TestWithParam<Case>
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
        DataHarness::InitAll(); // a first run: the starter kit
        const std::string name = GetParam().name;
        if (name == "full100")
            savecases::FillFullProgress(*GameData::savaData);
        else if (name == "settings")
            savecases::FillSettings(*GameData::setData);
        else if (name == "skills")
            savecases::FillSkills(*GameData::skillData);
        GameData::setData->Sava();
        GameData::savaData->Sava();
        GameData::skillData->Sava();
    }

    std::string Run(const std::string& mode, const fs::path& file, int& status)
    {
        return RunCommand("mono '" + Mono().exe.string() + "' " + mode + " " + GetParam().name + " '" + file.string() +
                              "' '" + harness.Persistent() + "' '" + testsupport::AssetsDir().string() + "'",
                          status);
    }

    Bytes MonoBytes()
    {
        const fs::path file = m_dir.Path() / (std::string(GetParam().name) + ".mono.bin");
        int status = 0;
        const std::string out = Run("write", file, status);
        EXPECT_EQ(status, 0) << out;
        return ReadBytes(file);
    }

    fs::path OurFile() const { return harness.DataDir() / GetParam().file; }

    /// The dump of the record of this case's kind read from `bytes`.
    std::string DumpOf(const Bytes& bytes)
    {
        const std::string file = GetParam().file;
        if (file == "set.dat")
            return savecases::Dump(*SaveBinding().Read<SetData>(bytes));
        if (file == "skillData.dat")
            return savecases::Dump(*SaveBinding().Read<SkillData>(bytes));
        return savecases::Dump(*SaveBinding().Read<SavaData>(bytes));
    }
    std::string DumpOfLoaded()
    {
        const std::string file = GetParam().file;
        if (file == "set.dat")
            return savecases::Dump(*GameData::setData);
        if (file == "skillData.dat")
            return savecases::Dump(*GameData::skillData);
        return savecases::Dump(*GameData::savaData);
    }

    DataHarness harness;
    testsupport::TempDir m_dir;
};
} // namespace

TEST_P(SaveInterop, our_file_has_the_bytes_mono_writes_for_the_same_record)
{
    EXPECT_EQ(FirstDifference(ReadBytes(OurFile()), MonoBytes()), "");
}

TEST_P(SaveInterop, mono_reads_our_file_into_the_same_record)
{
    int status = 0;
    const std::string out = Run("check", OurFile(), status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(out, "ok\n");
}

TEST_P(SaveInterop, the_game_loads_monos_file_into_the_same_record)
{
    const std::string ours = DumpOfLoaded();
    const Bytes theirs = MonoBytes();
    ASSERT_FALSE(theirs.empty());
    EXPECT_EQ(DumpOf(theirs), ours);
    // Through the game's own load, as a file left by an earlier version of the game would be.
    WriteBytes(OurFile(), theirs);
    GameData::Reset();
    GameData::Init();
    EXPECT_EQ(DumpOfLoaded(), ours);
    EXPECT_EQ(DataHarness::LogCount(engine::LogKind::Warning), 0);
}

INSTANTIATE_TEST_SUITE_P(Records, SaveInterop, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });
