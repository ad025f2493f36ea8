#include "ui/inventory/UIBackpack.h"

#include "engine/ui/Sprite.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/managers/LanguageManager.h"
#include "gameplay/actors/Player.h"
#include "gameplay/combat/Gun.h"
#include "gameplay/data/Amounts.h"
#include "gameplay/data/GameData.h"
#include "gameplay/data/ResourceData.h"
#include "services/ads/AdsManager.h"
#include "ui/hud/UIReticle.h"
#include "ui/hud/UIWeapon.h"
#include "ui/inventory/ItemStacks.h"
#include "ui/inventory/UIStore.h"
#include "ui/popups/UIHint.h"

#include <algorithm>
#include <charconv>

void UIBackpack::DeclareFields(engine::FieldList<UIBackpack>& f)
{
    f.Add<&UIBackpack::player>("player");
    f.Add<&UIBackpack::itemObj>("itemObj");
    f.Add<&UIBackpack::notItemIcon>("notItemIcon");
    f.Add<&UIBackpack::clickClip>("clickClip");
    f.Add<&UIBackpack::backpackParent>("backpackParent");
    f.Add<&UIBackpack::equipmentParent>("equipmentParent");
    f.Add<&UIBackpack::stachParent>("stachParent");
    f.Add<&UIBackpack::captureParent>("captureParent");
    f.Add<&UIBackpack::captureContent>("captureContent");
    f.Add<&UIBackpack::discardIContent>("discardIContent");
    f.Add<&UIBackpack::backpackCoinText>("backpackCoinText");
    f.Add<&UIBackpack::stashCoinText>("stashCoinText");
    f.Add<&UIBackpack::coinInputField>("coinInputField");
    f.Add<&UIBackpack::backpackArrange>("backpackArrange");
    f.Add<&UIBackpack::stashArrange>("stashArrange");
    f.Add<&UIBackpack::savaCoin>("savaCoin");
    f.Add<&UIBackpack::drawCoin>("drawCoin");
    f.Add<&UIBackpack::captureAll>("captureAll");
    f.Add<&UIBackpack::addSizeBtns>("addSizeBtns");
    f.Add<&UIBackpack::closeBtns>("closeBtns");
    f.Add<&UIBackpack::closeContents>("closeContents");
    f.Add<&UIBackpack::backpackNameText>("backpackNameText");
    f.Add<&UIBackpack::infoBtnNameText>("infoBtnNameText");
    f.Add<&UIBackpack::addSizeText>("addSizeText");
    f.Add<&UIBackpack::coinNameText>("coinNameText");
    f.Add<&UIBackpack::dragImg>("dragImg");
    f.Add<&UIBackpack::dragRect>("dragRect");
    f.Add<&UIBackpack::infoTxt>("infoTxt");
    f.Add<&UIBackpack::infoRect>("infoRect");
    f.Add<&UIBackpack::infoUse>("infoUse");
    f.Add<&UIBackpack::infoBuy>("infoBuy");
    f.Add<&UIBackpack::infoSell>("infoSell");
}

namespace
{
engine::Transform* ChildOf(engine::Transform* parent, int index)
{
    if (!parent || index < 0 || static_cast<std::size_t>(index) >= parent->ChildCount())
        return nullptr;
    return parent->Child(static_cast<std::size_t>(index));
}

int Count(const BackpackItems& items)
{
    return items ? static_cast<int>(items->size()) : 0;
}
} // namespace

void UIBackpack::SetBackpackSize()
{
    const std::shared_ptr<SavaData>& sava = GameData::savaData;
    if (!sava)
        return;
    _items = {sava->backpackItems, sava->gunItems,   sava->gunItems, sava->defenseItems,
              sava->throwItems,    sava->stachItems, nullptr};
    if (!itemObj)
        return;
    for (int i = 0; i < sava->backpackCount; ++i)
        CreateItemBox("BackpackItem", itemObj.Get(), backpackParent.Get());
    for (int i = 0; i < sava->stachCount; ++i)
        CreateItemBox("StashItem", itemObj.Get(), stachParent.Get());
    auto bindSize = [this](std::size_t button, int count, int type)
    {
        engine::Button* b = button < addSizeBtns.size() ? addSizeBtns[button].Get() : nullptr;
        if (!b)
            return;
        b->GetSceneObject()->SetActive(count < FullSize);
        if (count < FullSize)
            b->onClick = GetBtnEvent({[this, type] { AddSize(type); }});
    };
    bindSize(0, sava->backpackCount, 0);
    bindSize(1, sava->stachCount, 1);
}

