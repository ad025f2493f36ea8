#pragma once

#include "gameplay/combat/InteractionItem.h"
#include "gameplay/data/BackpackItem.h"
#include "gameplay/data/OrderedDic.h"

#include "engine/core/Random.h"

#include <memory>
#include <optional>
#include <vector>

/// One entry of a crate's weighted table.
struct CapturedInfo
{
    ItemType itemType = ItemType::Gun;
    /// For consumables, the ConsumablesType drawn from; not read for other kinds.
    int childType = 0;
    /// The entry's share of the unit interval.
    float probability = 0;

    static void DeclareFields(engine::FieldList<CapturedInfo>& f);
};

/// A loot crate: its contents are rolled from the weighted table at the first use and shown in the backpack
/// screen's loot container; what the player leaves stays in the crate.
class CapturedItem : public InteractionItem
{
    ENGINE_COMPONENT(CapturedItem, InteractionItem)
public:
    /// The contents have been rolled.
    bool _isOpen = false;
    /// The contents; an empty slot is none.
    BackpackItems _items;
    /// Fewest and most rolls, inclusive.
    int min = 0;
    int max = 0;
    std::vector<CapturedInfo> capturedInfos;

    static void DeclareFields(engine::FieldList<CapturedItem>& f);

    /// Rolls the contents if needed, opens the backpack screen with its loot panel and shows the contents.
    void PlayerUse(Player* player) override;
    /// Closes the screen and keeps the loot container's array as the player left it.
    void PlayerOut(Player* player) override;
    /// Rolls the contents once; each filled slot counts towards the run's captured items.
    void Open();
    /// One roll of the table, walked from its last entry; none when no entry catches it or no row is found.
    std::shared_ptr<BackpackItem> GetCapturedItem() const;

    /// A random row of `table` in enumeration order; none for an empty table.
    template <class T>
    static const T* GetRandomItem(const OrderedDic<T>& table)
    {
        if (table.Empty())
            return nullptr;
        const int n = engine::Random::Between(0, static_cast<int>(table.Count()));
        return &table.ElementAt(static_cast<std::size_t>(n)).second;
    }
};
