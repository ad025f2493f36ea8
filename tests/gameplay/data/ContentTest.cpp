// The packaged content against the code that reads it: every table parses, every key that the code or a table
// names is there (language arrays long enough for their indices), and every template and icon named exists.
#include "tests/gameplay/GameplayHarness.h"

#include "engine/core/Assets.h"
#include "engine/ui/Sprite.h"
#include "framework/managers/LanguageManager.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <set>

using namespace gameplaytest;
using Json = nlohmann::ordered_json;

namespace
{
// Reads the file directly instead of through the language manager, so the tests see its raw shape.
// The ordered JSON type keeps the keys in file order, and malformed text throws.
Json Language(const std::string& name)
{
    auto bytes = ReadBytes(testsupport::AssetsDir() / "packaged/Language" / (name + ".json"));
    return Json::parse(std::string(bytes.begin(), bytes.end()));
}

/// A key the game reads: a single text (length 0) or an array that must hold at least `length` texts.
struct Key
{
    // A borrowed pointer. For gun keys it points into the gun table, so the table must stay
    // unchanged while the list is in use.
    const char* key;
    std::size_t length;
};

// Keys read by the screens and the gameplay, with the lengths their users index.
const std::vector<Key> FixedKeys = {
    // item names and descriptions (inventory screens)
    {"itemType", 8},
    {"moduleType", 4},
    {"consumablesTypeName", 3},
    {"bulletName", 3},
    {"gunInfo", 9},
    {"price", 0},
    {"defense", 0},
    // backpack screen, purchases and hints
    {"backpackNames", 1},
    {"infoBtnNames", 3},
    {"addSize", 0},
    {"coinNames", 1},
    {"discard", 0},
    {"neetCoin", 0},
    {"backpackFull", 0},
    {"confirm", 0},
    {"back", 0},
    // the run
    {"inWater", 0},
    {"playHint", 0},
    {"evacuateHit", 0},
    {"kill", 0},
    {"evacuateLose", 3},
    {"evacuateSuccessful", 3},
    // settings screen
    {"setOptions", 4},
    {"layout", 0},
    {"sava", 0},
    {"quit", 0},
    {"gameOptions", 3},
    {"audioOptions", 1},
    {"environmentOptions", 2},
    {"controlOptions", 6},
    {"layoutOptions", 2},
    {"quality", 4},
    // deployment and menus
    {"config", 0},
    {"deploy", 0},
    {"menuOptionNames", 5},
    {"configNames", 3},
    {"giftHint", 0},
    {"giftTitle", 0},
    {"skillNum", 0},
    {"skillNames", 11},
    {"skillDescriptions", 11},
    {"unlock", 0},
    {"datelock", 0},
    {"petInfos", 3},
};

// The language array of names of each item type (Throw has none).
const std::map<int, const char*> NameArrays = {{0, "gunName"},  {1, "moduleName"},      {2, "headName"},
                                               {3, "bodyName"}, {5, "consumablesName"}, {6, "bulletName"},
                                               {7, "sellName"}};

// Tells Chinese text from English by looking for one wide character. U+4E2D is stored as E4 B8 AD,
// so its first byte matches, while an accented Latin letter starts with C3 and does not.
bool HasCjk(const std::string& text)
{
    // UTF-8 lead bytes of U+3000..U+9FFF and U+FF00..U+FFEF (CJK punctuation, ideographs, full-width forms).
    for (std::size_t i = 0; i + 2 < text.size(); ++i)
    {
        // Scanning byte by byte cannot misfire in the middle of a character, because continuation
        // bytes run from 80 to BF. The loop bound keeps the look at i + 1 inside the text.
        auto c = static_cast<unsigned char>(text[i]);
        // The second byte matters for EF alone: U+FF0C is EF BC 8C and counts, whereas a byte
        // order mark, EF BB BF, does not.
        if ((c >= 0xE3 && c <= 0xE9) || (c == 0xEF && static_cast<unsigned char>(text[i + 1]) >= 0xBC))
            return true;
    }
    return false;
}

// Gives a single text and an array the same form, so that callers can loop over either. An element
// that is not a string throws.
std::vector<std::string> Texts(const Json& value)
{
    if (value.is_string())
        return {value.get<std::string>()};
    std::vector<std::string> out;
    for (const Json& v : value)
        out.push_back(v.get<std::string>());
    return out;
}

class Content : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResourceData::Instance()->Init(); // every table parses
    }
    // Must stay above r. Members are built in order, and the harness resets ResourceData, so a
    // reference taken earlier could point to the instance that the reset discards.
    DataHarness harness;
    // Bound before SetUp runs; the tables behind it are filled by Init there.
    const ResourceData& r = *ResourceData::Instance();

    /// Every table row as (table name, row), for checks common to all rows.
    std::vector<std::pair<std::string, const ExcelData*>> AllRows() const
    {
        // The pointers lead into the tables themselves, so they hold as long as the tables are not
        // reloaded.
        std::vector<std::pair<std::string, const ExcelData*>> rows;
        // Generic because each table has its own row type; what the rows share is the ExcelData
        // base that the pointers are stored as.
        auto add = [&](const char* table, const auto& dic)
        {
            for (const auto& [key, row] : dic)
                rows.emplace_back(table, &row);
        };
        // These names are also the keys of the type map in the row value test, so a table added
        // here needs an entry there.
        add("Gun", *r.gunDataDic);
        add("Module", *r.moduleDataDic);
        add("Defenes", *r.defenesDataDic);
        add("Consumables", *r.consumablesDataDic);
        add("Bullet", *r.bulletDataDic);
        add("Sell", *r.sellDataDic);
        return rows;
    }
};
} // namespace

