/*
 * Fills the store's grid from the data tables and hands a clicked good to the backpack screen.
 * InitItems keeps entry number and box position equal, and OnPointerClick relies on that to get
 * from a clicked image back to its entry.
 */
#include "ui/inventory/UIStore.h"

#include "engine/ui/UIRect.h"
#include "gameplay/data/ResourceData.h"
#include "ui/inventory/UIBackpack.h"

void UIStore::DeclareFields(engine::FieldList<UIStore>& f)
{
    f.Add<&UIStore::itemObj>("itemObj");
    f.Add<&UIStore::itemContent>("itemContent");
}

void UIStore::InitItems()
{
    // A second pass would add another set of boxes and break the match between box position and
    // entry.
    if (_items)
        return;
    const ResourceData& tables = *ResourceData::Instance();
    const std::size_t consumables = tables.consumablesDataDic ? tables.consumablesDataDic->Count() : 0;
    // A missing table counts as 0 rows, so its loop below never touches the null pointer.
    const std::size_t bullets = tables.bulletDataDic ? tables.bulletDataDic->Count() : 0;
    _items = MakeBackpackItems(consumables + bullets);
    UIBackpack* backpack = UIBackpack::Instance();
    int i = 0;
    auto place = [&](std::shared_ptr<BackpackItem> item)
    {
        // The box is made first, so that it is in the grid when SetItem is handed the grid and
        // index i.
        if (itemObj)
            UIBackpack::CreateItemBox("StoreItem", itemObj.Get(), itemContent.Get());
        if (backpack)
            backpack->SetItem(i, i, itemContent.Get(), _items, std::move(item));
        else
            (*_items)[static_cast<std::size_t>(i)] = std::move(item);
        ++i;
    };
    for (std::size_t r = 0; r < consumables; ++r)
    {
        auto item = UIBackpack::ExcelToItem(tables.consumablesDataDic->ElementAt(r).second);
        item->curNum = item->maxNum;
        place(item);
    }
    for (std::size_t r = 0; r < bullets; ++r)
    {
        auto item = UIBackpack::ExcelToItem(tables.bulletDataDic->ElementAt(r).second);
        item->curNum = item->maxNum;
        place(item);
    }
}

void UIStore::OnPointerClick(const engine::PointerEvent& event)
{
    engine::SceneObject* hit = event.currentHit.Object();
    if (!hit || hit->Name() != "StoreItem" || !hit->Parent() || !_items)
        return;
    // With 3 consumables and 2 bullet rows, a hit in the fourth box gives index 3, the first
    // bullet row.
    const std::size_t index = hit->Parent()->IndexInParent();
    UIBackpack* backpack = UIBackpack::Instance();
    if (!backpack || index >= _items->size())
        return;
    backpack->ShowInfo((*_items)[index], hit->Parent()->GetComponent<engine::UIRect>());
}
