#pragma once

#include "gameplay/combat/InteractionItem.h"
#include "gameplay/data/BackpackItem.h"

#include <memory>

/// One item lying on the map; its object name is the row key of its kind's table. Using it puts the item into
/// the backpack and removes the pick-up.
class WorldItem : public InteractionItem
{
    ENGINE_COMPONENT(WorldItem, InteractionItem)
public:
    ItemType itemType = ItemType::Gun;
    ConsumablesType consumablesType = ConsumablesType::HP;

    static void DeclareFields(engine::FieldList<WorldItem>& f);

    /// Counts the pick-up, plays the click, stores the item if the backpack has room, and destroys the pick-up.
    void PlayerUse(Player* player) override;
    /// The item the pick-up stands for; none for another kind or a name that is no key of its table.
    std::shared_ptr<BackpackItem> GetItem() const;
};
