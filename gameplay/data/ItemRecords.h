#pragma once

// The conversions of item-table rows into item records. Every conversion copies `key`, `itemType`, `itemName`
// (the row's `name`), `iconPath` and `price`; the record keeps no link to its row.

#include "gameplay/data/BackpackItem.h"
#include "gameplay/data/ExcelData.h"

#include <concepts>
#include <memory>

namespace ItemRecords
{
void SetCommon(BackpackItem& item, const ExcelData& row);

/// A new record of kind T with the common members only: GunItem for gun rows (four empty module slots, no
/// rounds), BackpackItem for sell rows. The other kinds need members a plain row does not have, so they do not
/// compile.
template <class T>
requires std::same_as<T, GunItem> || std::same_as<T, BackpackItem> std::shared_ptr<T> FromRow(const ExcelData& row)
{
    auto item = std::make_shared<T>();
    SetCommon(*item, row);
    return item;
}
/// A ModuleItem holding a new ModuleData with the row's `moduleType`, `index` and `value`.
std::shared_ptr<ModuleItem> FromRow(const ExcelModuleData& row);
/// A BulletItem with the row's `bulletType`, `curNum` and `maxNum`.
std::shared_ptr<BulletItem> FromRow(const ExcelBulletData& row);
/// A ConsumablesItem with the row's `consumablesType`, `curNum`, `maxNum` and `value`.
std::shared_ptr<ConsumablesItem> FromRow(const ExcelConsumablesData& row);
/// A DefenesItem with the row's `index` and `value`.
std::shared_ptr<DefenesItem> FromRow(const ExcelDefenesData& row);
} // namespace ItemRecords
