// Making item records from table rows: the results the item records fix for each kind of row.
#include "gameplay/data/ItemRecords.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace
{
// Fills the common members alone; the members a row type adds stay as its constructor leaves them
// until the test sets them. The icon path is built from the key, so "ump" gives "Icon/Test/ump".
template <class Row>
Row MakeRow(const std::string& key, int itemType, int name, int price)
{
    Row row;
    row.key = key;
    row.itemType = itemType;
    row.name = name;
    row.iconPath = "Icon/Test/" + key;
    row.price = price;
    return row;
}

// Takes the base class, so it serves records of all the kinds tested here. The icon path is built
// again by the rule in MakeRow, so the two must change together.
void ExpectCommon(const BackpackItem& item, const std::string& key, ItemType type, int name, int price)
{
    EXPECT_EQ(item.key, key);
    EXPECT_EQ(item.itemType, type);
    EXPECT_EQ(item.itemName, name);
    EXPECT_EQ(item.iconPath, "Icon/Test/" + key);
    EXPECT_EQ(item.price, price);
}
} // namespace

TEST(ItemRecords, a_gun_made_from_its_row_has_four_empty_module_slots_and_no_rounds)
{
    std::shared_ptr<GunItem> gun = ItemRecords::FromRow<GunItem>(MakeRow<ExcelData>("ump", 0, 3, 3000));
    ExpectCommon(*gun, "ump", ItemType::Gun, 3, 3000);
    EXPECT_EQ(gun->cartridgeBullet, 0);
    EXPECT_EQ(gun->gunIndex, 0);
    // An ASSERT, because the loop below would pass without checking anything if the vector were
    // empty.
    ASSERT_EQ(gun->moduleItems.size(), 4u);
    for (const auto& module : gun->moduleItems)
        EXPECT_EQ(module, nullptr);
}

TEST(ItemRecords, a_sell_row_gives_a_plain_item)
{
    std::shared_ptr<BackpackItem> item = ItemRecords::FromRow<BackpackItem>(MakeRow<ExcelData>("Watch", 7, 0, 800));
    // typeid on the dereferenced pointer gives the class of the object itself, so a record of a
    // derived class would fail here although the pointer type fits.
    EXPECT_EQ(typeid(*item), typeid(BackpackItem));
    ExpectCommon(*item, "Watch", ItemType::Sell, 0, 800);
}

TEST(ItemRecords, a_magazine_row_gives_a_module_whose_data_holds_the_magazine_size)
{
    auto row = MakeRow<ExcelModuleData>("Magazine30", 1, 2, 600);
    row.moduleType = 1;
    row.index = 4;
    row.value = 30;
    // No record type is named here: the row's own type picks the overload, and with it the record
    // class.
    std::shared_ptr<ModuleItem> module = ItemRecords::FromRow(row);
    ExpectCommon(*module, "Magazine30", ItemType::Module, 2, 600);
    // Stops the test before the lines below go through a null pointer.
    ASSERT_TRUE(module->moduleData);
    EXPECT_EQ(module->moduleData->moduleType, ModuleType::Magazine);
    EXPECT_EQ(module->moduleData->index, 4);
    EXPECT_EQ(module->moduleData->value, 30.0f);
}

TEST(ItemRecords, armour_consumable_and_ammunition_rows_carry_their_own_members)
{
    // Kind 3 is body armour, which ExpectCommon checks as ItemType::Body.
    auto armourRow = MakeRow<ExcelDefenesData>("Armor2", 3, 1, 3500);
    armourRow.index = 1;
    armourRow.value = 0.25f;
    std::shared_ptr<DefenesItem> armour = ItemRecords::FromRow(armourRow);
    ExpectCommon(*armour, "Armor2", ItemType::Body, 1, 3500);
    EXPECT_EQ(armour->index, 1);
    EXPECT_EQ(armour->value, 0.25f);

    auto foodRow = MakeRow<ExcelConsumablesData>("Food2", 5, 3, 80);
    foodRow.consumablesType = 1;
    foodRow.curNum = 2;
    foodRow.maxNum = 10;
    foodRow.value = 30;
    std::shared_ptr<ConsumablesItem> food = ItemRecords::FromRow(foodRow);
    ExpectCommon(*food, "Food2", ItemType::Consumables, 3, 80);
    EXPECT_EQ(food->consumablesType, ConsumablesType::Food);
    EXPECT_EQ(food->curNum, 2);
    EXPECT_EQ(food->maxNum, 10);
    EXPECT_EQ(food->value, 30);

    auto ammoRow = MakeRow<ExcelBulletData>("Bullet762", 6, 2, 4);
    ammoRow.bulletType = 2;
    ammoRow.curNum = 30;
    ammoRow.maxNum = 60;
    std::shared_ptr<BulletItem> ammo = ItemRecords::FromRow(ammoRow);
    ExpectCommon(*ammo, "Bullet762", ItemType::Bullet, 2, 4);
    EXPECT_EQ(ammo->bulletType, BulletType::Bullet762);
    EXPECT_EQ(ammo->curNum, 30);
    EXPECT_EQ(ammo->maxNum, 60);
}

TEST(ItemRecords, a_record_keeps_no_link_to_its_row)
{
    // A module's data is a new object per record: fitting, moving or changing one module touches no other one.
    auto row = MakeRow<ExcelModuleData>("Magazine30", 1, 2, 600);
    row.moduleType = 1;
    row.value = 30;
    std::shared_ptr<ModuleItem> first = ItemRecords::FromRow(row);
    std::shared_ptr<ModuleItem> second = ItemRecords::FromRow(row);
    ASSERT_TRUE(first->moduleData && second->moduleData);
    // Compares the pointers, not the contents: two records with equal values in one shared object
    // would fail.
    EXPECT_NE(first->moduleData, second->moduleData);
    first->moduleData->value = 40;
    first->moduleData->moduleType = ModuleType::Sight;
    EXPECT_EQ(second->moduleData->value, 30.0f);
    EXPECT_EQ(second->moduleData->moduleType, ModuleType::Magazine);
    // A third record, made after the first was changed, shows that the row still holds 30 and was
    // not written through.
    EXPECT_EQ(ItemRecords::FromRow(row)->moduleData->value, 30.0f);
}

namespace
{
// Turns "this call compiles" into a value. An overload that does not accept the types makes it
// false instead of stopping the build, which holds as long as FromRow refuses them in its
// signature and not inside its body.
template <class T, class Row>
concept MadeFromPlainRow = requires(const Row& row)
{
    ItemRecords::FromRow<T>(row);
};
} // namespace

// A plain row carries only the common members: the kinds that need more cannot be made from it.
static_assert(MadeFromPlainRow<GunItem, ExcelData>);
static_assert(MadeFromPlainRow<BackpackItem, ExcelData>);
// The row type has the module members, yet the form that names the record type is still refused;
// such a record comes from FromRow(row), as in the tests above.
static_assert(!MadeFromPlainRow<ModuleItem, ExcelModuleData>);
// A row of another kind is refused too, so module members cannot end up in an ammunition record.
static_assert(!MadeFromPlainRow<BulletItem, ExcelModuleData>);
static_assert(!MadeFromPlainRow<BulletItem, ExcelBulletData>);
static_assert(!MadeFromPlainRow<ConsumablesItem, ExcelData>);
static_assert(!MadeFromPlainRow<DefenesItem, ExcelDefenesData>);
static_assert(!MadeFromPlainRow<ThrowItem, ExcelData>);
