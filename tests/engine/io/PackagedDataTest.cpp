/*
 * Checks that a request for a packaged file is finished as soon as it is constructed and gives
 * either the file's contents or an error. The fixture writes one file inside a packaged root and
 * another just outside it, so a refused path names something that really exists on disk.
 */
#include "engine/io/PackagedData.h"

#include "support/TestSupport.h"

#include <fstream>

namespace
{
using engine::PackagedDataRequest;

class PackagedData : public testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(m_root / "Config");
        // Binary mode stops the platform from rewriting line ends; the tests count exact bytes: 8
        // + 2 + 5 + 1 = 16.
        std::ofstream(m_root / "Config/Gun.txt", std::ios::binary) << "key,name\r\nump,1\n";
        std::ofstream(m_dir.Path() / "secret.txt") << "outside";
    }

    testsupport::TempDir m_dir;
    // Initialised from m_dir, so it must stay declared after it.
    std::filesystem::path m_root = m_dir.Path() / "packaged";
};

TEST_F(PackagedData, ARequestCompletesWhenPolledInALoop)
{
    PackagedDataRequest request(m_root, m_root.string() + "/Config/Gun.txt");
    int polls = 0;
    while (!request.IsDone())
        ++polls;
    EXPECT_EQ(polls, 0);
    EXPECT_EQ(request.Error(), "");
    EXPECT_EQ(request.Text(), "key,name\r\nump,1\n");
    EXPECT_EQ(request.Bytes().size(), 16u);
    EXPECT_EQ(PackagedDataRequest(m_root, "Config/Gun.txt").Text(), "key,name\r\nump,1\n") << "relative path";
}

TEST_F(PackagedData, FailedRequestsReportAnErrorAndNoData)
{
    struct Case
    {
        std::string path;
        std::string error;
    };
    const std::vector<Case> cases = {
        {m_root.string() + "/Config/Missing.txt", "file not found: "},
        {m_root.string() + "/Config", "file not found: "},
        {m_root.string() + "/../secret.txt", "path outside the packaged data folder: "},
        {"../secret.txt", "path outside the packaged data folder: "},
        {(m_dir.Path() / "secret.txt").string(), "path outside the packaged data folder: "},
        {m_root.string(), "path outside the packaged data folder: "},
    };
    // The linked path contains no "..", so a check on the text alone would let it through; the
    // link must be resolved first.
    std::filesystem::create_directory_symlink(m_dir.Path(), m_root / "link");
    const std::vector<Case> linked = {
        {m_root.string() + "/link/secret.txt", "path outside the packaged data folder: "}};
    for (const auto& list : {cases, linked})
    {
        for (const Case& c : list)
        {
            SCOPED_TRACE(c.path);
            PackagedDataRequest request(m_root, c.path);
            EXPECT_TRUE(request.IsDone());
            // The message ends with the path exactly as the caller passed it.
            EXPECT_EQ(request.Error(), c.error + c.path);
            EXPECT_EQ(request.Text(), "");
            EXPECT_TRUE(request.Bytes().empty());
        }
    }
}
} // namespace
