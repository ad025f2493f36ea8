// The information panel of the backpack screen: its text, its placement, and use, sale and purchase.

#include "engine/core/Routine.h"
#include "framework/managers/LanguageManager.h"
#include "framework/managers/UIManager.h"
#include "framework/util/ObjExtend.h"
#include "gameplay/combat/Gun.h"
#include "gameplay/data/Amounts.h"
#include "gameplay/data/GameData.h"
#include "gameplay/data/ResourceData.h"
#include "ui/inventory/ItemStacks.h"
#include "ui/inventory/UIBackpack.h"
#include "ui/inventory/UIStore.h"
#include "ui/popups/UIHint.h"

#include "engine/core/FloatText.h"
#include <cmath>

namespace
{
// Turns the float stats of a gun into text; its whole-number stats go through std::to_string
// instead.
std::string Plain(float v)
{
    return engine::FloatText(v);
}

std::string Line(const std::string& name, const std::string& value)
{
    return name + ": " + value;
}

// Maps an item type to the language array that holds its names. A type without a case, such as
// Throw, gives null, which GetItemNameStr turns into an empty name.
const char* NameArray(ItemType type)
{
    switch (type)
    {
    case ItemType::Gun:
        return "gunName";
    case ItemType::Module:
        return "moduleName";
    case ItemType::Head:
        return "headName";
    case ItemType::Body:
        return "bodyName";
    case ItemType::Consumables:
        return "consumablesName";
    case ItemType::Bullet:
        return "bulletName";
    case ItemType::Sell:
        return "sellName";
    default:
        return nullptr;
    }
}

/// The skill factor `level` × `step` + 1, in single precision, computed in that order.
float SkillFactor(int level, float step)
{
    // Level 3 with step 0.2 gives 1.6. Level 0 gives exactly 1, so a skill that was never raised
    // leaves the amount unchanged.
    const float raised = static_cast<float>(level) * step;
    return raised + 1.0f;
}

// Reads one skill level, chosen by the member pointer. The player's own skill record comes before
// the one in GameData; with neither loaded the level is 0, which makes SkillFactor neutral.
int Level(const Player* player, std::int32_t SkillData::*field)
{
    const SkillData* skills = player && player->skillData ? player->skillData.get() : GameData::skillData.get();
    return skills ? skills->*field : 0;
}

/// The base of a sale or a purchase: a stack's unit price times its count, else the price (in 64 bits: it
/// can pass the 32-bit range).
std::int64_t Base(const BackpackItem& item)
{
    // ItemStacks::Of takes a non-const item because Change writes through the count pointers it
    // returns. Here they are just read, so the cast changes nothing in the item.
    ItemStacks::Counts counts = ItemStacks::Of(const_cast<BackpackItem&>(item));
    // The price is widened before the multiplication, so the product itself is formed in 64 bits:
    // 50000 × 60000 stays 3000000000. An item without a count is priced as a single piece.
    return counts.cur ? std::int64_t{item.price} * *counts.cur : item.price;
}
} // namespace

std::string UIBackpack::GetItemNameStr(const BackpackItem& item) const
{
    const char* array = NameArray(item.itemType);
    return array ? LanguageManager::Instance()->GetSingleton(array, item.itemName) : std::string();
}

// The numeric value of the enum is the index into the language array, so reordering the enum would
// attach the wrong texts.
std::string UIBackpack::GetItemTypeStr(ItemType itemType) const
{
    return LanguageManager::Instance()->GetSingleton("itemType", static_cast<int>(itemType));
}

std::string UIBackpack::GetModuleTypeStr(ModuleType moduleType) const
{
    return LanguageManager::Instance()->GetSingleton("moduleType", static_cast<int>(moduleType));
}

int UIBackpack::GetItemPrice(float v) const
{
    // A set _downClickItem means the panel was opened by pressing an inventory slot, so the sale
    // value is shown. Otherwise `v` is shown as a full price.
    if (_downClickItem)
    {
        const float factor = SkillFactor(Level(Owner(), &SkillData::kanJiaGaoShouLv), 0.2f);
        const float quotient = v / 10.0f;
        // With a price of 200 and skill level 2 this is 1.4 × 20 = 28.
        v = factor * quotient;
    }
    return Amounts::Held(double{v}, Amounts::MaxCoins);
}

