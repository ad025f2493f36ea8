#pragma once

#include "gameplay/data/BackpackItem.h"

#include <cstdint>

/// The stack questions of the inventory: ammunition and consumables carry a count and a stack size, nothing else
/// stacks.
namespace ItemStacks
{
/// The count and stack size of a stack; both null for an item that does not stack.
struct Counts
{
    std::int32_t* cur = nullptr;
    std::int32_t* max = nullptr;
};

inline Counts Of(BackpackItem& item)
{
    if (auto* bullets = dynamic_cast<BulletItem*>(&item))
        return {&bullets->curNum, &bullets->maxNum};
    if (auto* consumables = dynamic_cast<ConsumablesItem*>(&item))
        return {&consumables->curNum, &consumables->maxNum};
    return {};
}

/// Whether `item` is a stack (its record kind carries counts and its type says so).
inline bool Stacks(const BackpackItem& item)
{
    if (item.itemType == ItemType::Bullet)
        return dynamic_cast<const BulletItem*>(&item) != nullptr;
    if (item.itemType == ItemType::Consumables)
        return dynamic_cast<const ConsumablesItem*>(&item) != nullptr;
    return false;
}

/// Like stacks for adding: the same stacking type and the same name (the sub-type is not compared).
inline bool Like(const BackpackItem& a, const BackpackItem& b)
{
    return Stacks(a) && Stacks(b) && a.itemType == b.itemType && a.itemName == b.itemName;
}

/// Like stacks for a drop: also the same ammunition or consumables kind.
inline bool SameKind(const BackpackItem& a, const BackpackItem& b)
{
    if (!Like(a, b))
        return false;
    if (a.itemType == ItemType::Bullet)
        return static_cast<const BulletItem&>(a).bulletType == static_cast<const BulletItem&>(b).bulletType;
    return static_cast<const ConsumablesItem&>(a).consumablesType ==
           static_cast<const ConsumablesItem&>(b).consumablesType;
}
} // namespace ItemStacks
