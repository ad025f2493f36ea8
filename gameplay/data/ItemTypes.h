#pragma once

#include "engine/core/TypeRegistry.h"

#include <cstdint>

/// The kind of an item record; also the `itemType` cell of the item tables. Saved as its integer value.
enum class ItemType : std::int32_t
{
    Gun = 0,
    Module = 1,
    Head = 2,
    Body = 3,
    Throw = 4,
    Consumables = 5,
    Bullet = 6,
    Sell = 7,
};

/// The slot of a gun that a module fits: entry i of `GunItem::moduleItems` holds the module of type i.
enum class ModuleType : std::int32_t
{
    Muzzle = 0,
    Magazine = 1,
    Sight = 2,
    Light = 3,
};

/// What a consumable restores.
enum class ConsumablesType : std::int32_t
{
    HP = 0,
    Food = 1,
    Water = 2,
};

/// The ammunition kind of a gun and of an ammunition stack.
enum class BulletType : std::int32_t
{
    Bullet9 = 0,
    Bullet556 = 1,
    Bullet762 = 2,
};

// Names for scene files (fields of these types accept the name or the number).
const engine::EnumInfo& DescribeEnum(ItemType);
const engine::EnumInfo& DescribeEnum(ModuleType);
const engine::EnumInfo& DescribeEnum(ConsumablesType);
const engine::EnumInfo& DescribeEnum(BulletType);