std::string UIBackpack::GetItemInfo(const BackpackItem& item) const
{
    LanguageManager* language = LanguageManager::Instance();
    const std::string price = language->GetSingleton("price");
    switch (item.itemType)
    {
    case ItemType::Gun:
    {
        // The combat figures are read from the gun's template, found by the item's key; the item
        // record supplies just the key and the price. Without a template the text shrinks to the
        // price line.
        engine::SceneObject* const* original =
            ResourceData::Instance()->gunDic ? ResourceData::Instance()->gunDic->Find(item.key) : nullptr;
        const Gun* gun = original && *original ? (*original)->GetComponent<Gun>() : nullptr;
        if (!gun)
            return Line(price, std::to_string(item.price));
        auto info = [&](int i) { return language->GetSingleton("gunInfo", i); };
        std::string text =
            info(0) + ": " + language->GetSingleton("bulletName", static_cast<int>(gun->bulletType)) + "\n";
        // The order here must match entries 1 to 8 of the "gunInfo" array, since value i is
        // printed beside label i + 1. Entry 0 is the bullet type label used above.
        const std::string values[] = {std::to_string(gun->damage), Plain(gun->fireInterval),
                                      Plain(gun->fillTime),        std::to_string(gun->fillBullet),
                                      Plain(gun->initVel),         Plain(gun->attenuationVel),
                                      Plain(gun->recoil),          Plain(gun->recoilAdjusting)};
        for (int i = 0; i < 8; ++i)
            text += Line(info(i + 1), values[i]) + "\n";
        return text + Line(price, std::to_string(item.price));
    }
    case ItemType::Module:
    {
        const auto* module = dynamic_cast<const ModuleItem*>(&item);
        const std::string type =
            module && module->moduleData ? GetModuleTypeStr(module->moduleData->moduleType) : std::string();
        return type + "\n" + Line(price, std::to_string(GetItemPrice(static_cast<float>(item.price))));
    }
    case ItemType::Head:
    case ItemType::Body:
    {
        const auto* piece = dynamic_cast<const DefenesItem*>(&item);
        // The protection is stored as a fraction and shown as a percentage: 0.25 becomes 25.
        // Rounding keeps a product that lands just below a whole number from losing a point.
        const float value = piece ? piece->value * 100 : 0;
        return Line(language->GetSingleton("defense"), std::to_string(std::lround(value))) + "\n" +
               Line(price, std::to_string(GetItemPrice(static_cast<float>(item.price))));
    }
    case ItemType::Consumables:
    {
        const auto* stack = dynamic_cast<const ConsumablesItem*>(&item);
        std::string text;
        if (stack)
            text = language->GetSingleton("consumablesTypeName", static_cast<int>(stack->consumablesType)) + " + " +
                   std::to_string(stack->value) + "\n";
        // Base covers the whole stack, so the price line changes with the count, while the effect
        // line above is for one piece.
        return text + Line(price, std::to_string(GetItemPrice(static_cast<float>(Base(item)))));
    }
    case ItemType::Bullet:
        return Line(price, std::to_string(GetItemPrice(static_cast<float>(Base(item)))));
    case ItemType::Sell:
        return Line(price, std::to_string(GetItemPrice(static_cast<float>(item.price))));
    default:
        return {};
    }
}

void UIBackpack::ShowInfo(std::shared_ptr<BackpackItem> backpackItem, engine::UIRect* parent)
{
    if (!backpackItem || !infoRect)
        return;
    infoRect->GetSceneObject()->SetActive(true);
    if (infoTxt)
        infoTxt->SetText("<size='40'>" + GetItemNameStr(*backpackItem) + "</size>\n" +
                         GetItemTypeStr(backpackItem->itemType) + "\n" + GetItemInfo(*backpackItem));
    // The buttons depend on _downClickItem as well as on the item, so DownItem sets that field
    // before it calls ShowInfo.
    SetItemInfoBtn(backpackItem);
    // The placement runs as a routine because it uses the panel's size, which it reads at the end
    // of the frame, after the new text has been set. Without a slot box the panel stays where it
    // last stood.
    if (parent)
        StartRoutine(RefreshInfoPos(infoRect, parent));
}

void UIBackpack::SetItemInfoBtn(std::shared_ptr<BackpackItem> backpackItem)
{
    // Hiding the three buttons first means that at most one is visible afterwards, whatever the
    // previous item had shown.
    for (const engine::Ref<engine::Button>* b : {&infoUse, &infoBuy, &infoSell})
        if (*b)
            (*b)->GetSceneObject()->SetActive(false);
    UIStore* store = UIStore::Instance();
    engine::Button* shown = nullptr;
    OnVoid<> action;
    if (store && store->active)
    {
        // While the store is open, an item pressed in the inventory can be sold, and an item shown
        // without such a press can be bought. The lambdas hold the item itself, so the button
        // still acts on the item shown after _downClickItem has changed.
        shown = _downClickItem ? infoSell.Get() : infoBuy.Get();
        if (_downClickItem)
            action = [this, backpackItem] { SellItem(backpackItem); };
        else
            action = [this, backpackItem] { BuyItem(backpackItem); };
    }
    else if (backpackItem->itemType == ItemType::Consumables)
    {
        shown = infoUse.Get();
        action = [this, backpackItem] { UseItem(backpackItem); };
    }
    // Outside the store an item that is not a consumable gets no button.
    if (!shown)
        return;
    shown->GetSceneObject()->SetActive(true);
    shown->onClick = GetBtnEvent({std::move(action)});
}

