// The resource holder: templates, pools, the icon cache and the six item tables.
#include "tests/gameplay/GameplayHarness.h"

#include "engine/core/Assets.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Sprite.h"
#include "framework/managers/FileManager.h"
#include "framework/managers/PoolManager.h"
#include "framework/managers/ScenesManager.h"

#include <gtest/gtest.h>

using namespace gameplaytest;

namespace
{
// Collects the keys in the order the map iterates, so comparing two results checks the order as
// well as the content.
std::vector<std::string> Keys(const auto& dic)
{
    std::vector<std::string> keys;
    for (const auto& [key, row] : dic)
        keys.push_back(key);
    return keys;
}

/// The row keys of a packaged table file, in file order.
std::vector<std::string> FileKeys(const std::string& table)
{
    // Parses the packaged file independently of the loader and gives the tests a list to compare
    // the loaded tables with.
    auto bytes = ReadBytes(testsupport::AssetsDir() / "packaged/Config" / (table + ".txt"));
    FileManager::TxtData data;
    data.Sqlit(std::string(bytes.begin(), bytes.end()));
    std::vector<std::string> keys;
    // Rows 0 and 1 are headings, so the data starts at row 2. Column 0 holds the key.
    for (std::size_t i = 2; i < data.RowCount(); ++i)
        keys.push_back(data(i, 0));
    return keys;
}

// True as soon as one table is present, so a false result proves that none of the six was
// installed.
bool AnyTableLoaded(const ResourceData& r)
{
    return r.gunDataDic || r.moduleDataDic || r.defenesDataDic || r.consumablesDataDic || r.bulletDataDic ||
           r.sellDataDic;
}

// Two heading rows of nine cells, as wide as the widest row used below. The closing line break
// makes the text appended to it row 2.
const char* const Headings = "h0,h1,h2,h3,h4,h5,h6,h7,h8\nd0,d1,d2,d3,d4,d5,d6,d7,d8\n";
} // namespace

TEST(ResourceData, the_packaged_tables_load_by_row_key_in_file_order)
{
    DataHarness harness;
    ResourceData& r = *ResourceData::Instance();
    r.Init();
    // Vector equality fails on a missing, extra or reordered key alike.
    EXPECT_EQ(Keys(*r.gunDataDic), FileKeys("Gun"));
    EXPECT_EQ(Keys(*r.moduleDataDic), FileKeys("Module"));
    EXPECT_EQ(Keys(*r.defenesDataDic), FileKeys("Defenes"));
    EXPECT_EQ(Keys(*r.consumablesDataDic), FileKeys("Consumables"));
    EXPECT_EQ(Keys(*r.bulletDataDic), FileKeys("Bullet"));
    EXPECT_EQ(Keys(*r.sellDataDic), FileKeys("Sell"));
    EXPECT_EQ(r.moduleDataDic->At("RedPoint").value, 1.5f);
    EXPECT_EQ(r.gunDataDic->ElementAt(0).second.key, "ump");
}

TEST(ResourceData, each_table_reads_its_own_column_order)
{
    AssetsCopy assets;
    // The columns differ between tables: "g,3,0" is name 3 and item type 0, while in the module
    // row "m,1,3" the item type 1 comes first. The sixth cell here is surplus and must not disturb
    // the load.
    assets.Write("Config/Gun.txt", std::string(Headings) + "g,3,0,Icon/g,10,ignored");
    assets.Write("Config/Module.txt", std::string(Headings) + "m,1,3,Icon/m,2,5,1.5,20");
    assets.Write("Config/Defenes.txt", std::string(Headings) + "d,4,2,Icon/d,1,0.5,30");
    assets.Write("Config/Consumables.txt", std::string(Headings) + "c,5,6,Icon/c,2,3,9,25,7");
    // Lines ended by a carriage return and a line feed: the last cell keeps the return and still converts.
    assets.Write("Config/Bullet.txt", "h\r\nd\r\nb,6,1,Icon/b,1,20,50,3\r\nb2,6,0,Icon/b2,0,1,2,4");
    assets.Write("Config/Sell.txt", std::string(Headings) + "s,7,2,Icon/s,99");
    // Created after the files are written, because the harness is pointed at this copy of the
    // assets.
    DataHarness harness(assets.Path());
    ResourceData& r = *ResourceData::Instance();
    r.LoadConfig();

    // The numbers within a row are chosen so that reading two neighbouring columns in the wrong
    // order changes the result.
    const ExcelData& gun = r.gunDataDic->At("g");
    EXPECT_EQ(gun.name, 3);
    EXPECT_EQ(gun.itemType, 0);
    EXPECT_EQ(gun.iconPath, "Icon/g");
    EXPECT_EQ(gun.price, 10);
    const ExcelModuleData& module = r.moduleDataDic->At("m");
    EXPECT_EQ(module.itemType, 1);
    EXPECT_EQ(module.name, 3);
    EXPECT_EQ(module.moduleType, 2);
    EXPECT_EQ(module.index, 5);
    EXPECT_EQ(module.value, 1.5f);
    EXPECT_EQ(module.price, 20);
    const ExcelDefenesData& armour = r.defenesDataDic->At("d");
    EXPECT_EQ(armour.name, 4);
    EXPECT_EQ(armour.itemType, 2);
    EXPECT_EQ(armour.index, 1);
    EXPECT_EQ(armour.value, 0.5f);
    EXPECT_EQ(armour.price, 30);
    const ExcelConsumablesData& food = r.consumablesDataDic->At("c");
    EXPECT_EQ(food.itemType, 5);
    EXPECT_EQ(food.name, 6);
    EXPECT_EQ(food.consumablesType, 2);
    EXPECT_EQ(food.curNum, 3);
    EXPECT_EQ(food.maxNum, 9);
    EXPECT_EQ(food.value, 25);
    EXPECT_EQ(food.price, 7);
    const ExcelBulletData& ammo = r.bulletDataDic->At("b");
    EXPECT_EQ(ammo.itemType, 6);
    EXPECT_EQ(ammo.name, 1);
    EXPECT_EQ(ammo.bulletType, 1);
    EXPECT_EQ(ammo.curNum, 20);
    EXPECT_EQ(ammo.maxNum, 50);
    // The cell's text is "3" followed by a carriage return, and it must still convert to 3.
    EXPECT_EQ(ammo.price, 3);
    EXPECT_EQ(r.bulletDataDic->Count(), 2u);
    const ExcelData& goods = r.sellDataDic->At("s");
    EXPECT_EQ(goods.itemType, 7);
    EXPECT_EQ(goods.name, 2);
    EXPECT_EQ(goods.price, 99);
}

