#pragma once

// The rows of the six item tables (read-only packaged data). Members are the cells converted to their types.

#include <cstdint>
#include <string>

/// A row of the gun table and of the sell table; base of the other rows.
class ExcelData
{
public:
    virtual ~ExcelData() = default;

    /// Row key, unique within its table.
    std::string key;
    /// An ItemType value.
    std::int32_t itemType = 0;
    /// Index into the language array of names for `itemType`.
    std::int32_t name = 0;
    /// Resource path of the icon sprite.
    std::string iconPath;
    /// Coins; for stackable items the price of one unit.
    std::int32_t price = 0;
};

/// A row of the module table.
class ExcelModuleData : public ExcelData
{
public:
    /// A ModuleType value.
    std::int32_t moduleType = 0;
    std::int32_t index = 0;
    float value = 0;
};

/// A row of the armour table (helmets and body armour).
class ExcelDefenesData : public ExcelData
{
public:
    std::int32_t index = 0;
    /// Fraction of damage removed.
    float value = 0;
};

/// A row of the consumables table.
class ExcelConsumablesData : public ExcelData
{
public:
    /// A ConsumablesType value.
    std::int32_t consumablesType = 0;
    std::int32_t curNum = 0;
    std::int32_t maxNum = 0;
    std::int32_t value = 0;
};

/// A row of the ammunition table.
class ExcelBulletData : public ExcelData
{
public:
    /// A BulletType value.
    std::int32_t bulletType = 0;
    std::int32_t curNum = 0;
    std::int32_t maxNum = 0;
};
