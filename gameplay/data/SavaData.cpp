/*
 * Loads, first fills and saves the progress record. Init hands RecordFile::Load two callbacks,
 * FirstRun to build the starter kit and SavaShape::Repair to mend what was read, and takes over
 * the record that comes back. The kit is copied from the tables of ResourceData, so these must be
 * loaded before an Init that may need a first run.
 */
#include "gameplay/data/SavaData.h"

#include "framework/util/ObjExtend.h"
#include "gameplay/data/ItemRecords.h"
#include "gameplay/data/RecordFile.h"
#include "gameplay/data/ResourceData.h"
#include "gameplay/data/SavaShape.h"

namespace
{
constexpr int StarterFood = 5;
constexpr int StarterWater = 5;
constexpr int ExtraAmmunitionStacks = 4;

/// A table of ResourceData, or InvalidOperationError naming it when the tables are not loaded yet.
template <class Dic>
const Dic& Loaded(const std::optional<Dic>& dic, const char* name)
{
    if (!dic)
        throw engine::InvalidOperationError(std::string("the starter kit needs the item tables (") + name +
                                            "), but ResourceData::Init has not loaded them");
    return *dic;
}

/// The row of `key`; KeyNotFoundError naming the table and the key.
template <class Dic>
const auto& Row(const std::optional<Dic>& dic, const char* table, const std::string& key)
{
    const auto* row = Loaded(dic, table).Find(key);
    if (!row)
        throw engine::KeyNotFoundError(std::string("the starter kit's row \"") + key + "\" is missing from the table " +
                                       table);
    return *row;
}
} // namespace

// Load sets the paths, and if needed the first-run contents, in this object but returns a separate
// record. That record replaces this one only after reading, repair and any write back have
// succeeded; a throw leaves the containers made here or by FirstRun.
void SavaData::Init()
{
    // A screen that runs after a failed load finds containers, though empty ones; Sava refuses them.
    if (!backpackItems)
        backpackItems = MakeBackpackItems(static_cast<std::size_t>(backpackCount));
    if (!stachItems)
        stachItems = MakeBackpackItems(static_cast<std::size_t>(stachCount));
    if (!dogAds)
        dogAds = std::make_shared<std::vector<std::int32_t>>(PetTypes, 0);
    // Everything from `agreement` on, the arrays taken over as read; the paths name the current folder.
    *this = RecordFile::Load<SavaData>(
        *this, "savaData.dat", [this] { FirstRun(); }, &SavaShape::Repair);
}

void SavaData::Sava()
{
    RecordFile::Save(*this);
}

void SavaData::AddItem(BackpackItems& items, std::shared_ptr<BackpackItem> item)
{
    if (!items)
        return;
    for (std::shared_ptr<BackpackItem>& slot : *items)
    {
        if (!slot)
        {
            slot = std::move(item);
            return;
        }
    }
}

void SavaData::FirstRun()
{
    backpackItems = MakeBackpackItems(static_cast<std::size_t>(backpackCount));
    stachItems = MakeBackpackItems(static_cast<std::size_t>(stachCount));
    dogAds = std::make_shared<std::vector<std::int32_t>>(PetTypes, 0);

    const ResourceData& tables = *ResourceData::Instance();
    // All rows are looked up before the first AddItem, so a missing row throws while the backpack
    // is still empty. The state is then still Unread, and the next Init starts the first run over.
    std::shared_ptr<GunItem> gun = ItemRecords::FromRow<GunItem>(Row(tables.gunDataDic, "Gun", "ump"));
    std::shared_ptr<ModuleItem> module = ItemRecords::FromRow(Row(tables.moduleDataDic, "Module", "Light"));
    std::shared_ptr<BulletItem> bullet = ItemRecords::FromRow(Row(tables.bulletDataDic, "Bullet", "Bullet9"));
    bullet->curNum = bullet->maxNum;
    std::shared_ptr<ConsumablesItem> food =
        ItemRecords::FromRow(Row(tables.consumablesDataDic, "Consumables", "Food2"));
    food->curNum = StarterFood;
    std::shared_ptr<ConsumablesItem> water =
        ItemRecords::FromRow(Row(tables.consumablesDataDic, "Consumables", "Water3"));
    water->curNum = StarterWater;

    AddItem(backpackItems, gun);
    AddItem(backpackItems, module);
    AddItem(backpackItems, bullet);
    // Each slot needs a record of its own: one pointer in five slots would be one shared stack,
    // and CheckItems would empty the repeats. The kit takes nine slots: gun, module, five stacks,
    // food and water.
    for (int i = 0; i < ExtraAmmunitionStacks; ++i)
        AddItem(backpackItems, ObjExtend::DeepClone<BackpackItem>(bullet, SaveBinding()));
    AddItem(backpackItems, food);
    AddItem(backpackItems, water);
}