TEST(ResourceData, a_table_of_only_its_headings_gives_an_empty_map)
{
    AssetsCopy assets;
    // Both heading rows and no line break at the end, which would start a further row.
    assets.Write("Config/Sell.txt", "key,itemType,name,iconPath,price\nheading");
    DataHarness harness(assets.Path());
    ResourceData::Instance()->LoadConfig();
    // The map is dereferenced, so it must be present although it holds nothing. An empty table is
    // not the same as one that was not loaded.
    EXPECT_TRUE(ResourceData::Instance()->sellDataDic->Empty());
    EXPECT_FALSE(ResourceData::Instance()->gunDataDic->Empty());
}

TEST(ResourceData, a_bad_table_names_its_file_and_row_and_installs_no_table)
{
    // One way of breaking a table, with a part of the message it must produce.
    struct Case
    {
        const char* file;
        const char* text; // null: the file is missing
        const char* error;
    };
    // Serves the Sell cases too, although its columns are in gun order, because the heading rows
    // are skipped and not interpreted.
    const std::string gunHead = "key,name,itemType,iconPath,price\nheading\n";
    const std::vector<Case> cases = {
        {"Config/Bullet.txt", nullptr, "/Config/Bullet.txt"},
        {"Config/Gun.txt", "ump,x,0,Icon/Gun/ump,3000", "/Config/Gun.txt row 2 (line 3), cell 1"},
        {"Config/Gun.txt", "ump,0,0", "/Config/Gun.txt row 2 (line 3): cell 3 is read, but the row has 3 cells"},
        {"Config/Gun.txt", "ump,0,0,Icon/Gun/ump,3000\n", "/Config/Gun.txt row 3 (line 4): cell 1 is read"},
        {"Config/Gun.txt", "ump,0,0,Icon/Gun/ump,3000\nump,1,0,Icon/Gun/ak,1",
         "/Config/Gun.txt row 3 (line 4): the key \"ump\" is already in the table"},
        {"Config/Sell.txt", "Watch,7,0,Icon/Sell/Watch,8OO", "/Config/Sell.txt row 2 (line 3), cell 4"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.file) + ": " + c.error);
        AssetsCopy assets;
        // Read from the packaged folder and not from the copy, which is about to be changed. It is
        // used below to mend the table.
        const auto original = ReadBytes(testsupport::AssetsDir() / "packaged" / c.file);
        if (c.text)
            assets.Write(c.file, gunHead + c.text);
        else
            assets.Remove(c.file);
        DataHarness harness(assets.Path());
        ResourceData& r = *ResourceData::Instance();
        EXPECT_ERROR_TEXT(r.LoadConfig(), c.error);
        // The other five tables are sound, yet none may be installed: the load takes effect as a
        // whole or not at all.
        EXPECT_FALSE(AnyTableLoaded(r));
        // Mended, the next call loads all six.
        assets.Write(c.file, std::string(original.begin(), original.end()));
        // Called on the same holder without a reset, so a failed load must leave nothing behind
        // that blocks the next one.
        r.LoadConfig();
        EXPECT_TRUE(r.gunDataDic && r.moduleDataDic && r.defenesDataDic && r.consumablesDataDic && r.bulletDataDic &&
                    r.sellDataDic);
        EXPECT_TRUE(r.gunDataDic->Contains("ump"));
    }
}