void UIBackpack::InitItems()
{
    for (int i = 0; i < Count(_items[0]); ++i)
        SetItem(i, i, backpackParent.Get(), _items[0], (*_items[0])[static_cast<std::size_t>(i)]);
    for (int i = 0; i < Count(_items[5]); ++i)
        SetItem(i, i, stachParent.Get(), _items[5], (*_items[5])[static_cast<std::size_t>(i)]);
    for (int i = 0; i < Count(_items[1]); ++i)
        SetItem(i, 0, EquipmentBox(i), _items[1], (*_items[1])[static_cast<std::size_t>(i)]);
    engine::Transform* armour = ChildOf(equipmentParent.Get(), 2);
    for (int i = 0; i < Count(_items[3]); ++i)
        SetItem(i, i, armour, _items[3], (*_items[3])[static_cast<std::size_t>(i)]);
}

BackpackItems UIBackpack::GetItems(int index) const
{
    return index >= 0 && index < static_cast<int>(_items.size()) ? _items[static_cast<std::size_t>(index)] : nullptr;
}

void UIBackpack::SetItem(int itemIndex, int contentIndex, engine::Transform* content, BackpackItems& items,
                         std::shared_ptr<BackpackItem> item)
{
    if (items && itemIndex >= 0 && itemIndex < Count(items))
        (*items)[static_cast<std::size_t>(itemIndex)] = item;
    engine::Transform* box = ChildOf(content, contentIndex);
    if (!box)
        return;
    if (engine::Transform* iconBox = ChildOf(box, 0))
        if (auto* icon = iconBox->GetSceneObject()->GetComponent<engine::Image>())
            icon->SetSprite(item ? ResourceData::Instance()->LoadIcon(item->iconPath) : notItemIcon);
    engine::Transform* countBox = ChildOf(box, 1);
    if (!countBox)
        return;
    int count = -1;
    if (const auto* bullets = dynamic_cast<const BulletItem*>(item.get()))
        count = bullets->curNum;
    else if (const auto* consumables = dynamic_cast<const ConsumablesItem*>(item.get()))
        count = consumables->curNum;
    countBox->GetSceneObject()->SetActive(count >= 0);
    if (count >= 0)
        if (auto* text = countBox->GetSceneObject()->GetComponent<engine::Text>())
            text->SetText(std::to_string(count));
}

void UIBackpack::RemoveItem(int index, engine::Transform* content, BackpackItems& items)
{
    SetItem(index, index, content, items, nullptr);
}

engine::SceneObject* UIBackpack::CreateItemBox(const std::string& name, const engine::SceneObject* original,
                                               engine::Transform* content)
{
    engine::SceneObject* box = engine::Instantiate(original, content ? content->GetSceneObject() : nullptr);
    box->SetActive(true);
    box->GetTransform()->SetLocalPosition(engine::Vector3::Zero());
    if (box->ChildCount() > 0)
        box->Child(0)->SetName(name);
    return box;
}

engine::Transform* UIBackpack::EquipmentBox(int index) const
{
    return ChildOf(equipmentParent.Get(), index);
}

void UIBackpack::SetGun(const Gun* gun, int index, std::shared_ptr<GunItem> gunItem, engine::Ref<Gun>& targetGun,
                        engine::Transform* parent)
{
    Player* owner = player ? player.Get() : Player::instance.Get();
    if (!owner || !owner->active)
        return;
    if (Gun* held = owner->curWeapon.Get())
    {
        held->StopAllRoutines();
        if (owner->animator)
            owner->animator->SetBool("Gun", false);
        owner->_weaponIndex = 0;
        owner->curWeapon = nullptr;
        owner->curGunItem = nullptr;
        if (UIReticle* reticle = UIReticle::Instance())
            reticle->SetSize(0);
        if (UIWeapon* bar = UIWeapon::Instance())
            bar->SetWeaponState(0);
    }
    if (gun)
    {
        owner->CreateWeapon(gun->GetSceneObject(), parent, index, gunItem, targetGun);
        if (owner->humanData->gunItems && index >= 0 && index < Count(owner->humanData->gunItems))
            (*owner->humanData->gunItems)[static_cast<std::size_t>(index)] = gunItem;
        if (Gun* made = targetGun.Get())
        {
            made->Init();
            made->SetPlayer(true);
            made->GetTransform()->SetLocalPosition(engine::Vector3::Zero());
            made->GetTransform()->SetLocalRotation(engine::Quaternion::Identity());
        }
        if (UIWeapon* bar = UIWeapon::Instance())
        {
            bar->SetMainWeaponBullet(0, "?");
            bar->SetMainWeaponBullet(1, "?");
        }
    }
    else
    {
        if (Gun* old = targetGun.Get())
            WorldEntity::EntityDestroy(old, true);
        targetGun = nullptr;
    }
    owner->SetAimIK(nullptr);
    owner->SetLeftHandIK(nullptr);
}