TEST_F(Content, the_two_language_files_hold_the_same_keys_in_the_same_shapes)
{
    const Json chinese = Language("chinese"), english = Language("english");
    ASSERT_TRUE(chinese.is_object() && english.is_object());
    // Stops the test if the sizes differ, because the loop below advances c without checking for
    // its end.
    ASSERT_EQ(chinese.size(), english.size());
    auto c = chinese.begin();
    // Walks both files in step, so the keys have to match in order as well as in name.
    for (auto e = english.begin(); e != english.end(); ++e, ++c)
    {
        SCOPED_TRACE(e.key());
        EXPECT_EQ(c.key(), e.key());
        ASSERT_EQ(c->is_array(), e->is_array());
        if (e->is_array())
        {
            EXPECT_EQ(c->size(), e->size());
        }
        // Each Chinese text needs at least one wide character and each English text none, which
        // catches a text pasted into the wrong file or left untranslated.
        for (const std::string& text : Texts(*c))
            EXPECT_TRUE(HasCjk(text)) << "not Chinese: " << text;
        for (const std::string& text : Texts(*e))
            EXPECT_FALSE(HasCjk(text)) << "not English: " << text;
    }
}

TEST_F(Content, every_key_the_game_reads_is_in_both_language_files)
{
    // A copy, so that the gun names can be added without touching the shared list.
    std::vector<Key> keys = FixedKeys;
    for (const auto& [key, row] : *r.gunDataDic) // the loadout lists guns by their template's name
        keys.push_back({key.c_str(), 0});
    for (const char* language : {"chinese", "english"})
    {
        const Json file = Language(language);
        for (const Key& k : keys)
        {
            SCOPED_TRACE(std::string(language) + " " + k.key);
            // Has to stop here: file is const, and reading an absent key from a const JSON object
            // is undefined.
            ASSERT_TRUE(file.contains(k.key));
            const Json& value = file[k.key];
            if (k.length == 0)
                EXPECT_TRUE(value.is_string());
            else
            {
                ASSERT_TRUE(value.is_array());
                // A longer array is fine; a shorter one would leave an index without a text.
                EXPECT_GE(value.size(), k.length);
                for (const Json& text : value)
                    EXPECT_TRUE(text.is_string() && !text.get<std::string>().empty());
            }
        }
    }
}

TEST_F(Content, every_row_names_an_entry_of_its_types_name_array)
{
    // Loaded through the language manager, as the screens read them.
    for (const char* language : {"chinese", "english"})
    {
        // Switched before the rows are checked, so each lookup below reads from this language.
        LanguageManager::Instance()->SetPath(language);
        for (const auto& [table, row] : AllRows())
        {
            SCOPED_TRACE(std::string(language) + " " + table + " " + row->key);
            // The type picks the array and the row's name is an index into it: a row of type 2
            // with name 3 needs entry 3 of "headName".
            auto array = NameArrays.find(row->itemType);
            // Also the place where a row of a type without a name array fails, before the iterator
            // is followed.
            ASSERT_NE(array, NameArrays.end());
            EXPECT_FALSE(LanguageManager::Instance()->GetSingleton(array->second, row->name).empty());
            EXPECT_FALSE(LanguageManager::Instance()->GetSingleton("itemType", row->itemType).empty());
        }
    }
}

