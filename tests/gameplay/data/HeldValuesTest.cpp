// Save files that read cleanly but hold values the game cannot work with: skill levels, settings a control could
// never set, and files far larger than any save. What is repaired names the field; the file as it was is kept.
#include "tests/gameplay/GameplayHarness.h"

#include "framework/managers/FileManager.h"
#include "gameplay/data/SaveRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace gameplaytest;
namespace fs = std::filesystem;

namespace
{
constexpr std::int32_t IntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t IntMin = std::numeric_limits<std::int32_t>::min();
const float NaN = std::numeric_limits<float>::quiet_NaN();
const float Inf = std::numeric_limits<float>::infinity();

/// Writes `record` as its file under the harness's folder, then starts a process that loads the three records.
template <class T>
Bytes StartWith(const DataHarness& harness, const char* file, const T& record)
{
    const Bytes bytes = SaveBinding().Write(record);
    WriteBytes(harness.DataDir() / file, bytes);
    GameData::Reset();
    engine::Log::ClearRecent();
    EXPECT_NO_THROW(DataHarness::InitAll());
    return bytes;
}

/// Each of `notes` was given in the one warning of the load, which names the file; its old form is kept.
void ExpectRepairedOnce(const fs::path& file, const Bytes& bytes, const std::vector<std::string>& notes)
{
    EXPECT_EQ(DataHarness::LogCount(engine::LogKind::Warning), 1);
    EXPECT_EQ(DataHarness::LogCount(engine::LogKind::Warning, "The save file " + file.string()), 1);
    for (const std::string& note : notes)
        EXPECT_EQ(DataHarness::LogCount(engine::LogKind::Warning, note), 1) << "expected the repair: " << note;
    EXPECT_EQ(ReadBytes(file.string() + ".damaged"), bytes);
}

/// The next process reads the file written back as it is.
void ExpectSoundNextTime()
{
    GameData::Reset();
    engine::Log::ClearRecent();
    GameData::Init();
    EXPECT_EQ(DataHarness::LogCount(engine::LogKind::Warning), 0);
}
} // namespace

TEST(HeldValues, skill_levels_outside_zero_to_ten_come_to_the_nearer_end)
{
    DataHarness harness;
    SkillData skills;
    skills.kuaiQiangShouLv = IntMax;
    skills.quanWangLv = IntMin;
    skills.kanJiaGaoShouLv = 11;
    skills.shenQiangShouLv = -1;
    skills.tiYuShengLv = 7;
    skills.qianXingZheLv = 10;
    const Bytes bytes = StartWith(harness, "skillData.dat", skills);

    const SkillData& loaded = *GameData::skillData;
    EXPECT_EQ(loaded.kuaiQiangShouLv, 10);
    EXPECT_EQ(loaded.quanWangLv, 0);
    EXPECT_EQ(loaded.kanJiaGaoShouLv, 10);
    EXPECT_EQ(loaded.shenQiangShouLv, 0);
    EXPECT_EQ(loaded.tiYuShengLv, 7);
    EXPECT_EQ(loaded.qianXingZheLv, 10);
    ExpectRepairedOnce(harness.DataDir() / "skillData.dat", bytes,
                       {"kuaiQiangShouLv 2147483647 is outside 0..10 and became 10",
                        "quanWangLv -2147483648 is outside 0..10 and became 0", "kanJiaGaoShouLv 11",
                        "shenQiangShouLv -1"});
    ExpectSoundNextTime();
    EXPECT_EQ(GameData::skillData->kuaiQiangShouLv, 10);
    EXPECT_EQ(GameData::skillData->tiYuShengLv, 7);
}

TEST(HeldValues, settings_no_control_could_set_take_their_defaults_and_the_rest_stay)
{
    DataHarness harness;
    SetData set;
    set.language = 1;
    set.viveSpeed = NaN;
    set.aimSpeed = 0.3f;
    set.fireSpeed = -0.5f;
    set.volume = Inf;
    set.brightness = 1.5f;
    set.gyroSpeed = 1;
    set.gyroX = 0;
    set.gyroY = -1;
    set.shadow = 2;
    set.quality = 99;
    set.movePos = {NaN, 250};
    set.dogPos = {-1920, 1e30f};
    set.runSize = {5000, 120};
    set.aimSize = {49, 400};
    const Bytes bytes = StartWith(harness, "set.dat", set);

    const SetData& loaded = *GameData::setData;
    EXPECT_EQ(loaded.viveSpeed, 0.5f);
    EXPECT_EQ(loaded.fireSpeed, 0.4f);
    EXPECT_EQ(loaded.volume, 1.0f);
    EXPECT_EQ(loaded.brightness, 0.5f);
    EXPECT_EQ(loaded.gyroX, 1);
    EXPECT_EQ(loaded.shadow, 0);
    EXPECT_EQ(loaded.quality, 2);
    EXPECT_EQ(loaded.movePos.ToV2(), engine::Vector2(-700, 250));
    EXPECT_EQ(loaded.dogPos.ToV2(), engine::Vector2(-1920, 81));
    EXPECT_EQ(loaded.runSize.ToV2(), engine::Vector2(100, 120));
    EXPECT_EQ(loaded.aimSize.ToV2(), engine::Vector2(100, 400));
    // What a control can set is kept.
    EXPECT_EQ(loaded.language, 1);
    EXPECT_EQ(loaded.aimSpeed, 0.3f);
    EXPECT_EQ(loaded.gyroSpeed, 1.0f);
    EXPECT_EQ(loaded.gyroY, -1);
    ExpectRepairedOnce(harness.DataDir() / "set.dat", bytes,
                       {"viveSpeed nan is outside 0..1 and became its default 0.5", "fireSpeed -0.5", "volume inf",
                        "brightness 1.5", "gyroX 0 is neither 1 nor -1 and became its default 1", "shadow 2",
                        "quality 99 is no quality level (0..3) and became its default 2", "movePos.x nan",
                        "dogPos.y 1e+30 is outside -1080..1080 and became its default 81",
                        "runSize.x 5000 is outside 50..400", "aimSize.x 49"});
    ExpectSoundNextTime();
    EXPECT_EQ(GameData::setData->viveSpeed, 0.5f);
    EXPECT_EQ(GameData::setData->aimSpeed, 0.3f);
}

TEST(HeldValues, a_save_file_larger_than_any_save_is_set_aside_without_being_read)
{
    DataHarness harness;
    DataHarness::InitAll();
    GameData::savaData->backpackCoin = 42;
    GameData::savaData->Sava();
    // A sound save followed by zeros (sparse: the disk holds none of them).
    const fs::path file = harness.DataDir() / "savaData.dat";
    fs::resize_file(file, FileManager::MaxSaveFileBytes + 1);

    GameData::Reset();
    engine::Log::ClearRecent();
    EXPECT_NO_THROW(GameData::Init());
    EXPECT_EQ(DataHarness::LogCount(engine::LogKind::Warning, file.string() + " is larger than " +
                                                                  std::to_string(FileManager::MaxSaveFileBytes) +
                                                                  " bytes"),
              1);
    EXPECT_EQ(fs::file_size(file.string() + ".damaged"), FileManager::MaxSaveFileBytes + 1);
    EXPECT_EQ(GameData::savaData->backpackCoin, 10000);
    ExpectSoundNextTime();

    // A save of the bound itself is still read.
    GameData::savaData->backpackCoin = 43;
    GameData::savaData->Sava();
    fs::resize_file(file, FileManager::MaxSaveFileBytes);
    ExpectSoundNextTime();
    EXPECT_EQ(GameData::savaData->backpackCoin, 43);
}