void UIBackpack::SetModuleState(engine::Transform* content, Gun* gun, const std::shared_ptr<GunItem>& gunItem)
{
    for (int k = 0; k < 4; ++k)
    {
        engine::Transform* slot = ChildOf(content, k + 1);
        if (!gunItem)
        {
            if (slot)
                slot->GetSceneObject()->SetActive(false);
            continue;
        }
        const bool fitted = gun && static_cast<std::size_t>(k) < gun->gunModuleState.size() &&
                            gun->gunModuleState[static_cast<std::size_t>(k)] != 0;
        if (slot)
            slot->GetSceneObject()->SetActive(fitted);
        SetModule(k, content, gun, gunItem, gunItem->moduleItems[static_cast<std::size_t>(k)]);
    }
}

void UIBackpack::SetModule(int index, engine::Transform* content, Gun* gun, const std::shared_ptr<GunItem>& gunItem,
                           std::shared_ptr<ModuleItem> module)
{
    if (!gunItem || index < 0 || index >= static_cast<int>(gunItem->moduleItems.size()))
        return;
    gunItem->moduleItems[static_cast<std::size_t>(index)] = module;
    if (engine::Transform* slot = ChildOf(ChildOf(content, index + 1), 0))
        if (auto* icon = slot->GetSceneObject()->GetComponent<engine::Image>())
            icon->SetSprite(module ? ResourceData::Instance()->LoadIcon(module->iconPath) : notItemIcon);
    if (!gun)
        return;
    gun->SetModule(index, module && module->moduleData ? module->moduleData->index : -1);
    if (index == 0)
        gun->SetNoise(module.get());
}

namespace
{
/// The number of slots AddItem walks: the boxes under `content`, within the array.
int WalkCount(engine::Transform* content, const BackpackItems& items)
{
    const int slots = Count(items);
    return content ? std::min(slots, static_cast<int>(content->ChildCount())) : slots;
}

void Show(engine::SceneObject* object, bool shown)
{
    if (object)
        object->SetActive(shown);
}

template <class T>
void Bind(const engine::Ref<engine::Button>& button, T action)
{
    if (engine::Button* b = button.Get())
        b->onClick = UIBase::GetBtnEvent({OnVoid<>(std::move(action))});
}
} // namespace

void UIBackpack::EntityOnAwake()
{
    _baseRect = GetSceneObject()->GetComponent<engine::UIRect>();
    engine::AudioSource* source = GetSceneObject()->GetComponent<engine::AudioSource>();
    _audioSource = source ? source : GetSceneObject()->AddComponent<engine::AudioSource>();
    _wearDefense = {ItemType::Head, ItemType::Body};
    _dragItemNames = {"BackpackItem", "EquipmentItem", "ModuleItem", "DefenseItem",
                      "ThrowItem",    "StashItem",     "CaptureItem"};
}

void UIBackpack::EntityOnStart()
{
    ClickActions();
    RefreshCoins();
    BindButtons();
    LanguageManager* language = LanguageManager::Instance();
    auto texts = [](const std::vector<engine::Ref<engine::Text>>& refs)
    {
        std::vector<engine::Text*> out;
        for (const auto& r : refs)
            out.push_back(r.Get());
        return out;
    };
    language->SetTexts("backpackNames", texts(backpackNameText));
    language->SetTexts("infoBtnNames", texts(infoBtnNameText));
    for (const auto& text : addSizeText)
        if (text)
            language->SetText("addSize", {text.Get()});
    language->SetTexts("coinNames", texts(coinNameText));
}

void UIBackpack::BindButtons()
{
    Bind(backpackArrange, [this] { ArrangeItem(backpackParent.Get(), _items[0]); });
    Bind(stashArrange, [this] { ArrangeItem(stachParent.Get(), _items[5]); });
    for (std::size_t i = 0; i < closeBtns.size() && i < closeContents.size(); ++i)
        Bind(closeBtns[i], [this, i] { CloseContent(closeContents[i].Get()); });
    Bind(savaCoin, [this] { SavaCoin(); });
    Bind(drawCoin, [this] { DrawCoin(); });
    Bind(captureAll, [this] { CaptureAll(); });
}