TEST_F(Content, every_row_holds_values_its_users_accept)
{
    // Defenes is the one table with two types, head (2) and body (3) armour.
    const std::map<std::string, std::set<int>> types = {{"Gun", {0}},         {"Module", {1}}, {"Defenes", {2, 3}},
                                                        {"Consumables", {5}}, {"Bullet", {6}}, {"Sell", {7}}};
    for (const auto& [table, row] : AllRows())
    {
        SCOPED_TRACE(table + " " + row->key);
        EXPECT_TRUE(types.at(table).contains(row->itemType));
        EXPECT_GT(row->price, 0);
    }
    // The sets gather the kinds that occur and are compared for equality below, so both a kind
    // with no row and a stray kind fail.
    std::set<int> moduleTypes, armourTypes, consumableTypes, bulletTypes;
    float bestHelmet = 0, bestBody = 0;
    for (const auto& [key, row] : *r.moduleDataDic)
        moduleTypes.insert(row.moduleType);
    for (const auto& [key, row] : *r.defenesDataDic)
    {
        armourTypes.insert(row.itemType);
        EXPECT_GT(row.value, 0.0f) << key;
        // A reference to the maximum for this row's slot, so the next line updates the right one.
        // The two maxima are then added, as the worst case is the best helmet worn with the best
        // body armour.
        float& best = row.itemType == 2 ? bestHelmet : bestBody;
        best = std::max(best, row.value);
    }
    EXPECT_LT(bestHelmet + bestBody, 1.0f); // worn together they still let some damage through
    for (const auto& [key, row] : *r.consumablesDataDic)
    {
        consumableTypes.insert(row.consumablesType);
        EXPECT_GE(row.curNum, 1) << key;
        EXPECT_GE(row.maxNum, 4) << key; // loot crates make stacks of 1 to 4
        EXPECT_GT(row.value, 0) << key;
    }
    // A maxNum of 11 is the smallest that leaves a valid draw, from 10 to 10; with 10 the range
    // would be empty.
    for (const auto& [key, row] : *r.bulletDataDic)
    {
        bulletTypes.insert(row.bulletType);
        EXPECT_GE(row.maxNum, 11) << key;           // loot stacks draw 10 to maxNum - 1 rounds
        EXPECT_EQ(row.name, row.bulletType) << key; // "bulletName" is indexed by both
    }
    EXPECT_EQ(moduleTypes, (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(armourTypes, (std::set<int>{2, 3}));
    EXPECT_EQ(consumableTypes, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(bulletTypes, (std::set<int>{0, 1, 2}));
    // Magazines give whole rounds; a sight of 1.5 is the holographic one.
    for (const auto& [key, row] : *r.moduleDataDic)
    {
        if (row.moduleType == 1)
        {
            // The cast cuts off the fraction, so 0.9 would count as 0 rounds and fail while 1.7
            // counts as 1.
            EXPECT_GE(static_cast<int>(row.value), 1) << key;
        }
    }
}

TEST_F(Content, the_rows_the_game_names_are_there)
{
    for (const char* key : {"ump", "ak"})
        EXPECT_TRUE(r.gunDataDic->Contains(key)) << key;
    for (const char* key : {"Light", "Muzzle17", "Magazine30", "RedPoint"})
        EXPECT_TRUE(r.moduleDataDic->Contains(key)) << key;
    for (const char* key : {"Bullet9", "Bullet762"})
        EXPECT_TRUE(r.bulletDataDic->Contains(key)) << key;
    for (const char* key : {"Food2", "Water3"})
        EXPECT_TRUE(r.consumablesDataDic->Contains(key)) << key;
    // The four modules cover the four module types, one each.
    EXPECT_EQ(r.moduleDataDic->At("Light").moduleType, 3);
    EXPECT_EQ(r.moduleDataDic->At("Muzzle17").moduleType, 0);
    EXPECT_EQ(r.moduleDataDic->At("Magazine30").moduleType, 1);
    EXPECT_EQ(r.moduleDataDic->At("RedPoint").moduleType, 2);
    EXPECT_EQ(r.consumablesDataDic->At("Food2").consumablesType, 1);
    // With a smaller maximum, a stack of 5 would not fit in one slot.
    EXPECT_GE(r.consumablesDataDic->At("Food2").maxNum, 5); // the starter kit's stacks of 5
    EXPECT_GE(r.consumablesDataDic->At("Water3").maxNum, 5);
    EXPECT_EQ(r.consumablesDataDic->At("Water3").consumablesType, 2);
}

TEST_F(Content, every_icon_named_by_a_row_exists)
{
    // Loaded as a Sprite, so the path has to give an image and not merely name some file.
    for (const auto& [table, row] : AllRows())
        EXPECT_NE(engine::Assets::Load<engine::Sprite>(row->iconPath), nullptr) << table << " " << row->iconPath;
}

TEST_F(Content, every_template_named_exists_and_every_template_is_named)
{
    // Guns: one template per gun row, named by its key.
    std::set<std::string> gunRows, gunTemplates;
    for (const auto& [key, row] : *r.gunDataDic)
        gunRows.insert(key);
    for (const auto& [name, go] : *r.gunDic)
        gunTemplates.insert(name);
    // Comparing whole sets catches both a gun row without a template and a template without a row.
    EXPECT_EQ(gunTemplates, gunRows);
    // Pick-ups: named by the row key of a kind a pick-up can give.
    for (const auto& [name, go] : *r.worldItemDic)
        EXPECT_TRUE(r.gunDataDic->Contains(name) || r.moduleDataDic->Contains(name) ||
                    r.consumablesDataDic->Contains(name) || r.sellDataDic->Contains(name))
            << name;
    // The reverse check is made for consumables alone; a module or sell row may do without a
    // pick-up.
    for (const auto& [key, row] : *r.consumablesDataDic)
        EXPECT_TRUE(r.worldItemDic->Contains(key)) << key;
    // Pools asked for by name.
    std::set<std::string> pooled;
    // The names of both folders go into one set, so a pooled object may live in either.
    for (const char* folder : {"Eff", "Item"})
        for (engine::SceneObject* go : engine::Assets::LoadFolder<engine::SceneObject>(folder))
            pooled.insert(go->Name());
    for (const char* name : {"Bullet", "BulletCase", "Blood", "MarsEff", "Explosion1", "Explosion2", "antitank"})
        EXPECT_TRUE(pooled.contains(name)) << name;
    // The projectile's two tracers.
    engine::SceneObject* bullet = engine::Assets::Load<engine::SceneObject>("Item/Bullet");
    // Stops here on null, as the next line follows the pointer.
    ASSERT_NE(bullet, nullptr);
    ASSERT_EQ(bullet->ChildCount(), 2u);
}

TEST_F(Content, every_template_file_loads_and_is_named_after_its_file)
{
    for (const char* folder : {"Gun", "WorldItem", "Eff", "Item"})
    {
        const std::vector<std::string> files = engine::Assets::ListFiles(folder, ".json");
        // Without this, an empty or misspelt folder would pass, since the loop below would have
        // nothing to check.
        EXPECT_FALSE(files.empty()) << folder;
        for (const std::string& file : files)
        {
            // Drops the five characters of ".json", so "Gun/ak.json" becomes "Gun/ak".
            const std::string path = file.substr(0, file.size() - 5);
            std::string error;
            engine::SceneObject* go = engine::Assets::LoadTemplate(path, &error);
            ASSERT_NE(go, nullptr) << path << ": " << error;
            // Takes what follows the last slash, "ak" in that example. The name matters because
            // templates are looked up by it.
            EXPECT_EQ(go->Name(), path.substr(path.rfind('/') + 1));
        }
    }
}

TEST_F(Content, the_table_files_end_without_a_line_break_and_use_line_feeds)
{
    for (const char* table : {"Gun", "Module", "Defenes", "Consumables", "Bullet", "Sell"})
    {
        // ReadBytes opens the file in binary mode, so line endings arrive exactly as stored on
        // every platform.
        auto bytes = ReadBytes(testsupport::AssetsDir() / "packaged/Config" / (std::string(table) + ".txt"));
        // Must stop on an empty file, because back() is undefined for an empty vector.
        ASSERT_FALSE(bytes.empty()) << table;
        EXPECT_NE(bytes.back(), '\n') << table;
        EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\r'), 0) << table;
    }
}
