/*
 * Turns a pick-up on the map into a backpack record. The kind selects the table and the object's
 * name selects the row; PlayerUse passes the record on to the backpack and then removes the
 * pick-up.
 */
#include "gameplay/world/WorldItem.h"

#include "engine/audio/AudioSource.h"
#include "gameplay/actors/Player.h"
#include "gameplay/data/GameData.h"
#include "gameplay/data/ItemRecords.h"
#include "gameplay/data/ResourceData.h"
#include "ui/inventory/UIBackpack.h"

void WorldItem::DeclareFields(engine::FieldList<WorldItem>& f)
{
    f.Add<&WorldItem::itemType>("itemType");
    f.Add<&WorldItem::consumablesType>("consumablesType");
}

void WorldItem::PlayerUse(Player* player)
{
    // Counted first, so the number rises even when no row matches or there is no backpack.
    ++GameData::capturedItem;
    UIBackpack* backpack = UIBackpack::Instance();
    if (player && player->audioSource && backpack && backpack->clickClip)
        player->audioSource->PlayOverlay(backpack->clickClip);
    if (std::shared_ptr<BackpackItem> item = GetItem(); item && backpack)
        backpack->AddItem(backpack->backpackParent.Get(), backpack->_items[0], item);
    // Reached on every path above, so the pick-up also disappears when nothing was stored.
    EntityDestroy(this, true);
}

std::shared_ptr<BackpackItem> WorldItem::GetItem() const
{
    const ResourceData& tables = *ResourceData::Instance();
    // The name must equal a table key exactly; a null table is treated like a missing row.
    const std::string& key = GetSceneObject()->Name();
    switch (itemType)
    {
    case ItemType::Gun:
        if (const ExcelData* row = tables.gunDataDic ? tables.gunDataDic->Find(key) : nullptr)
            return ItemRecords::FromRow<GunItem>(*row);
        return nullptr;
    case ItemType::Module:
        if (const auto* row = tables.moduleDataDic ? tables.moduleDataDic->Find(key) : nullptr)
            return ItemRecords::FromRow(*row);
        return nullptr;
    case ItemType::Consumables:
    {
        const auto* row = tables.consumablesDataDic ? tables.consumablesDataDic->Find(key) : nullptr;
        if (!row)
            return nullptr;
        auto item = ItemRecords::FromRow(*row);
        // One pick-up is one unit, so the new record starts with a count of 1.
        item->curNum = 1;
        return item;
    }
    case ItemType::Sell:
        if (const ExcelData* row = tables.sellDataDic ? tables.sellDataDic->Find(key) : nullptr)
            return ItemRecords::FromRow<BackpackItem>(*row);
        return nullptr;
    default:
        return nullptr;
    }
}
