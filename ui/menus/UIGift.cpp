/*
 * Offers one rewarded ad and, once its reward arrives, puts a fixed starter kit into the backpack.
 * The ad button leads to Ads, which hands AdsManager a callback bound to this screen; that
 * callback runs Reward, which builds the items from the ResourceData tables, adds them, saves the
 * record and closes the screen. The quit button closes the screen without granting anything.
 */
#include "ui/menus/UIGift.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "framework/managers/LanguageManager.h"
#include "gameplay/data/GameData.h"
#include "gameplay/data/ResourceData.h"
#include "services/ads/AdsManager.h"
#include "ui/inventory/UIBackpack.h"

void UIGift::DeclareFields(engine::FieldList<UIGift>& f)
{
    f.Add<&UIGift::textTitle>("textTitle");
    f.Add<&UIGift::btnAds>("btnAds");
    f.Add<&UIGift::quit>("quit");
}

void UIGift::EntityOnStart()
{
    if (engine::Text* title = textTitle.Get())
        LanguageManager::Instance()->AddText("giftTitle", title);
    if (engine::Button* b = btnAds.Get())
        b->onClick.Add([this] { Ads(); });
    if (engine::Button* b = quit.Get())
        b->onClick.Add([this] { EntityDisable(); });
}

void UIGift::EntityOnEnable()
{
    UIBase::EntityOnEnable();
    engine::Tweens::Resize(GetTransform(), {1, 1, 1}, OpenTime);
}

void UIGift::Ads()
{
    AdsManager* ads = AdsManager::Instance();
    ads->Play(ads->mainAds, AdsType::Reward, "gift", AdsReward(this, [](UIGift& self) { self.Reward(); }));
}

void UIGift::Reward()
{
    const ResourceData& tables = *ResourceData::Instance();
    UIBackpack* backpack = UIBackpack::Instance();
    if (backpack)
    {
        // Fills an item to its maximum count and returns the same pointer, so that it can wrap
        // ExcelToItem in one expression.
        auto full = [](auto item)
        {
            item->curNum = item->maxNum;
            return item;
        };
        auto gun = UIBackpack::ExcelToItem<GunItem>(tables.gunDataDic->At("ak"));
        auto muzzle = UIBackpack::ExcelToItem(tables.moduleDataDic->At("Muzzle17"));
        auto magazine = UIBackpack::ExcelToItem(tables.moduleDataDic->At("Magazine30"));
        auto sight = UIBackpack::ExcelToItem(tables.moduleDataDic->At("RedPoint"));
        auto bullets = full(UIBackpack::ExcelToItem(tables.bulletDataDic->At("Bullet762")));
        auto food = full(UIBackpack::ExcelToItem(tables.consumablesDataDic->At("Food2")));
        auto water = full(UIBackpack::ExcelToItem(tables.consumablesDataDic->At("Water3")));
        engine::Transform* boxes = backpack->backpackParent.Get();
        // A reference, so AddItem works on the screen's own list and not on a copy.
        BackpackItems& items = backpack->_items[0];
        backpack->AddItem(boxes, items, gun);
        backpack->AddItem(boxes, items, muzzle);
        backpack->AddItem(boxes, items, magazine);
        backpack->AddItem(boxes, items, sight);
        backpack->AddItem(boxes, items, bullets);
        // The copy is made after the first stack went in: it holds what that stack kept.
        backpack->AddItem(boxes, items, std::make_shared<BulletItem>(*bullets));
        backpack->AddItem(boxes, items, food);
        backpack->AddItem(boxes, items, water);
    }
    // Stands outside the backpack check: with no backpack screen nothing is granted, but the
    // record is still saved and the offer still closes.
    GameData::savaData->Sava();
    EntityDisable();
}
