/*
 * Prepares the shared managers and data when the run scene wakes, then wires three buttons to
 * toggling a screen or ending the run.
 */
#include "ui/hud/UIGame.h"

#include "framework/managers/LanguageManager.h"
#include "framework/managers/UIManager.h"
#include "gameplay/actors/Player.h"
#include "gameplay/data/GameData.h"
#include "gameplay/data/ResourceData.h"
#include "ui/inventory/UIBackpack.h"

void UIGame::DeclareFields(engine::FieldList<UIGame>& f)
{
    f.Add<&UIGame::setButton>("setButton");
    f.Add<&UIGame::killButton>("killButton");
    f.Add<&UIGame::statisticeButton>("statisticeButton");
}

void UIGame::EntityOnAwake()
{
    UIManager::Instance()->SetUICamera();
    LanguageManager::Instance()->SetPath("chinese");
    ResourceData::Instance()->Init();
    GameData::Init();
    GameData::ApplySettings();
    // The backpack is sized and filled last, after the content and the records have been
    // initialised.
    if (UIBackpack* backpack = UIBackpack::Instance())
    {
        backpack->SetBackpackSize();
        backpack->InitItems();
    }
}

void UIGame::EntityOnStart()
{
    if (engine::Button* b = setButton.Get())
        b->onClick.Add([this] { Set(); });
    if (engine::Button* b = killButton.Get())
        b->onClick.Add([this] { Kill(); });
    if (engine::Button* b = statisticeButton.Get())
        b->onClick.Add([this] { Statistics(); });
}

namespace
{
// Flips a screen by its own `active` flag, so a screen closed by other means opens again on the
// next press.
void Toggle(const std::string& name)
{
    UIBase* screen = UIManager::Instance()->Get(name);
    if (screen->active)
        screen->EntityDisable();
    else
        screen->EntityEnable();
}
} // namespace

void UIGame::Set()
{
    Toggle("Set");
}

void UIGame::Statistics()
{
    Toggle("Statistics");
}

void UIGame::Kill()
{
    // Goes through the player's ordinary damage call instead of ending the run directly. Without a
    // player the button does nothing.
    if (Player* player = Player::instance.Get())
        player->InjuredHP(1000000000, false, nullptr);
}