void UIBackpack::EntityOnDisable()
{
    HideInfo();
}

void UIBackpack::HideInfo()
{
    if (infoRect)
        infoRect->GetSceneObject()->SetActive(false);
}

void UIBackpack::PlaySound()
{
    if (_audioSource && clickClip)
        _audioSource->PlayOverlay(clickClip, 1);
}

Player* UIBackpack::Owner() const
{
    return player ? player.Get() : Player::instance.Get();
}

bool UIBackpack::AddItem(engine::Transform* content, BackpackItems& items, std::shared_ptr<BackpackItem> item)
{
    if (!item)
        return false;
    const int slots = WalkCount(content, items);
    for (int i = 0; i < slots; ++i)
    {
        std::shared_ptr<BackpackItem>& slot = (*items)[static_cast<std::size_t>(i)];
        if (!slot)
        {
            SetItem(i, i, content, items, item);
            return true;
        }
        if (!ItemStacks::Like(*slot, *item))
            continue;
        ItemStacks::Counts target = ItemStacks::Of(*slot);
        ItemStacks::Counts added = ItemStacks::Of(*item);
        const int room = std::max(0, *target.max - *target.cur);
        if (*added.cur > room)
        {
            *target.cur += room;
            *added.cur -= room;
            SetItem(i, i, content, items, slot);
            continue;
        }
        *target.cur += *added.cur;
        SetItem(i, i, content, items, slot);
        return true;
    }
    return false;
}

bool UIBackpack::CanAddItem(engine::Transform* content, const BackpackItems& items, const BackpackItem& item) const
{
    const bool stacks = ItemStacks::Stacks(item);
    int left = stacks ? *ItemStacks::Of(const_cast<BackpackItem&>(item)).cur : 1;
    const int slots = WalkCount(content, items);
    for (int i = 0; i < slots; ++i)
    {
        const std::shared_ptr<BackpackItem>& slot = (*items)[static_cast<std::size_t>(i)];
        if (!slot)
            return true;
        if (!stacks || !ItemStacks::Like(*slot, item))
            continue;
        ItemStacks::Counts target = ItemStacks::Of(*slot);
        left -= std::max(0, *target.max - *target.cur);
        if (left <= 0)
            return true;
    }
    return false;
}

void UIBackpack::ArrangeItem(engine::Transform* content, BackpackItems& items)
{
    if (!items)
        return;
    std::vector<std::shared_ptr<BackpackItem>> taken;
    for (const auto& entry : *items)
        if (entry)
            taken.push_back(entry);
    std::stable_sort(taken.begin(), taken.end(),
                     [](const auto& a, const auto& b) { return a->itemType < b->itemType; });
    for (int i = 0; i < Count(items); ++i)
        SetItem(i, i, content, items,
                static_cast<std::size_t>(i) < taken.size() ? taken[static_cast<std::size_t>(i)] : nullptr);
}

void UIBackpack::SetCapture(BackpackItems items)
{
    _items[6] = std::move(items);
    engine::Transform* content = captureContent.Get();
    if (!content)
        return;
    for (int i = 0; i < static_cast<int>(content->ChildCount()); ++i)
    {
        const bool shown = i < Count(_items[6]);
        Show(ChildOf(content, i)->GetSceneObject(), shown);
        if (shown)
            SetItem(i, i, content, _items[6], (*_items[6])[static_cast<std::size_t>(i)]);
    }
}

void UIBackpack::CaptureAll()
{
    for (int i = 0; i < Count(_items[6]); ++i)
    {
        std::shared_ptr<BackpackItem> entry = (*_items[6])[static_cast<std::size_t>(i)];
        if (!entry)
            continue;
        if (AddItem(backpackParent.Get(), _items[0], entry))
            RemoveItem(i, captureContent.Get(), _items[6]);
        else
            SetItem(i, i, captureContent.Get(), _items[6], entry);
    }
}

void UIBackpack::SetBackpackCoin(int coin)
{
    if (backpackCoinText)
        backpackCoinText->SetText(std::to_string(coin));
}

void UIBackpack::SetStachCoin(int coin)
{
    if (stashCoinText)
        stashCoinText->SetText(std::to_string(coin));
}

void UIBackpack::RefreshCoins()
{
    if (const std::shared_ptr<SavaData>& sava = GameData::savaData)
    {
        SetBackpackCoin(sava->backpackCoin);
        SetStachCoin(sava->stachCoin);
    }
}

