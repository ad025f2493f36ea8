#pragma once

#include "framework/world/SingletonUI.h"
#include "gameplay/data/BackpackItem.h"
#include "gameplay/data/ExcelData.h"

#include <concepts>
#include <memory>

/// The inventory screen and the owner of the inventory rules. This part holds the conversions of table rows into
/// item records; every conversion copies `key`, `itemType`, `itemName` (the row's `name`), `iconPath` and `price`,
/// and the record keeps no link to its row.
class UIBackpack : public SingletonUI<UIBackpack>
{
    ENGINE_COMPONENT(UIBackpack, UIBase)
public:
    /// A new record of kind T with the common members only: GunItem for gun rows (four empty module slots, no
    /// rounds), BackpackItem for sell rows. The other kinds need members a plain row does not have, so they do not
    /// compile.
    template <class T>
    requires std::same_as<T, GunItem> || std::same_as<T, BackpackItem>
    static std::shared_ptr<T> ExcelToItem(const ExcelData& excelData)
    {
        auto item = std::make_shared<T>();
        SetCommon(*item, excelData);
        return item;
    }
    /// A ModuleItem holding a new ModuleData with the row's `moduleType`, `index` and `value`.
    static std::shared_ptr<ModuleItem> ExcelToItem(const ExcelModuleData& excelData);
    /// A BulletItem with the row's `bulletType`, `curNum` and `maxNum`.
    static std::shared_ptr<BulletItem> ExcelToItem(const ExcelBulletData& excelData);
    /// A ConsumablesItem with the row's `consumablesType`, `curNum`, `maxNum` and `value`.
    static std::shared_ptr<ConsumablesItem> ExcelToItem(const ExcelConsumablesData& excelData);
    /// A DefenesItem with the row's `index` and `value`.
    static std::shared_ptr<DefenesItem> ExcelToItem(const ExcelDefenesData& excelData);

private:
    static void SetCommon(BackpackItem& item, const ExcelData& excelData);
};
