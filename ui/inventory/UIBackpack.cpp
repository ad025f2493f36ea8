/*
 * Turns table rows into new inventory records. The overloads share one pattern: make the record,
 * let SetCommon fill the members that all kinds have, then copy those of their own kind. The
 * records are built from the row alone, with no state of the screen involved.
 */
#include "ui/inventory/UIBackpack.h"

void UIBackpack::SetCommon(BackpackItem& item, const ExcelData& excelData)
{
    item.key = excelData.key;
    // The cast maps nothing: the number in the table must be the enumerator's own value, as for
    // the other type casts here.
    item.itemType = static_cast<ItemType>(excelData.itemType);
    item.itemName = excelData.name;
    item.iconPath = excelData.iconPath;
    item.price = excelData.price;
}

std::shared_ptr<ModuleItem> UIBackpack::ExcelToItem(const ExcelModuleData& excelData)
{
    auto data = std::make_shared<ModuleData>();
    data->moduleType = static_cast<ModuleType>(excelData.moduleType);
    data->index = excelData.index;
    data->value = excelData.value;
    // The module's data is filled first because the item takes it in its constructor; `data` is
    // empty after the move.
    auto item = std::make_shared<ModuleItem>(std::move(data));
    SetCommon(*item, excelData);
    return item;
}

std::shared_ptr<BulletItem> UIBackpack::ExcelToItem(const ExcelBulletData& excelData)
{
    auto item = std::make_shared<BulletItem>();
    SetCommon(*item, excelData);
    item->bulletType = static_cast<BulletType>(excelData.bulletType);
    item->curNum = excelData.curNum;
    item->maxNum = excelData.maxNum;
    return item;
}

std::shared_ptr<ConsumablesItem> UIBackpack::ExcelToItem(const ExcelConsumablesData& excelData)
{
    auto item = std::make_shared<ConsumablesItem>();
    SetCommon(*item, excelData);
    item->consumablesType = static_cast<ConsumablesType>(excelData.consumablesType);
    item->curNum = excelData.curNum;
    item->maxNum = excelData.maxNum;
    item->value = excelData.value;
    return item;
}

std::shared_ptr<DefenesItem> UIBackpack::ExcelToItem(const ExcelDefenesData& excelData)
{
    auto item = std::make_shared<DefenesItem>();
    SetCommon(*item, excelData);
    item->index = excelData.index;
    item->value = excelData.value;
    return item;
}
