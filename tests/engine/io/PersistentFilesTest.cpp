/*
 * Checks folder creation, whole-file reading and file replacement against a temporary folder.
 * Replacement is tested as all or nothing: after success the file holds just the new bytes, after
 * a failure it holds the old ones, and neither leaves an extra file in the folder.
 */
#include "engine/io/PersistentFiles.h"
#include "engine/core/Exception.h"

#include "support/TestSupport.h"

namespace
{
using Bytes = std::vector<std::uint8_t>;

std::vector<std::string> FolderEntries(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted to make comparisons stable.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(PersistentFiles, FoldersAndFilesExistOnceCreated)
{
    testsupport::TempDir dir;
    const auto data = dir.Path() / "Data" / "Deeper";
    EXPECT_FALSE(engine::FolderExists(data));
    engine::CreateFolder(data);
    // Creating a folder that already exists must succeed quietly.
    engine::CreateFolder(data);
    EXPECT_TRUE(engine::FolderExists(data));
    EXPECT_FALSE(engine::FileExists(data)) << "a folder is not a file";
    EXPECT_FALSE(engine::FileExists(data / "set.dat"));
    engine::ReplaceFile(data / "set.dat", Bytes{1, 2, 3});
    EXPECT_TRUE(engine::FileExists(data / "set.dat"));
    EXPECT_THROW(engine::ReadWholeFile(data / "missing.dat"), engine::FileNotFoundError);
    // A regular file stands in the middle of this path, so no folder can be made below it.
    EXPECT_THROW(engine::CreateFolder(data / "set.dat" / "sub"), engine::Exception);
}

TEST(PersistentFiles, ReplacingALongerFileLeavesExactlyTheNewContents)
{
    testsupport::TempDir dir;
    const auto file = dir.Path() / "savaData.dat";
    engine::ReplaceFile(file, Bytes(1000, 0xAB));
    // Overwriting in place without truncating would leave 998 of the old 1000 bytes behind the two
    // new ones.
    engine::ReplaceFile(file, Bytes{7, 8});
    EXPECT_EQ(engine::ReadWholeFile(file), (Bytes{7, 8}));
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"savaData.dat"}) << "no temporary file is left";
}

TEST(PersistentFiles, AnInterruptedWriteLeavesTheOldFileIntact)
{
    testsupport::TempDir dir;
    const auto file = dir.Path() / "savaData.dat";
    engine::ReplaceFile(file, Bytes{1, 2, 3, 4});
    // The callback fails after one byte has gone to the sink, so the target must not change before
    // the callback has returned normally.
    EXPECT_THROW(engine::ReplaceFile(file,
                                     [](engine::FileSink& sink)
                                     {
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
    // Replacing a file does not create its parent folder.
    EXPECT_THROW(engine::ReplaceFile(dir.Path() / "no-such-folder" / "set.dat", Bytes{1}), engine::FileNotFoundError);
    // A folder that is not empty occupies the target name; the call must fail and leave its
    // contents in place.
    std::filesystem::create_directories(dir.Path() / "busy" / "inside");
    EXPECT_ERROR_TEXT(engine::ReplaceFile(dir.Path() / "busy", Bytes{1}), "cannot replace");
    EXPECT_TRUE(engine::FolderExists(dir.Path() / "busy" / "inside"));
}
} // namespace