TEST(ResourceData, templates_of_the_gun_and_pick_up_folders_are_held_by_object_name)
{
    DataHarness harness;
    ResourceData& r = *ResourceData::Instance();
    r.Init();
    ASSERT_TRUE(r.gunDic && r.worldItemDic);
    for (const auto& [key, row] : *r.gunDataDic)
    {
        ASSERT_TRUE(r.gunDic->Contains(key)) << key;
        EXPECT_EQ(r.gunDic->At(key)->Name(), key);
    }
    // Every gun row was found among the templates above, so equal counts mean there is no template
    // without a row.
    EXPECT_EQ(r.gunDic->Count(), r.gunDataDic->Count());
    EXPECT_TRUE(r.worldItemDic->Contains("Food2"));
    // Looking up an unknown name is an error whose text contains that name, not a null result.
    EXPECT_ERROR_TEXT(r.gunDic->At("nothing"), "nothing");
}

TEST(ResourceData, two_templates_of_one_name_end_the_load_and_leave_the_map_absent)
{
    DataHarness harness;
    // Two files with different paths but the same object name. The map is keyed by object name, so
    // they collide.
    engine::Assets::RegisterText("Twins/a.json", R"({"format": 1, "objects": [{"name": "Same"}]})");
    engine::Assets::RegisterText("Twins/b.json", R"({"format": 1, "objects": [{"name": "Same"}]})");
    std::optional<OrderedDic<engine::SceneObject*>> dic;
    EXPECT_ERROR_TEXT(ResourceData::Instance()->LoadToDic(dic, "Twins"), "two templates are named \"Same\"");
    // The first template was acceptable by itself, but no half-filled map may be left behind.
    EXPECT_FALSE(dic);
}

TEST(ResourceData, an_icon_is_loaded_once_and_a_missing_one_is_asked_for_once)
{
    DataHarness harness;
    ResourceData& r = *ResourceData::Instance();
    r.Init();
    engine::Sprite* icon = r.LoadIcon("Icon/Gun/ump");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->Path(), "Icon/Gun/ump");
    // The same pointer comes back, so the second call is answered from the cache.
    EXPECT_EQ(r.LoadIcon("Icon/Gun/ump"), icon);

    EXPECT_EQ(r.LoadIcon("Icon/Later/thing"), nullptr);
    // A failed lookup is stored too, as an entry without a sprite. That entry stops the path from
    // being tried again.
    ASSERT_TRUE(r.iconDic->contains("Icon/Later/thing"));
    // The sprite appearing afterwards is not looked for again.
    engine::Assets::RegisterText("Icon/Later/thing.json", R"({"sprite": {"width": 8, "height": 8}})");
    EXPECT_EQ(r.LoadIcon("Icon/Later/thing"), nullptr);
    // One entry for the icon found and one for the path that was not. Repeated requests add
    // nothing.
    EXPECT_EQ(r.iconDic->size(), 2u);
}

TEST(ResourceData, the_next_scene_keeps_templates_icons_and_tables_and_makes_the_pools_again)
{
    DataHarness harness;
    // The result is not used. The manager only has to exist before the scene changes.
    ScenesManager::Instance();
    ResourceData& r = *ResourceData::Instance();
    r.Init();
    // The addresses are kept for comparison after the scene change: a table or template loaded
    // again would sit in a new object.
    const ExcelData* ump = &r.gunDataDic->At("ump");
    engine::SceneObject* umpTemplate = r.gunDic->At("ump");
    engine::Sprite* icon = r.LoadIcon("Icon/Gun/ump");
    Pool<>* bullets = &PoolManager::Instance()->Get("Bullet");
    for (const char* name : {"Bullet", "BulletCase", "Blood", "MarsEff", "Explosion1", "Explosion2", "antitank"})
        EXPECT_NO_THROW(PoolManager::Instance()->Get(name)) << name;
    engine::SceneObject* copy = bullets->Pop();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "Bullet");
    // Returned so that the pool holds one copy. The count of 1 then marks this pool and tells it
    // apart from a newly made one.
    bullets->Push(copy);

    r.Init(); // a second screen of the same scene: the pools stay
    EXPECT_EQ(&PoolManager::Instance()->Get("Bullet"), bullets);
    EXPECT_EQ(bullets->Count(), 1u);

    engine::SceneManager::RegisterSceneText("Second", R"({"format": 1, "objects": []})");
    engine::SceneManager::Load("Second");
    // The scene change is carried out by the time this frame ends, so the pools are checked only
    // after it.
    harness.Frame();
    // The old pools are gone with their scene and the pointer bullets must not be used from here
    // on. Asking for a pool before the next Init is an error.
    EXPECT_ERROR_TEXT(PoolManager::Instance()->Get("Bullet"), "Bullet");
    r.Init();
    // A count of 0 shows that the pool is new, since the old one held a copy. Comparing addresses
    // would prove little, because freed memory can be reused.
    EXPECT_EQ(PoolManager::Instance()->Get("Bullet").Count(), 0u);
    EXPECT_EQ(&r.gunDataDic->At("ump"), ump);
    EXPECT_EQ(r.gunDic->At("ump"), umpTemplate);
    EXPECT_EQ(r.LoadIcon("Icon/Gun/ump"), icon);
}