// The references are taken by value so that the suspended routine owns its copies; ShowInfo has
// long returned when it resumes.
engine::Routine UIBackpack::RefreshInfoPos(engine::Ref<engine::UIRect> self, engine::Ref<engine::UIRect> target)
{
    co_await engine::EndOfFrame();
    // Checked after the wait, because either object may have gone in the meantime.
    if (!self || !target)
        co_return;
    engine::SceneObject* parentObject = self->GetSceneObject()->Parent();
    auto* parent = parentObject ? parentObject->GetComponent<engine::UIRect>() : nullptr;
    if (!parent)
        co_return;
    const engine::Vector2 p = UIManager::Instance()->GetScreenPointToUIPoint(parent, target->ScreenRect().Center());
    // Half the sum of both sizes is the distance between the centres at which the two rectangles
    // touch at a corner.
    const engine::Vector2 w = (self->Size() + target->Size()) * 0.5f;
    // Each axis is shifted toward zero. With the slot at (-300, 120), a 400 × 300 panel and a 100
    // × 100 slot, w is (250, 200) and the panel goes to (-50, -80).
    self->SetAnchorOffset({p.x < 0 ? p.x + w.x : p.x - w.x, p.y < 0 ? p.y + w.y : p.y - w.y});
}

void UIBackpack::UseItem(const std::shared_ptr<BackpackItem>& item)
{
    auto stack = std::dynamic_pointer_cast<ConsumablesItem>(item);
    // The item is looked up again at the click because it may have been moved, sold or used up
    // since the panel opened.
    std::optional<Place> place = FindItem(item.get());
    Player* owner = Owner();
    if (!stack || !place || !owner)
        return;
    const float factor = SkillFactor(Level(owner, &SkillData::kuaiQiangShouLv), 0.05f);
    // The product is cut to a whole number: a value of 25 at level 1 gives 26.25 and so 26.
    const int amount = static_cast<int>(static_cast<float>(stack->value) * factor);
    if (stack->consumablesType == ConsumablesType::HP)
        owner->AddHP(stack->value);
    else if (stack->consumablesType == ConsumablesType::Food)
        owner->SetFood(static_cast<float>(amount));
    else if (stack->consumablesType == ConsumablesType::Water)
        owner->SetWater(static_cast<float>(amount));
    stack->curNum -= 1;
    BackpackItems& items = _items[static_cast<std::size_t>(place->container)];
    engine::Transform* content = ContentOf(*place);
    // One piece is used per click. While pieces remain, SetItem redraws the same slot with the new
    // count; after the last one the slot is emptied and the panel closes, since its item is gone.
    if (stack->curNum >= 1)
        SetItem(place->index, place->index, content, items, stack);
    else
    {
        SetItem(place->index, place->index, content, items, nullptr);
        HideInfo();
    }
}

int UIBackpack::SaleValue(const BackpackItem& item) const
{
    const float factor = SkillFactor(Level(Owner(), &SkillData::kanJiaGaoShouLv), 0.2f);
    // The division by ten is done in whole numbers before the skill factor: a base of 95 at level
    // 1 gives 9 × 1.2 = 10.8, which Amounts::Held then turns into coins.
    return Amounts::Held(double{factor * static_cast<float>(Base(item) / 10)}, Amounts::MaxCoins);
}

void UIBackpack::SellItem(const std::shared_ptr<BackpackItem>& item)
{
    SavaData* sava = GameData::savaData.get();
    // Only an item that still lies in the inventory is paid for, once.
    if (!sava || !item || !FindItem(item.get()))
        return;
    sava->backpackCoin = Amounts::Add(sava->backpackCoin, SaleValue(*item), Amounts::MaxCoins);
    HideInfo();
    SetBackpackCoin(sava->backpackCoin);
    // Removing the item is what makes a second click pay nothing, since FindItem no longer finds
    // it. An equipped item is also taken off the player here.
    DiscardItem(item);
}

// Buys a copy of the item shown: AddItem can change the count of the item it is given, so it gets
// a clone. The coins are taken last, so a refusal for lack of money or room leaves the balance as
// it was.
void UIBackpack::BuyItem(const std::shared_ptr<BackpackItem>& item)
{
    SavaData* sava = GameData::savaData.get();
    if (!sava || !item)
        return;
    const std::int64_t cost = Base(*item);
    HideInfo();
    LanguageManager* language = LanguageManager::Instance();
    UIHint* hint = UIHint::Instance();
    if (sava->backpackCoin < cost)
    {
        if (hint)
            hint->Show2(language->GetSingleton("neetCoin"));
        return;
    }
    // A purchase that does not fit whole is refused before any stack is topped up.
    if (!CanAddItem(backpackParent.Get(), _items[0], *item) ||
        !AddItem(backpackParent.Get(), _items[0], ObjExtend::DeepClone(item)))
    {
        if (hint)
            hint->Show2(language->GetSingleton("backpackFull"));
        return;
    }
    // The check above guarantees that the cost does not exceed the balance, so the difference is
    // not negative and fits 32 bits again.
    sava->backpackCoin = static_cast<std::int32_t>(sava->backpackCoin - cost);
    SetBackpackCoin(sava->backpackCoin);
}
