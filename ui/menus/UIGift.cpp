#include "ui/menus/UIGift.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "framework/managers/LanguageManager.h"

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
    if (engine::Button* b = quit.Get())
        b->onClick.Add([this] { EntityDisable(); });
}

void UIGift::EntityOnEnable()
{
    UIBase::EntityOnEnable();
    engine::Tweens::Resize(GetTransform(), {1, 1, 1}, OpenTime);
}
