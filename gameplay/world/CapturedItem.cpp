/*
 * Rolls a crate's contents from a weighted table and exchanges them with the backpack screen.
 * PlayerUse calls Open, which fills the slots once through GetCapturedItem, and then shows them;
 * PlayerOut takes the array back from the screen. The _isOpen flag keeps later uses from rolling
 * again, so the crate shows what was left in it.
 */
#include "gameplay/world/CapturedItem.h"

#include "engine/audio/AudioSource.h"
#include "gameplay/actors/Player.h"
#include "gameplay/data/GameData.h"
#include "gameplay/data/ItemRecords.h"
#include "gameplay/data/ResourceData.h"
#include "ui/inventory/UIBackpack.h"

void CapturedInfo::DeclareFields(engine::FieldList<CapturedInfo>& f)
{
    f.Add<&CapturedInfo::itemType>("itemType");
    f.Add<&CapturedInfo::childType>("childType");
    f.Add<&CapturedInfo::probability>("probability");
}

void CapturedItem::DeclareFields(engine::FieldList<CapturedItem>& f)
{
    f.Add<&CapturedItem::min>("min");
    f.Add<&CapturedItem::max>("max");
    f.Add<&CapturedItem::capturedInfos>("capturedInfos");
}

void CapturedItem::PlayerUse(Player* player)
{
    // Comes before the screen check, so the contents are rolled even when there is no backpack
    // screen to show them.
    Open();
    UIBackpack* backpack = UIBackpack::Instance();
    if (!backpack)
        return;
    backpack->EntityEnable();
    if (backpack->captureParent)
        backpack->captureParent->SetActive(true);
    backpack->SetCapture(_items);
    if (player && player->audioSource && backpack->clickClip)
        player->audioSource->PlayOverlay(backpack->clickClip);
}

void CapturedItem::PlayerOut(Player*)
{
    UIBackpack* backpack = UIBackpack::Instance();
    if (!backpack)
        return;
    backpack->EntityDisable();
    if (backpack->captureParent)
        backpack->captureParent->SetActive(false);
    // Replaces the crate's array, which the next PlayerUse shows again. Without a screen the early
    // return above leaves the old contents in place.
    _items = backpack->GetItems(6);
}

void CapturedItem::Open()
{
    if (_isOpen)
        return;
    _isOpen = true;
    const Player* player = Player::instance.Get();
    const int level = player && player->skillData ? player->skillData->kuaiQiangShouLv : 0;
    const int bonus = static_cast<int>(0.05f * static_cast<float>(level));
    // The integer upper bound is exclusive, hence max + 1: min 2 and max 4 give 2, 3 or 4. A max
    // below min counts as min, and a negative total becomes 0 before the cast to an unsigned size.
    const int rolls = std::max(0, (max >= min ? engine::Random::Between(min, max + 1) : min) + bonus);
    _items = MakeBackpackItems(static_cast<std::size_t>(rolls));
    for (auto& slot : *_items)
    {
        slot = GetCapturedItem();
        // A roll can come up empty; its slot then stays empty and is not counted.
        if (slot)
            ++GameData::capturedItem;
    }
}

// Adds up the shares from the last entry backwards and takes the first whose running sum reaches
// the roll. With shares 0.2, 0.3 and 0.5 the sums are 0.5, 0.8 and 1.0, so a roll of 0.6 picks the
// middle entry. Shares adding up to less than 1 leave the rest of the interval as a chance of
// nothing.
std::shared_ptr<BackpackItem> CapturedItem::GetCapturedItem() const
{
    const float r = engine::Random::Between(0.0f, 1.0f);
    const ResourceData& tables = *ResourceData::Instance();
    float sum = 0;
    bool handedOn = false;
    for (auto it = capturedInfos.rbegin(); it != capturedInfos.rend(); ++it)
    {
        sum += it->probability;
        // A throwable entry that catches the roll hands it to the next entry, whatever that one's share.
        if (!handedOn && r > sum)
            continue;
        switch (it->itemType)
        {
        case ItemType::Throw:
            handedOn = true;
            // Continues the loop over the entries, not the switch. If no entry is left, the roll
            // gives nothing.
            continue;
        case ItemType::Gun:
            // Once an entry has caught the roll, a missing or empty table ends it with nothing; no
            // other entry is tried.
            if (const ExcelData* row = tables.gunDataDic ? GetRandomItem(*tables.gunDataDic) : nullptr)
                return ItemRecords::FromRow<GunItem>(*row);
            return nullptr;
        case ItemType::Module:
            if (const auto* row = tables.moduleDataDic ? GetRandomItem(*tables.moduleDataDic) : nullptr)
                return ItemRecords::FromRow(*row);
            return nullptr;
        case ItemType::Head:
        case ItemType::Body:
            if (const auto* row = tables.defenesDataDic ? GetRandomItem(*tables.defenesDataDic) : nullptr)
                return ItemRecords::FromRow(*row);
            return nullptr;
        case ItemType::Consumables:
        {
            if (!tables.consumablesDataDic)
                return nullptr;
            // Copies the rows of the wanted type so that each is equally likely. The row picked
            // below points into this local table, so it must be used before the block ends.
            OrderedDic<ExcelConsumablesData> rows;
            for (const auto& [key, row] : *tables.consumablesDataDic)
                if (row.consumablesType == it->childType)
                    rows.Add(key, row);
            const ExcelConsumablesData* row = GetRandomItem(rows);
            if (!row)
                return nullptr;
            auto item = ItemRecords::FromRow(*row);
            // Gives 1 to 4, the upper bound being exclusive.
            item->curNum = engine::Random::Between(1, 5);
            return item;
        }
        case ItemType::Bullet:
        {
            const auto* row = tables.bulletDataDic ? GetRandomItem(*tables.bulletDataDic) : nullptr;
            if (!row)
                return nullptr;
            auto item = ItemRecords::FromRow(*row);
            // A maxNum of 60 gives 10 to 59. The floor of 11 keeps the upper bound above the lower
            // one when maxNum is small.
            item->curNum = engine::Random::Between(10, std::max(11, item->maxNum));
            return item;
        }
        case ItemType::Sell:
            if (const ExcelData* row = tables.sellDataDic ? GetRandomItem(*tables.sellDataDic) : nullptr)
                return ItemRecords::FromRow<BackpackItem>(*row);
            return nullptr;
        }
        // Reached only by an item kind that has no case above.
        return nullptr;
    }
    return nullptr;
}
