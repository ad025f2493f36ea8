/*
 * Starts the game's shared state when the menu scene comes up and then wires the menu's controls
 * to it. The three start-up stages depend on their order: initialising marks the player and hands
 * it to the backpack screen, waking loads tables, records and the language path, and starting
 * reads those records to set the volume, the language choice and the labels. After that the button
 * handlers act on the shared records and on the notice object.
 */
#include "ui/menus/UIMenu.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/sdk/ServiceSettings.h"
#include "framework/managers/LanguageManager.h"
#include "framework/managers/UIManager.h"
#include "gameplay/actors/Player.h"
#include "gameplay/data/GameData.h"
#include "gameplay/data/ResourceData.h"
#include "ui/inventory/UIBackpack.h"
#include "ui/popups/UIHint.h"

void UIMenu::DeclareFields(engine::FieldList<UIMenu>& f)
{
    f.Add<&UIMenu::menuOptions>("menuOptions");
    f.Add<&UIMenu::storePageBtn>("storePageBtn");
    f.Add<&UIMenu::btnQuit>("btnQuit");
    f.Add<&UIMenu::btnQuitInfo>("btnQuitInfo");
    f.Add<&UIMenu::storeNotice>("storeNotice");
    f.Add<&UIMenu::dropdownLanguage>("dropdownLanguage");
    f.Add<&UIMenu::audioBackg>("audioBackg");
    f.Add<&UIMenu::player>("player");
}

void UIMenu::EntityOnInitialize()
{
    UIBase::EntityOnInitialize();
    // Every entity of the scene is initialised before the first one wakes, so the mark is in place before the
    // player's own awake decides what it takes. The menu has no run player for the backpack screen to fall back
    // on: its backpack edits this one.
    Player* shown = player.Get();
    if (!shown)
        return;
    shown->showcase = true;
    if (UIBackpack* backpack = UIBackpack::Instance())
        backpack->player = shown;
}

void UIMenu::EntityOnAwake()
{
    engine::App::SetTargetFrameRate(120);
    UIManager::Instance()->SetUICamera();
    // SetLanguageFile comes last because it reads GameData::setData: run while that record is
    // still null, it would choose "chinese" whatever the saved setting.
    ResourceData::Instance()->Init();
    GameData::Init();
    GameData::ApplySettings();
    if (UIBackpack* backpack = UIBackpack::Instance())
    {
        backpack->SetBackpackSize();
        backpack->InitItems();
    }
    SetLanguageFile();
}

void UIMenu::EntityOnStart()
{
    if (engine::Button* b = storePageBtn.Get())
        b->onClick.Add([this] { OpenStorePage(); });
    if (engine::Button* b = btnQuit.Get())
        b->onClick.Add([this] { Quit(); });
    if (engine::Button* b = btnQuitInfo.Get())
        b->onClick.Add([this] { QuitInfo(); });
    const std::shared_ptr<SetData>& set = GameData::setData;
    if (engine::AudioSource* music = audioBackg.Get(); music && set)
        music->SetVolume(set->volume);
    if (engine::Dropdown* languages = dropdownLanguage.Get())
    {
        // Subscribed only after the saved value is shown, so that showing it does not save.
        if (set)
            languages->SetValue(set->language);
        languages->onValueChanged.Add([this](int index) { SetLanguage(index); });
    }
    // Empty references go in as null instead of being dropped, so every label keeps its position
    // in the list.
    std::vector<engine::Text*> labels;
    for (const auto& text : menuOptions)
        labels.push_back(text.Get());
    LanguageManager::Instance()->AddTexts("menuOptionNames", labels);
    if (Player* shown = player.Get())
    {
        shown->InitBackpack();
        if (GameData::skillData)
            shown->skillData = GameData::skillData;
    }
    ShowInfo();
    ShowGift();
}

void UIMenu::SetLanguageFile()
{
    // A missing settings record counts as language 0: null or 0 gives "chinese", 1 or 2 gives
    // "english".
    const bool chinese = !GameData::setData || GameData::setData->language == 0;
    LanguageManager::Instance()->SetPath(chinese ? "chinese" : "english");
}

void UIMenu::ShowInfo()
{
    // The flag is static, so it outlives this menu object and a menu scene loaded again returns
    // here.
    if (_showInfo)
        return;
    _showInfo = true;
    if (engine::SceneObject* notice = storeNotice.Get())
        notice->SetActive(true);
}

void UIMenu::ShowGift()
{
    // Only death set with deathPlayAds clear passes. Both flags are read here and left as they
    // are.
    if (!GameData::death || GameData::deathPlayAds)
        return;
    UIManager::Instance()->Get("Gift")->EntityEnable();
    if (UIHint* hint = UIHint::Instance())
        hint->Show2(LanguageManager::Instance()->GetSingleton("giftHint"));
}

void UIMenu::SetLanguage(int index)
{
    // Without a settings record there is nowhere to keep the choice, so it is dropped.
    if (!GameData::setData)
        return;
    GameData::setData->language = index;
    GameData::setData->Sava();
}

void UIMenu::OpenStorePage()
{
    // The notice closes first, so it goes away even when the address setting is refused below.
    QuitInfo();
    const engine::StorePageSettings& page = engine::ServiceSettings::Get().storePage;
    // An empty list means the page may be opened; otherwise only the first problem is logged.
    std::vector<std::string> problems = engine::CheckSettings(page);
    if (!problems.empty())
    {
        // The text names the setting, never its value.
        engine::Log::Warning("the store page does not open: " + problems.front());
        return;
    }
    engine::App::OpenUrl(page.address);
}

void UIMenu::QuitInfo()
{
    if (engine::SceneObject* notice = storeNotice.Get())
        notice->SetActive(false);
}

void UIMenu::Quit()
{
    engine::App::Quit();
}
