#include "ui/menus/UIConfig.h"

#include "framework/managers/LanguageManager.h"
#include "gameplay/actors/Player.h"
#include "ui/inventory/UIBackpack.h"
#include "ui/inventory/UIStore.h"

void UIConfig::DeclareFields(engine::FieldList<UIConfig>& f)
{
    f.Add<&UIConfig::optionBtns>("optionBtns");
    f.Add<&UIConfig::optionTexts>("optionTexts");
    f.Add<&UIConfig::stashObj>("stashObj");
    f.Add<&UIConfig::player>("player");
}

void UIConfig::EntityOnStart()
{
    void (UIConfig::*actions[])() = {&UIConfig::Backpack, &UIConfig::Stash, &UIConfig::Store};
    for (std::size_t i = 0; i < optionBtns.size() && i < 3; ++i)
        if (engine::Button* b = optionBtns[i].Get())
            b->onClick.Add([this, action = actions[i]] { (this->*action)(); });
    std::vector<engine::Text*> labels;
    for (const auto& text : optionTexts)
        labels.push_back(text.Get());
    LanguageManager::Instance()->AddTexts("configNames", labels);
}

void UIConfig::Backpack()
{
    UIBackpack* backpack = UIBackpack::Instance();
    if (!backpack)
        return;
    if (backpack->active)
        backpack->EntityDisable();
    else
        backpack->EntityEnable();
}

void UIConfig::Stash()
{
    if (UIBackpack* backpack = UIBackpack::Instance())
        backpack->EntityEnable();
    if (engine::SceneObject* stash = stashObj.Get())
        stash->SetActive(!stash->OwnActive());
}

void UIConfig::Store()
{
    if (UIBackpack* backpack = UIBackpack::Instance())
        backpack->EntityEnable();
    if (UIStore* store = UIStore::Instance())
        store->EntityEnable();
}
