#pragma once

// The item records a player owns, kept in the progress record and its save file. Each is made from one row of
// an item table (ItemRecords) and then moved, stacked, used, bought and sold by the inventory screens.
// They are plain data; the save format fixes their class names, members and member order.

#include "gameplay/data/ItemTypes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/// An item: used unchanged for sell goods, base of every other record.
class BackpackItem
{
public:
    virtual ~BackpackItem() = default;

    /// Row key of its table (for a gun also the name of its template in "Gun").
    std::string key;
    ItemType itemType = ItemType::Gun;
    /// Index into the language array of names for `itemType`.
    std::int32_t itemName = 0;
    /// Resource path of the icon sprite.
    std::string iconPath;
    /// Coins; for a stack the price of one unit.
    std::int32_t price = 0;
};

/// A container of item slots (backpack, stash, gun slots, ...): a shared array whose entries are null when empty.
/// The holders of a container share the very array, so a change through one is seen by all.
using BackpackItems = std::shared_ptr<std::vector<std::shared_ptr<BackpackItem>>>;

/// A container of `count` empty slots.
inline BackpackItems MakeBackpackItems(std::size_t count)
{
    return std::make_shared<std::vector<std::shared_ptr<BackpackItem>>>(count);
}

/// What a fitted module does to its gun.
class ModuleData
{
public:
    ModuleType moduleType = ModuleType::Muzzle;
    /// Which attachment model of the gun's slot for `moduleType` is shown.
    std::int32_t index = 0;
    /// Magazine: rounds per magazine (truncated); sight: 1.5 the holographic reticle, else the optical one;
    /// muzzle: the gun's noise factor; light: unused.
    float value = 0;
};

/// A gun module (item type Module).
class ModuleItem : public BackpackItem
{
public:
    ModuleItem() = default;
    explicit ModuleItem(std::shared_ptr<ModuleData> moduleData) : moduleData(std::move(moduleData)) {}

    std::shared_ptr<ModuleData> moduleData;
};

/// A gun (item type Gun) with the modules fitted to it.
class GunItem : public BackpackItem
{
public:
    /// Rounds now in the magazine; kept with the item between runs.
    std::int32_t cartridgeBullet = 0;
    /// Part of the save format; the game neither sets nor reads it.
    std::int32_t gunIndex = 0;
    /// Four slots: entry i holds the fitted module whose `moduleType` is i, null when none.
    std::vector<std::shared_ptr<ModuleItem>> moduleItems = std::vector<std::shared_ptr<ModuleItem>>(4);
};

/// A helmet (item type Head) or a body armour (item type Body).
class DefenesItem : public BackpackItem
{
public:
    /// Which helmet or body model the wearer shows.
    std::int32_t index = 0;
    /// Fraction of incoming damage removed (0..1); a helmet's and a body armour's add up.
    float value = 0;
};

/// A throwable. Part of the save format; no code makes one.
class ThrowItem : public BackpackItem
{
public:
    std::int32_t type = 0;
};

/// A stack of consumables (item type Consumables).
class ConsumablesItem : public BackpackItem
{
public:
    ConsumablesType consumablesType = ConsumablesType::HP;
    /// Units in the stack (1..maxNum).
    std::int32_t curNum = 0;
    /// Units a stack holds.
    std::int32_t maxNum = 0;
    /// Amount restored per use (hit points, food or water).
    std::int32_t value = 0;
};

/// A stack of ammunition (item type Bullet).
class BulletItem : public BackpackItem
{
public:
    BulletType bulletType = BulletType::Bullet9;
    /// Rounds in the stack (0..maxNum).
    std::int32_t curNum = 0;
    /// Rounds a stack holds.
    std::int32_t maxNum = 0;
};
