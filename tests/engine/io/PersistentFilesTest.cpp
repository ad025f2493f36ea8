/*
 * Checks the folder and file helpers on a real file system, with a fresh temporary folder for each
 * test. Contents are read back to show which version survived, and FolderEntries shows whether a
 * temporary file stayed behind. Failures are forced with a throwing writer, a target that is a
 * folder and a file size limit. The last test plants files named after an ended and a running
 * process to see which ones the next replacement removes.
 */
#include "engine/io/PersistentFiles.h"
#include "engine/core/Exception.h"

#include "support/TestSupport.h"

#include <cstring>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
using Bytes = std::vector<std::uint8_t>;

// Names directly inside the folder, dot files included, which matters because the temporary names
// begin with a dot. The iterator promises no order, so they are sorted to compare with fixed
// lists.
std::vector<std::string> FolderEntries(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(PersistentFiles, FoldersAndFilesExistOnceCreated)
{
    testsupport::TempDir dir;
    const auto data = dir.Path() / "Data" / "Deeper";
    EXPECT_FALSE(engine::FolderExists(data));
    engine::CreateFolder(data);
    // Creating a folder that exists must be accepted; the first call also had to make the missing
    // parent.
    engine::CreateFolder(data);
    EXPECT_TRUE(engine::FolderExists(data));
    EXPECT_FALSE(engine::FileExists(data)) << "a folder is not a file";
    EXPECT_FALSE(engine::FileExists(data / "set.dat"));
    engine::ReplaceFile(data / "set.dat", Bytes{1, 2, 3});
    EXPECT_TRUE(engine::FileExists(data / "set.dat"));
    EXPECT_THROW(engine::ReadWholeFile(data / "missing.dat"), engine::FileNotFoundError);
    // set.dat is a regular file, so no folder can be made beneath it.
    EXPECT_THROW(engine::CreateFolder(data / "set.dat" / "sub"), engine::Exception);
}

TEST(PersistentFiles, ABoundedReadRefusesALongerFileNamingItAndTheBound)
{
    testsupport::TempDir dir;
    const auto file = dir.Path() / "save.dat";
    engine::ReplaceFile(file, Bytes{1, 2, 3, 4});
    // The bound is inclusive: 4 bytes pass a bound of 4 and fail a bound of 3.
    EXPECT_EQ(engine::ReadWholeFile(file, 4), (Bytes{1, 2, 3, 4}));
    EXPECT_THROW(engine::ReadWholeFile(file, 3), engine::FormatError);
    EXPECT_ERROR_TEXT(engine::ReadWholeFile(file, 3), file.string() + " is larger than 3 bytes");
    EXPECT_THROW(engine::ReadWholeFile(dir.Path() / "missing.dat", 3), engine::FileNotFoundError);
    // A file whose stated size is 0 but which holds more: the read itself stops at the bound.
    const std::filesystem::path status = "/proc/self/status";
    // Where there is no /proc this part is skipped.
    if (std::filesystem::exists(status))
    {
        ASSERT_EQ(std::filesystem::file_size(status), 0u);
        EXPECT_THROW(engine::ReadWholeFile(status, 16), engine::FormatError);
    }
}

TEST(PersistentFiles, ReplacingALongerFileLeavesExactlyTheNewContents)
{
    testsupport::TempDir dir;
    const auto file = dir.Path() / "savaData.dat";
    // Overwriting in place without truncating would leave 998 of the old bytes after the new two.
    engine::ReplaceFile(file, Bytes(1000, 0xAB));
    engine::ReplaceFile(file, Bytes{7, 8});
    EXPECT_EQ(engine::ReadWholeFile(file), (Bytes{7, 8}));
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"savaData.dat"}) << "no temporary file is left";
}

TEST(PersistentFiles, AnInterruptedWriteLeavesTheOldFileIntact)
{
    testsupport::TempDir dir;
    const auto file = dir.Path() / "savaData.dat";
    engine::ReplaceFile(file, Bytes{1, 2, 3, 4});
    EXPECT_THROW(engine::ReplaceFile(file,
                                     [](engine::FileSink& sink)
                                     {
                                         // One byte is handed over before the throw, so the
                                         // replacement has begun when it is abandoned; the
                                         // exception must still reach the caller.
                                         sink.Write(Bytes{9});
                                         throw engine::Exception("stopped half way");
                                     }),
                 engine::Exception);
    EXPECT_EQ(engine::ReadWholeFile(file), (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"savaData.dat"});
}

TEST(PersistentFiles, AFileThatCannotBeWrittenIsReported)
{
    testsupport::TempDir dir;
    EXPECT_THROW(engine::ReplaceFile(dir.Path() / "no-such-folder" / "set.dat", Bytes{1}), engine::FileNotFoundError);
    // The target is a folder with something in it, so a file cannot take its place, and the
    // attempt must not remove what is inside.
    std::filesystem::create_directories(dir.Path() / "busy" / "inside");
    EXPECT_ERROR_TEXT(engine::ReplaceFile(dir.Path() / "busy", Bytes{1}), "cannot replace");
    EXPECT_TRUE(engine::FolderExists(dir.Path() / "busy" / "inside"));
}
TEST(PersistentFiles, AFailedWriteNamesTheFileAndKeepsTheOldOne)
{
    testsupport::TempDir dir;
    const auto file = dir.Path() / "set.dat";
    engine::ReplaceFile(file, Bytes{1, 2, 3});
    std::string error;
    try
    {
        // Declared inside the try block so that the limit's scope ends before the checks below.
        testsupport::FileSizeLimit limit(4096); // the write fails half way
        engine::ReplaceFile(file, Bytes(100000, 7));
    }
    catch (const engine::Exception& e)
    {
        error = e.what();
    }
    // EFBIG is the system's error for writing past the file size limit. An empty text here would
    // mean that nothing was thrown.
    EXPECT_EQ(error, "cannot write " + file.string() + ": " + std::strerror(EFBIG));
    EXPECT_EQ(engine::ReadWholeFile(file), (Bytes{1, 2, 3}));
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"set.dat"});
}

/// The id of a process that has ended.
pid_t EndedProcess()
{
    const pid_t child = fork();
    // `_exit` skips the exit handlers and stream buffers the child copied from the test process.
    if (child == 0)
        _exit(0);
    // Until it is waited for, an ended child stays as a zombie whose id still counts as an
    // existing process.
    waitpid(child, nullptr, 0);
    return child;
}

TEST(PersistentFiles, TemporaryFilesOfStoppedWritersAreRemovedByTheNextReplacement)
{
    testsupport::TempDir dir;
    // The parent of the test process serves as a running writer that is not this process itself.
    const std::string ended = std::to_string(EndedProcess()), running = std::to_string(getppid());
    const std::vector<std::string> kept = {
        ".set.dat.tmp-" + running + "-3", // a writer that still runs
        ".other.dat.tmp-" + ended + "-0", // another file's: removed when that file is replaced
        ".set.dat.tmp-" + ended + "-x",   // not a name we make
        "set.dat.tmp-" + ended + "-0",
    };
    for (const std::string& name : kept)
        std::ofstream(dir.Path() / name) << "x";
    // The one planted name that fits in full: leading dot, this target's name, an ended process
    // and a numeric suffix. It alone must be gone afterwards.
    std::ofstream(dir.Path() / (".set.dat.tmp-" + ended + "-12")) << "half a save";
    engine::ReplaceFile(dir.Path() / "set.dat", Bytes{1});
    std::vector<std::string> expected = kept;
    expected.push_back("set.dat");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FolderEntries(dir.Path()), expected);
}
} // namespace
