/*
 * Turns rows of the item tables into the item records a player owns. Each FromRow makes a new
 * record, lets SetCommon copy the fields that all items share, then copies those of its own kind,
 * so changing an item leaves its row untouched.
 */
#include "gameplay/data/ItemRecords.h"

#include <utility>

void ItemRecords::SetCommon(BackpackItem& item, const ExcelData& row)
{
    item.key = row.key;
    // The number is cast without a range check, so the table's values have to match the
    // enumerators.
    item.itemType = static_cast<ItemType>(row.itemType);
    item.itemName = row.name;
    item.iconPath = row.iconPath;
    item.price = row.price;
}

std::shared_ptr<ModuleItem> ItemRecords::FromRow(const ExcelModuleData& row)
{
    auto data = std::make_shared<ModuleData>();
    data->moduleType = static_cast<ModuleType>(row.moduleType);
    data->index = row.index;
    data->value = row.value;
    // `data` is empty after this move, so its fields are filled beforehand.
    auto item = std::make_shared<ModuleItem>(std::move(data));
    SetCommon(*item, row);
    return item;
}

std::shared_ptr<BulletItem> ItemRecords::FromRow(const ExcelBulletData& row)
{
    auto item = std::make_shared<BulletItem>();
    SetCommon(*item, row);
    item->bulletType = static_cast<BulletType>(row.bulletType);
    // The new stack starts with the count given in the row, which need not be a full stack.
    item->curNum = row.curNum;
    item->maxNum = row.maxNum;
    return item;
}

std::shared_ptr<ConsumablesItem> ItemRecords::FromRow(const ExcelConsumablesData& row)
{
    auto item = std::make_shared<ConsumablesItem>();
    SetCommon(*item, row);
    item->consumablesType = static_cast<ConsumablesType>(row.consumablesType);
    item->curNum = row.curNum;
    item->maxNum = row.maxNum;
    item->value = row.value;
    return item;
}

std::shared_ptr<DefenesItem> ItemRecords::FromRow(const ExcelDefenesData& row)
{
    auto item = std::make_shared<DefenesItem>();
    SetCommon(*item, row);
    item->index = row.index;
    item->value = row.value;
    return item;
}