std::optional<int> UIBackpack::CoinAmount() const
{
    std::string text = coinInputField ? coinInputField->GetText() : std::string();
    const auto first = text.find_first_not_of(" \t");
    const auto last = text.find_last_not_of(" \t");
    text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
    int amount = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), amount);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || amount < 0)
    {
        if (UIHint* hint = UIHint::Instance())
            hint->Show2(LanguageManager::Instance()->GetSingleton("coinAmountError"));
        return std::nullopt;
    }
    return amount;
}

namespace
{
/// Moves `amount` from `from` to `to` when `from` holds it and `to` can take it without passing the bound.
bool MoveCoins(std::int32_t& from, std::int32_t& to, int amount)
{
    if (from < amount || to > Amounts::MaxCoins - amount)
        return false;
    from -= amount;
    to += amount;
    return true;
}
} // namespace

void UIBackpack::SavaCoin()
{
    const std::shared_ptr<SavaData>& sava = GameData::savaData;
    std::optional<int> amount = CoinAmount();
    if (sava && amount)
        MoveCoins(sava->backpackCoin, sava->stachCoin, *amount);
    RefreshCoins();
}

void UIBackpack::DrawCoin()
{
    const std::shared_ptr<SavaData>& sava = GameData::savaData;
    std::optional<int> amount = CoinAmount();
    if (sava && amount)
        MoveCoins(sava->stachCoin, sava->backpackCoin, *amount);
    RefreshCoins();
}

void UIBackpack::CloseContent(engine::SceneObject* panel)
{
    if (!panel)
        return;
    if (panel->Name() != "Backpack")
    {
        panel->SetActive(false);
        return;
    }
    EntityDisable();
    for (std::size_t i = 1; i < closeContents.size(); ++i)
        Show(closeContents[i].Get(), false);
    // The store list is shown only beside the backpack; left open, its goods would open the closed screen's panel.
    if (UIStore* store = UIStore::Instance())
        store->EntityDisable();
}

void UIBackpack::AddSize(int type)
{
    if (type != 0 && type != 1)
        return;
    AdsManager* ads = AdsManager::Instance();
    if (type == 0)
        ads->Play(ads->mainAds, AdsType::Reward, "backpack_dilatation",
                  AdsReward(this, [](UIBackpack& b) { b.AddBackpackSize(); }));
    else
        ads->Play(ads->mainAds, AdsType::Reward, "stash_dilatation",
                  AdsReward(this, [](UIBackpack& b) { b.AddStashSize(); }));
}

void UIBackpack::Grow(BackpackItems& field, int& count, engine::Transform* parent, const char* name, int button,
                      int container)
{
    const int old = Count(field);
    for (int i = count; parent && itemObj && i < FullSize; ++i)
        CreateItemBox(name, itemObj.Get(), parent);
    BackpackItems grown = MakeBackpackItems(FullSize);
    for (int i = 0; i < std::min(old, FullSize); ++i)
        (*grown)[static_cast<std::size_t>(i)] = (*field)[static_cast<std::size_t>(i)];
    field = grown;
    count = FullSize;
    // The screen and the player follow the record before the write, so a failed write leaves them on the array
    // the record holds.
    _items[static_cast<std::size_t>(container)] = grown;
    if (container == 0)
        if (Player* owner = Owner())
            owner->humanData->backpackItems = grown;
    if (static_cast<std::size_t>(button) < addSizeBtns.size() && addSizeBtns[static_cast<std::size_t>(button)])
        addSizeBtns[static_cast<std::size_t>(button)]->GetSceneObject()->SetActive(false);
    GameData::savaData->Sava();
}

void UIBackpack::AddBackpackSize()
{
    if (SavaData* sava = GameData::savaData.get())
        Grow(sava->backpackItems, sava->backpackCount, backpackParent.Get(), "BackpackItem", 0, 0);
}

void UIBackpack::AddStashSize()
{
    if (SavaData* sava = GameData::savaData.get())
        Grow(sava->stachItems, sava->stachCount, stachParent.Get(), "StashItem", 1, 5);
}

void UIBackpack::AddEqui(BackpackItems& items, std::shared_ptr<BackpackItem> item)
{
    auto gunItem = std::dynamic_pointer_cast<GunItem>(item);
    if (!gunItem || !items)
        return;
    for (int i = 0; i < Count(items); ++i)
    {
        if ((*items)[static_cast<std::size_t>(i)])
            continue;
        const int slot = i == 0 ? 0 : 1;
        SetItem(i, 0, EquipmentBox(slot), items, gunItem);
        EquipGun(slot, gunItem);
        return;
    }
}
