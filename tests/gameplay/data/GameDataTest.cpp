// The run state and the three save files: first start, reloading, damaged files, and the once-per-process load.
#include "tests/gameplay/GameplayHarness.h"

#include "engine/input/Input.h"
#include "framework/managers/FileManager.h"
#include "framework/world/WorldInitialize.h"
#include "gameplay/data/SaveRecords.h"

#include <gtest/gtest.h>

using namespace gameplaytest;
namespace fs = std::filesystem;

namespace
{
// One expected backpack entry; its position in the list is the slot number.
struct Slot
{
    const char* key;
    ItemType type;
    int count; // curNum of a stack, -1 otherwise
};

// Decides by the object's real class and not by its itemType, so a wrongly labelled stack would
// still give its count. Guns, modules and plain items give -1, which no expected stack size uses.
// An empty slot must be ruled out by the caller.
int CountOf(const BackpackItem& item)
{
    if (auto* b = dynamic_cast<const BulletItem*>(&item))
        return b->curNum;
    if (auto* c = dynamic_cast<const ConsumablesItem*>(&item))
        return c->curNum;
    return -1;
}

// Counts the null entries only; the container itself must exist. A result of 30 for a container of
// 30 means that nothing is in it.
int EmptySlots(const BackpackItems& items)
{
    return static_cast<int>(std::count(items->begin(), items->end(), nullptr));
}

// Reads the file afresh and bypasses GameData, so a check sees what is on disk and not the record
// held in memory.
template <class T>
std::shared_ptr<T> ReadRecord(const fs::path& path)
{
    return SaveBinding().Read<T>(ReadBytes(path));
}

/// The run state that a run changes and a new process starts from.
struct RunState
{
    float dayTime;
    int exp;
    int capturedItem;
    bool death;
    bool deathPlayAds;
    std::string mapName;
    bool records; // any of the three records made
    // Compares all members, so a field added to the struct is part of each comparison at once.
    // CurrentRunState fills the struct by position and has to follow the order of declaration.
    bool operator==(const RunState&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages, so it has to
// stay in the namespace of RunState. Without it a mismatch would be shown as raw bytes.
void PrintTo(const RunState& r, std::ostream* out)
{
    *out << "dayTime " << r.dayTime << ", exp " << r.exp << ", capturedItem " << r.capturedItem << ", death " << r.death
         << ", deathPlayAds " << r.deathPlayAds << ", mapName \"" << r.mapName << "\", records " << r.records;
}

// The three record pointers are folded into one flag: a single record that exists already makes it
// true.
RunState CurrentRunState()
{
    return {GameData::dayTime,
            GameData::exp,
            GameData::capturedItem,
            GameData::death,
            GameData::deathPlayAds,
            GameData::mapName,
            GameData::setData || GameData::savaData || GameData::skillData};
}

/// Read while the test program starts, before any test or reset has touched the run state.
const RunState processStart = CurrentRunState();

// A new fixture object, and with it a new harness, is made for each test. The data folder does not
// exist at that point, so a test that wants files before the first Init has to create the folder
// itself.
class GameDataTest : public ::testing::Test
{
protected:
    DataHarness harness;

    fs::path File(const char* name) const { return harness.DataDir() / name; }
};
} // namespace

TEST_F(GameDataTest, a_first_start_creates_the_folder_and_three_files_with_defaults_and_the_starter_kit)
{
    ASSERT_FALSE(fs::exists(harness.DataDir()));
    // Brings in the item tables as well as the records. GameData::Init alone fails on a first
    // start without them, because the starter kit is made from their rows.
    DataHarness::InitAll();
    for (const char* name : {"set.dat", "savaData.dat", "skillData.dat"})
        EXPECT_TRUE(fs::is_regular_file(File(name))) << name;

    const SetData& set = *GameData::setData;
    EXPECT_EQ(set.bundleVersion, 9);
    EXPECT_EQ(set.language, 0);
    EXPECT_EQ(set.brightness, 0.5f);
    EXPECT_EQ(set.quality, 2);
    EXPECT_EQ(set.volume, 1.0f);
    EXPECT_EQ(set.viveSpeed, 0.5f);
    EXPECT_EQ(set.aimSpeed, 0.4f);
    EXPECT_EQ(set.auxiliaryAim, 1);
    EXPECT_EQ(set.gyroX, 1);
    EXPECT_EQ(set.aimPos.x, 538.7f);
    EXPECT_EQ(set.aimPos.y, 366.2f);
    EXPECT_EQ(set.leftFirePos.ToV2(), engine::Vector2(-801, 470));
    EXPECT_EQ(set.dogSize.ToV2(), engine::Vector2(100, 100));
    EXPECT_EQ(set.SavaDataPath(), harness.Persistent() + "/Data/set.dat");

    const SkillData& skills = *GameData::skillData;
    for (int level : {skills.shenQiangShouLv, skills.kuaiQiangShouLv, skills.quanWangLv, skills.tiYuShengLv,
                      skills.zhenNanRenLv, skills.naiShuaiWangLv, skills.kanJiaGaoShouLv, skills.shiHuangZheLv,
                      skills.yingYangShiLv, skills.xiuXianZheLv, skills.qianXingZheLv})
        EXPECT_EQ(level, 0);

    const SavaData& sava = *GameData::savaData;
    EXPECT_EQ(sava.dog, -1);
    EXPECT_EQ(sava.backpackCoin, 10000);
    EXPECT_EQ(sava.stachCoin, 10000);
    EXPECT_EQ(sava.backpackCount, 30);
    ASSERT_TRUE(sava.dogAds);
    EXPECT_EQ(*sava.dogAds, std::vector<std::int32_t>(18, 0));
    ASSERT_EQ(sava.stachItems->size(), 30u);
    // Size and number of empty slots are checked apart: the stash has 30 entries and all of them
    // are empty.
    EXPECT_EQ(EmptySlots(sava.stachItems), 30);
    EXPECT_EQ(EmptySlots(sava.gunItems), 2);
    EXPECT_EQ(EmptySlots(sava.defenseItems), 2);
    EXPECT_EQ(sava.throwItems->size(), 4u);

    const std::vector<Slot> kit = {
        {"ump", ItemType::Gun, -1},        {"Light", ItemType::Module, -1},     {"Bullet9", ItemType::Bullet, 60},
        {"Bullet9", ItemType::Bullet, 60}, {"Bullet9", ItemType::Bullet, 60},   {"Bullet9", ItemType::Bullet, 60},
        {"Bullet9", ItemType::Bullet, 60}, {"Food2", ItemType::Consumables, 5}, {"Water3", ItemType::Consumables, 5},
    };
    const auto& backpack = *sava.backpackItems;
    ASSERT_EQ(backpack.size(), 30u);
    for (std::size_t i = 0; i < backpack.size(); ++i)
    {
        SCOPED_TRACE("slot " + std::to_string(i));
        // The kit fills slots 0 to 8, so slots 9 to 29 have to be null. The continue also keeps
        // the loop from reading past the end of the kit.
        if (i >= kit.size())
        {
            EXPECT_EQ(backpack[i], nullptr);
            continue;
        }
        ASSERT_NE(backpack[i], nullptr);
        EXPECT_EQ(backpack[i]->key, kit[i].key);
        EXPECT_EQ(backpack[i]->itemType, kit[i].type);
        EXPECT_EQ(CountOf(*backpack[i]), kit[i].count);
    }
    // Five separate stacks, the module loose and the gun bare.
    for (std::size_t i = 2; i < 7; ++i)
        for (std::size_t j = i + 1; j < 7; ++j)
            EXPECT_NE(backpack[i], backpack[j]);
    auto gun = std::dynamic_pointer_cast<GunItem>(backpack[0]);
    ASSERT_TRUE(gun);
    // A vector of four default pointers checks two things at once: the gun has four module places,
    // and nothing is mounted in them.
    EXPECT_EQ(gun->moduleItems, std::vector<std::shared_ptr<ModuleItem>>(4));
    EXPECT_EQ(std::dynamic_pointer_cast<ModuleItem>(backpack[1])->moduleData->moduleType, ModuleType::Light);

    // What is in memory is what the file holds.
    auto onDisk = ReadRecord<SavaData>(File("savaData.dat"));
    ASSERT_TRUE(onDisk);
    // Slot 8 holds the last entry of the kit, so finding it in the file shows that the record was
    // written after the kit was complete.
    EXPECT_EQ((*onDisk->backpackItems)[8]->key, "Water3");
}

TEST_F(GameDataTest, deleting_the_progress_file_gives_a_new_starter_kit_while_settings_and_skills_stay)
{
    DataHarness::InitAll();
    GameData::setData->language = 1;
    GameData::setData->Sava();
    GameData::skillData->quanWangLv = 4;
    GameData::skillData->Sava();
    (*GameData::savaData->backpackItems)[0] = nullptr;
    // Progress is changed and saved too, so the starter values found later can only come from a
    // new record and not from the old file.
    GameData::savaData->backpackCoin = 5;
    GameData::savaData->Sava();

    fs::remove(File("savaData.dat"));
    GameData::Reset(); // the next process
    // Reset clears the records but leaves the item tables loaded, so Init is enough here to make a
    // new kit.
    GameData::Init();
    EXPECT_EQ(GameData::setData->language, 1);
    EXPECT_EQ(GameData::skillData->quanWangLv, 4);
    EXPECT_EQ(GameData::savaData->backpackCoin, 10000);
    EXPECT_EQ((*GameData::savaData->backpackItems)[0]->key, "ump");
}

TEST_F(GameDataTest, a_settings_file_of_another_version_loads_and_the_next_write_stores_nine)
{
    fs::create_directories(harness.DataDir());
    SetData old;
    old.bundleVersion = 5;
    old.language = 1;
    old.gyroSpeed = 0.75f;
    // The file is written through the binding and not through Sava, because Sava would stamp the
    // current version 9 over the 5 that this test needs.
    WriteBytes(File("set.dat"), SaveBinding().Write(old));
    DataHarness::InitAll();
    EXPECT_EQ(GameData::setData->language, 1);
    EXPECT_EQ(GameData::setData->gyroSpeed, 0.75f);
    // Loading must not write the file back: the old version number is still on disk after Init and
    // changes only with the next Sava.
    EXPECT_EQ(ReadRecord<SetData>(File("set.dat"))->bundleVersion, 5);
    GameData::setData->Sava();
    EXPECT_EQ(ReadRecord<SetData>(File("set.dat"))->bundleVersion, 9);
    EXPECT_EQ(DataHarness::LogCount(engine::LogKind::Warning), 0);
}

TEST(GameDataPaths, the_paths_in_a_file_are_ignored_on_reading)
{
    // Files written under one persistent folder and started from another (a copy from another device).
    testsupport::TempDir copied;
    std::string first;
    {
        // The first harness lives only inside this block. Its files have to be copied out before
        // the block ends, since its folder goes with it; the last check of the test relies on the
        // folder being gone.
        DataHarness written;
        first = written.Persistent();
        DataHarness::InitAll();
        fs::copy(written.DataDir(), copied.Path() / "Data");
    }
    DataHarness harness;
    fs::copy(copied.Path() / "Data", harness.DataDir());
    const std::string mine = harness.Persistent();
    for (const char* name : {"set.dat", "savaData.dat", "skillData.dat"})
    {
        // Proves the starting point by searching the raw bytes: the files do hold the first
        // folder's path and not the present one. Without that, correct paths after loading would
        // prove nothing.
        const Bytes bytes = ReadBytes(harness.DataDir() / name);
        const std::string text(bytes.begin(), bytes.end());
        ASSERT_NE(text.find(first + "/Data"), std::string::npos) << name;
        ASSERT_EQ(text.find(mine), std::string::npos) << name;
    }

    GameData::Init();
    EXPECT_EQ(GameData::setData->SavaDataPath(), mine + "/Data/set.dat");
    EXPECT_EQ(GameData::savaData->SavaDirPath(), mine + "/Data");
    EXPECT_EQ(GameData::savaData->SavaDataPath(), mine + "/Data/savaData.dat");
    EXPECT_EQ(GameData::skillData->SavaDataPath(), mine + "/Data/skillData.dat");
    GameData::skillData->quanWangLv = 6;
    GameData::skillData->Sava();
    EXPECT_EQ(ReadRecord<SkillData>(harness.DataDir() / "skillData.dat")->quanWangLv, 6);
    // Had the stored paths been used, saving could have brought the first folder back.
    EXPECT_FALSE(fs::exists(first));
}

TEST_F(GameDataTest, a_second_init_changes_nothing_even_after_a_file_was_deleted)
{
    DataHarness::InitAll();
    // The copies keep the first records alive, so a record made anew could not get the same
    // address by chance and pass the comparisons below.
    auto set = GameData::setData;
    auto sava = GameData::savaData;
    auto skill = GameData::skillData;
    // The file still holds 10000, so a second read would show as a lost 7.
    sava->backpackCoin = 7; // changed in memory only
    fs::remove(File("skillData.dat"));
    DataHarness::InitAll();
    EXPECT_EQ(GameData::setData, set);
    EXPECT_EQ(GameData::savaData, sava);
    EXPECT_EQ(GameData::skillData, skill);
    EXPECT_EQ(sava->backpackCoin, 7);
    EXPECT_FALSE(fs::exists(File("skillData.dat")));
}

TEST_F(GameDataTest, add_item_fills_the_first_empty_entry_and_drops_the_item_when_there_is_none)
{
    BackpackItems items = MakeBackpackItems(3);
    auto a = std::make_shared<BackpackItem>(), b = std::make_shared<BackpackItem>(),
         c = std::make_shared<BackpackItem>(), d = std::make_shared<BackpackItem>();
    // Trace: a goes to entry 0 and b to 1; entry 0 is then cleared, so c takes it, and d goes to
    // 2. With c, b, d in place, the next item finds no room and the list stays as it is.
    SavaData::AddItem(items, a);
    SavaData::AddItem(items, b);
    (*items)[0] = nullptr;
    SavaData::AddItem(items, c);
    SavaData::AddItem(items, d);
    EXPECT_EQ(*items, (std::vector<std::shared_ptr<BackpackItem>>{c, b, d}));
    SavaData::AddItem(items, a);
    EXPECT_EQ(*items, (std::vector<std::shared_ptr<BackpackItem>>{c, b, d}));
    BackpackItems none;
    // A container that does not exist is accepted and is not created on the way.
    SavaData::AddItem(none, a);
    EXPECT_FALSE(none);
}

TEST_F(GameDataTest, a_progress_file_of_one_hundred_slots_loads_as_such)
{
    DataHarness::InitAll();
    SavaData& sava = *GameData::savaData;
    BackpackItems bigger = MakeBackpackItems(100);
    // Copies pointers, not items: the kit keeps its slots 0 to 29 in the larger container, and the
    // objects are shared with the old one.
    std::copy(sava.backpackItems->begin(), sava.backpackItems->end(), bigger->begin());
    (*bigger)[99] = std::make_shared<BackpackItem>();
    (*bigger)[99]->key = "Watch";
    (*bigger)[99]->itemType = ItemType::Sell;
    sava.backpackItems = bigger;
    // The count is a field of its own and does not follow the container, so both have to be set to
    // 100 before saving.
    sava.backpackCount = 100;
    sava.stachItems = MakeBackpackItems(100);
    sava.stachCount = 100;
    sava.Sava();

    // Forgets the records in memory, so what follows can only come from the file.
    GameData::Reset();
    GameData::Init();
    EXPECT_EQ(GameData::savaData->backpackCount, 100);
    ASSERT_EQ(GameData::savaData->backpackItems->size(), 100u);
    EXPECT_EQ((*GameData::savaData->backpackItems)[99]->key, "Watch");
    EXPECT_EQ((*GameData::savaData->backpackItems)[0]->key, "ump");
    EXPECT_EQ(GameData::savaData->stachItems->size(), 100u);
}

TEST(GameDataDamage, a_damaged_file_is_kept_aside_with_a_warning_and_its_record_starts_anew)
{
    struct Damage
    {
        const char* file;
        const char* how;
    };
    // Each kind of damage but "empty" is tried on all three files; "empty" is tried on the
    // settings file alone.
    const std::vector<Damage> cases = {
        {"set.dat", "cut"},          {"savaData.dat", "cut"},      {"skillData.dat", "cut"}, {"set.dat", "garbage"},
        {"savaData.dat", "garbage"}, {"skillData.dat", "garbage"}, {"set.dat", "other"},     {"savaData.dat", "other"},
        {"skillData.dat", "other"},  {"set.dat", "empty"},
    };
    for (const Damage& d : cases)
    {
        SCOPED_TRACE(std::string(d.file) + " " + d.how);
        DataHarness local;
        DataHarness::InitAll();
        // All three records get values that differ from their defaults. After the damage this
        // tells a record that started anew from one that was read back.
        GameData::setData->language = 1;
        GameData::setData->Sava();
        GameData::skillData->tiYuShengLv = 3;
        GameData::skillData->Sava();
        GameData::savaData->backpackCoin = 42;
        GameData::savaData->Sava();

        const fs::path file = local.DataDir() / d.file;
        Bytes bytes = ReadBytes(file);
        const std::string how = d.how;
        // The cases fail at different points: half a file breaks off, the garbage keeps the length
        // but has no valid content, and "other" is a well-formed record of the wrong class. The
        // skill file gets settings and the other two get skills, so the substitute never fits its
        // place.
        if (how == "cut")
            bytes.resize(bytes.size() / 2);
        else if (how == "garbage")
            bytes.assign(bytes.size(), 0x5A);
        else if (how == "empty")
            bytes.clear();
        else // a record of another class in its place
            bytes = std::string(d.file) == "skillData.dat" ? SaveBinding().Write(SetData())
                                                           : SaveBinding().Write(SkillData());
        WriteBytes(file, bytes);

        GameData::Reset();
        // Clears what was logged while the files were set up, so the count below covers this Init
        // alone.
        engine::Log::ClearRecent();
        EXPECT_NO_THROW(GameData::Init());
        ASSERT_TRUE(GameData::setData && GameData::savaData && GameData::skillData);
        // The copy must hold exactly the damaged bytes and not a repaired or shortened form of
        // them.
        EXPECT_EQ(ReadBytes(file.string() + ".damaged"), bytes);
        EXPECT_EQ(DataHarness::LogCount(engine::LogKind::Warning, file.string()), 1);
        const std::string name = d.file;
        // Only the damaged record falls back. With set.dat damaged the language is 0, while the
        // skill level stays 3 and the coins stay 42.
        EXPECT_EQ(GameData::setData->language, name == "set.dat" ? 0 : 1);
        EXPECT_EQ(GameData::skillData->tiYuShengLv, name == "skillData.dat" ? 0 : 3);
        EXPECT_EQ(GameData::savaData->backpackCoin, name == "savaData.dat" ? 10000 : 42);
        // Holds in each case: an intact progress file still has its gun in slot 0, and a new
        // record gets one with the starter kit.
        EXPECT_EQ((*GameData::savaData->backpackItems)[0]->key, "ump");
        // The new file is sound: the next process reads it without a warning.
        GameData::Reset();
        engine::Log::ClearRecent();
        GameData::Init();
        EXPECT_EQ(DataHarness::LogCount(engine::LogKind::Warning), 0);
    }
}

TEST_F(GameDataTest, an_earlier_damaged_copy_is_kept_too)
{
    DataHarness::InitAll();
    const fs::path file = File("skillData.dat");
    std::uint8_t mark = 0;
    for (const char* aside : {".damaged", ".damaged.2", ".damaged.3"})
    {
        // The last byte rises with each round, so the three damaged files differ. The first copy
        // must still end in 0 at the close, which shows that later copies took the names with .2
        // and .3 and did not overwrite it.
        WriteBytes(file, Bytes{1, 2, 3, mark++});
        GameData::Reset();
        GameData::Init();
        EXPECT_TRUE(fs::exists(file.string() + aside)) << aside;
    }
    EXPECT_EQ(ReadBytes(file.string() + ".damaged"), (Bytes{1, 2, 3, 0}));
}

TEST_F(GameDataTest, a_failed_init_leaves_the_three_records_present_and_the_next_init_loads_what_failed)
{
    // No item tables: the starter kit cannot be made.
    ResourceData::Reset();
    // One record fails, yet the other two are loaded and written. The progress file must not
    // appear, since a half-made record on disk would be read as a real one next time.
    EXPECT_ERROR_TEXT(GameData::Init(), "ResourceData::Init");
    ASSERT_TRUE(GameData::setData && GameData::savaData && GameData::skillData);
    EXPECT_TRUE(fs::exists(File("set.dat")));
    EXPECT_TRUE(fs::exists(File("skillData.dat")));
    EXPECT_FALSE(fs::exists(File("savaData.dat")));
    auto set = GameData::setData;
    set->language = 1; // in memory only: a record that loaded is not read again

    DataHarness::InitAll();
    // The same object with the changed language shows that the retry skips records that have
    // loaded; a new read would give back 0 from the file.
    EXPECT_EQ(GameData::setData, set);
    EXPECT_EQ(set->language, 1);
    ASSERT_TRUE(GameData::savaData->backpackItems);
    EXPECT_EQ((*GameData::savaData->backpackItems)[0]->key, "ump");
    EXPECT_TRUE(fs::exists(File("savaData.dat")));
}

TEST_F(GameDataTest, a_retry_after_a_failed_first_start_write_keeps_what_changed_in_memory)
{
    // The save folder's place is taken by a file: every first-start write fails.
    WriteText(harness.DataDir(), "not a folder");
    // Only the tables are loaded here, because GameData::Init is expected to fail and has to run
    // inside the check. The kit is already in memory when the write fails, so the record can be
    // used without its file.
    ResourceData::Instance()->Init();
    EXPECT_ERROR_TEXT(GameData::Init(), "Data");
    SavaData& sava = *GameData::savaData;
    ASSERT_TRUE(sava.backpackItems && (*sava.backpackItems)[0]);
    ASSERT_EQ((*sava.backpackItems)[0]->key, "ump");
    // The player plays on with the record in memory: equips the gun, earns, finds a gold bar.
    (*sava.gunItems)[0] = (*sava.backpackItems)[0];
    (*sava.backpackItems)[0] = nullptr;
    // These values differ from the starter values, so a retry that made the record again would be
    // noticed in memory and on disk.
    sava.exp = 1350;
    sava.backpackCoin = 7000;
    auto gold = std::make_shared<BackpackItem>();
    gold->key = "GoldBar";
    gold->itemType = ItemType::Sell;
    (*sava.backpackItems)[20] = gold;
    GameData::setData->language = 1;

    // The path is free again, so the next Init can create the folder and make up for the failed
    // writes.
    fs::remove(harness.DataDir());
    GameData::Init(); // the next scene
    // The reference taken above is good only as long as Init keeps the same object, so this comes
    // before any further use of it.
    EXPECT_EQ(GameData::savaData.get(), &sava);
    EXPECT_EQ((*sava.backpackItems)[0], nullptr);
    ASSERT_TRUE((*sava.backpackItems)[20]);
    EXPECT_EQ((*sava.backpackItems)[20]->key, "GoldBar");
    EXPECT_EQ(sava.exp, 1350);
    ASSERT_TRUE((*sava.gunItems)[0]);
    EXPECT_EQ((*sava.gunItems)[0]->key, "ump");
    EXPECT_EQ(GameData::setData->language, 1);
    // The retry must write the record as it is now, not as it was when the first write failed: the
    // gun is equipped, slot 0 is empty and the gold bar is in slot 20.
    auto onDisk = ReadRecord<SavaData>(File("savaData.dat"));
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(onDisk->exp, 1350);
    EXPECT_EQ(onDisk->backpackCoin, 7000);
    EXPECT_EQ((*onDisk->backpackItems)[0], nullptr);
    ASSERT_TRUE((*onDisk->backpackItems)[20] && (*onDisk->gunItems)[0]);
    EXPECT_EQ((*onDisk->backpackItems)[20]->key, "GoldBar");
    EXPECT_EQ((*onDisk->gunItems)[0]->key, "ump");
    EXPECT_EQ(ReadRecord<SetData>(File("set.dat"))->language, 1);
}

TEST_F(GameDataTest, a_record_that_has_not_loaded_is_not_saved)
{
    // No item tables: the progress record cannot make its first-run contents and stays unloaded.
    ResourceData::Reset();
    EXPECT_ERROR_TEXT(GameData::Init(), "ResourceData::Init");
    SavaData& sava = *GameData::savaData;
    EXPECT_FALSE(sava.Loaded());
    // Screens that run on find empty containers, not missing ones.
    ASSERT_TRUE(sava.backpackItems && sava.stachItems && sava.dogAds);
    EXPECT_EQ(sava.backpackItems->size(), 30u);

    // Saving is refused while the record is not loaded; otherwise its empty containers would go to
    // disk and be read as real progress at the next start.
    EXPECT_ERROR_TEXT(sava.Sava(), "has not loaded");
    engine::Log::ClearRecent();
    // Asking for the instance brings the manager into being, so that it is there to see the key in
    // the next frame.
    FileManager::Instance();
    engine::Input::PressKey(engine::Key::U);
    // Saving by key meets the same refusal, but here it ends as one logged error and the frame
    // goes on.
    harness.Frame();
    engine::Input::ReleaseKey(engine::Key::U);
    EXPECT_EQ(DataHarness::LogCount(engine::LogKind::Error, "has not loaded"), 1);
    EXPECT_FALSE(fs::exists(File("savaData.dat")));

    // Once the tables are there the next scene gives the starter kit, which is then saved as any record.
    DataHarness::InitAll();
    // The reference still points to the record in GameData: the retry fills the same object and
    // only then marks it as loaded.
    EXPECT_TRUE(sava.Loaded());
    ASSERT_TRUE((*sava.backpackItems)[0]);
    EXPECT_EQ((*sava.backpackItems)[0]->key, "ump");
    sava.backpackCoin = 3;
    sava.Sava();
    EXPECT_EQ(ReadRecord<SavaData>(File("savaData.dat"))->backpackCoin, 3);
}

TEST_F(GameDataTest, every_record_that_fails_in_one_init_is_logged)
{
    // Folders where the settings and skill files belong: neither can be written.
    fs::create_directories(File("set.dat"));
    fs::create_directories(File("skillData.dat"));
    ResourceData::Instance()->Init();
    EXPECT_ERROR_TEXT(GameData::Init(), "set.dat");
    // The error that leaves Init is checked for set.dat alone, so the log is where the failure of
    // the second record has to be found.
    EXPECT_EQ(DataHarness::LogCount(engine::LogKind::Error, "the record of set.dat did not load"), 1);
    EXPECT_EQ(DataHarness::LogCount(engine::LogKind::Error, "the record of skillData.dat did not load"), 1);
    EXPECT_EQ(DataHarness::LogCount(engine::LogKind::Error, "savaData.dat"), 0);
    EXPECT_TRUE(GameData::savaData->Loaded());
}

TEST_F(GameDataTest, a_starter_row_missing_from_its_table_fails_the_init)
{
    ResourceData& r = *ResourceData::Instance();
    r.Init();
    // Builds the gun table again with every row except the one the starter kit needs. The other
    // tables stay complete, so the error can only come from this missing row.
    OrderedDic<ExcelData> guns;
    for (const auto& [key, row] : *r.gunDataDic)
        if (key != "ump")
            guns.Add(key, row);
    r.gunDataDic = std::move(guns);
    // The message has to name both the key and the table. No progress file may be left behind, but
    // the record object must still exist for code that reads it.
    EXPECT_ERROR_TEXT(GameData::Init(), "\"ump\" is missing from the table Gun");
    EXPECT_FALSE(fs::exists(File("savaData.dat")));
    EXPECT_TRUE(GameData::savaData);
}

TEST_F(GameDataTest, the_run_state_starts_at_its_process_start_values_and_a_reset_returns_to_them)
{
    // The snapshot was taken during static initialisation, so it shows the initial values
    // themselves and not what a Reset in an earlier test left.
    EXPECT_EQ(processStart, (RunState{12.0f, 0, 0, false, false, "", false}));
    DataHarness::InitAll();
    // Each value is moved away from its start, and InitAll has made the records, so a field that
    // Reset forgets shows up in the comparison.
    GameData::dayTime = 20.5f;
    GameData::exp = 300;
    GameData::capturedItem = 4;
    GameData::death = GameData::deathPlayAds = true;
    GameData::mapName = "Map";
    GameData::Reset();
    EXPECT_EQ(CurrentRunState(), processStart);
}

TEST_F(GameDataTest, the_save_key_writes_the_progress_file)
{
    DataHarness::InitAll();
    GameData::savaData->backpackCoin = 1234;
    // The manager has to exist before the key is pressed, since it is what answers the key during
    // the frame.
    FileManager::Instance();
    engine::Input::PressKey(engine::Key::U);
    harness.Frame();
    engine::Input::ReleaseKey(engine::Key::U);
    harness.Frame();
    // The coins were changed in memory only, so 1234 in the file can have come only from the key.
    EXPECT_EQ(ReadRecord<SavaData>(File("savaData.dat"))->backpackCoin, 1234);
}

TEST(GameDataStartUp, the_games_start_up_hook_is_registered_for_the_world)
{
    // The type is looked up by its name as text, so a lost registration or a changed name would
    // not stop the build and is noticed only here. It must also derive from WorldInitialize to
    // count as a start-up hook.
    const engine::TypeInfo* type = engine::TypeRegistry::Find("InitData");
    ASSERT_NE(type, nullptr);
    EXPECT_TRUE(type->IsA(WorldInitialize::StaticType()));
}
