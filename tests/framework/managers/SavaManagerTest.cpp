/*
 * Saves small records as JSON files, reads them back and checks what remains after a bad file or a
 * failed write. Options is the sample record, and its two free functions are what the JSON library
 * calls to convert it. The tests also touch the data folder directly, to place files or block a
 * name, so that saving and reading are each checked without the other.
 */
#include "framework/managers/SavaManager.h"
#include "tests/framework/AssetsHarness.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

namespace
{
struct Options
{
    int volume = 0;
    std::string language;
};
void to_json(nlohmann::json& j, const Options& o)
{
    j = nlohmann::json{{"volume", o.volume}, {"language", o.language}};
}
void from_json(const nlohmann::json& j, Options& o)
{
    // at() throws on a missing key and get_to() on a wrong type, which is how a malformed file
    // fails to convert.
    j.at("volume").get_to(o.volume);
    j.at("language").get_to(o.language);
}

class SavaManagerTest : public ::testing::Test
{
protected:
    probes::AssetsHarness harness;
    // Members initialise in declaration order, so the harness exists before the manager is first
    // asked for.
    SavaManager* saves = SavaManager::Instance();
};
} // namespace

TEST_F(SavaManagerTest, records_live_as_json_files_in_the_persistent_data_folder)
{
    const std::string folder = harness.persistent.String() + "/Data/";
    saves->Sava(Options{7, "english"}, "options");
    std::ifstream written(folder + "options.json");
    ASSERT_TRUE(written.good());
    EXPECT_EQ(nlohmann::json::parse(written), (nlohmann::json{{"volume", 7}, {"language", "english"}}));
    // The temporary stream closes at the end of this statement, so the text is on disk before Read
    // opens it.
    std::ofstream(folder + "placed.json") << R"({"volume": 3, "language": "french"})";
    std::shared_ptr<Options> placed = saves->Read<Options>("placed");
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->language, "french");
}

TEST_F(SavaManagerTest, a_record_round_trips_and_a_missing_or_unreadable_file_is_none)
{
    EXPECT_EQ(saves->Read<Options>("options"), nullptr);
    saves->Sava(Options{7, "english"}, "options");
    std::shared_ptr<Options> back = saves->Read<Options>("options");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->volume, 7);
    EXPECT_EQ(back->language, "english");
    // This is valid JSON, but volume is a string and language is absent, so the failure comes from
    // the conversion and not from the parser.
    std::ofstream(saves->_dirPath + "broken.json") << "{\"volume\": \"loud\"}";
    EXPECT_EQ(saves->Read<Options>("broken"), nullptr);
    EXPECT_EQ(engine::Log::Recent().size(), 0u);
}

TEST_F(SavaManagerTest, a_failed_write_goes_to_the_log_only)
{
    // A directory under the record's own file name makes the write fail.
    std::filesystem::create_directories(saves->_dirPath + "taken.json");
    saves->Sava(Options{}, "taken");
    ASSERT_FALSE(engine::Log::Recent().empty());
    EXPECT_EQ(engine::Log::Recent().back().kind, engine::LogKind::Error);
    EXPECT_NE(engine::Log::Recent().back().text.find("taken.json"), std::string::npos);
}

TEST_F(SavaManagerTest, a_write_that_fails_half_way_keeps_the_old_record)
{
    saves->Sava(Options{7, "english"}, "options");
    {
        // The block confines the limit to this one write. The record holds 100000 characters
        // against 4096 bytes, so writing fails after it has begun.
        testsupport::FileSizeLimit limit(4096);
        saves->Sava(Options{8, std::string(100000, 'x')}, "options");
    }
    ASSERT_FALSE(engine::Log::Recent().empty());
    EXPECT_NE(engine::Log::Recent().back().text.find(saves->_dirPath + "options.json"), std::string::npos)
        << engine::Log::Recent().back().text;
    std::shared_ptr<Options> back = saves->Read<Options>("options");
    ASSERT_NE(back, nullptr) << "the file was cut short";
    EXPECT_EQ(back->volume, 7);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(saves->_dirPath))
        names.push_back(entry.path().filename().string());
    // One expected entry means the unspecified order of directory iteration does not matter.
    EXPECT_EQ(names, std::vector<std::string>{"options.json"}) << "no temporary file is left";
}
