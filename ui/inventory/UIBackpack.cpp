#include "ui/inventory/UIBackpack.h"

#include "engine/ui/Sprite.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/actors/Player.h"
#include "gameplay/combat/Gun.h"
#include "gameplay/data/GameData.h"
#include "gameplay/data/ResourceData.h"
#include "ui/hud/UIReticle.h"
#include "ui/hud/UIWeapon.h"

void UIBackpack::SetCommon(BackpackItem& item, const ExcelData& excelData)
{
    item.key = excelData.key;
    item.itemType = static_cast<ItemType>(excelData.itemType);
    item.itemName = excelData.name;
    item.iconPath = excelData.iconPath;
    item.price = excelData.price;
}

std::shared_ptr<ModuleItem> UIBackpack::ExcelToItem(const ExcelModuleData& excelData)
{
    auto data = std::make_shared<ModuleData>();
    data->moduleType = static_cast<ModuleType>(excelData.moduleType);
    data->index = excelData.index;
    data->value = excelData.value;
    auto item = std::make_shared<ModuleItem>(std::move(data));
    SetCommon(*item, excelData);
    return item;
}

std::shared_ptr<BulletItem> UIBackpack::ExcelToItem(const ExcelBulletData& excelData)
{
    auto item = std::make_shared<BulletItem>();
    SetCommon(*item, excelData);
    item->bulletType = static_cast<BulletType>(excelData.bulletType);
    item->curNum = excelData.curNum;
    item->maxNum = excelData.maxNum;
    return item;
}

std::shared_ptr<ConsumablesItem> UIBackpack::ExcelToItem(const ExcelConsumablesData& excelData)
{
    auto item = std::make_shared<ConsumablesItem>();
    SetCommon(*item, excelData);
    item->consumablesType = static_cast<ConsumablesType>(excelData.consumablesType);
    item->curNum = excelData.curNum;
    item->maxNum = excelData.maxNum;
    item->value = excelData.value;
    return item;
}

std::shared_ptr<DefenesItem> UIBackpack::ExcelToItem(const ExcelDefenesData& excelData)
{
    auto item = std::make_shared<DefenesItem>();
    SetCommon(*item, excelData);
    item->index = excelData.index;
    item->value = excelData.value;
    return item;
}

void UIBackpack::DeclareFields(engine::FieldList<UIBackpack>& f)
{
    f.Add<&UIBackpack::player>("player");
    f.Add<&UIBackpack::itemObj>("itemObj");
    f.Add<&UIBackpack::notItemIcon>("notItemIcon");
    f.Add<&UIBackpack::backpackParent>("backpackParent");
    f.Add<&UIBackpack::equipmentParent>("equipmentParent");
    f.Add<&UIBackpack::stachParent>("stachParent");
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
