/*
 * Pairs the names of the item enums with their integer values, one DescribeEnum overload per enum,
 * chosen by the argument's type while its value is ignored. The numbers repeat those of the enum
 * declarations, so both places must change together.
 */
#include "gameplay/data/ItemTypes.h"

const engine::EnumInfo& DescribeEnum(ItemType)
{
    // Built on the first call and kept until the process ends, so the returned reference stays
    // valid.
    static const engine::EnumInfo info{{{"Gun", 0},
                                        {"Module", 1},
                                        {"Head", 2},
                                        {"Body", 3},
                                        {"Throw", 4},
                                        {"Consumables", 5},
                                        {"Bullet", 6},
                                        {"Sell", 7}}};
    return info;
}

const engine::EnumInfo& DescribeEnum(ModuleType)
{
    static const engine::EnumInfo info{{{"Muzzle", 0}, {"Magazine", 1}, {"Sight", 2}, {"Light", 3}}};
    return info;
}

const engine::EnumInfo& DescribeEnum(ConsumablesType)
{
    static const engine::EnumInfo info{{{"HP", 0}, {"Food", 1}, {"Water", 2}}};
    return info;
}

const engine::EnumInfo& DescribeEnum(BulletType)
{
    static const engine::EnumInfo info{{{"Bullet9", 0}, {"Bullet556", 1}, {"Bullet762", 2}}};
    return info;
}
