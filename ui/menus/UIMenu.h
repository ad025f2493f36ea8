#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "framework/managers/UIBase.h"

#include <vector>

class Player;

/// The main menu: the game's own start-up whenever the menu scene wakes, the language choice, the store-page
/// button and its notice (once per process), quitting, and the gift offer after a death.
class UIMenu : public UIBase
{
    ENGINE_COMPONENT(UIMenu, UIBase)
public:
    /// The option labels, bound to the language key "menuOptionNames".
    std::vector<engine::Ref<engine::Text>> menuOptions;
    engine::Ref<engine::Button> storePageBtn;
    engine::Ref<engine::Button> btnQuit;
    /// Closes the store-page notice.
    engine::Ref<engine::Button> btnQuitInfo;
    engine::Ref<engine::SceneObject> storeNotice;
    /// The languages; option 0 is "chinese", any other "english". Its options come from the scene.
    engine::Ref<engine::Dropdown> dropdownLanguage;
    engine::Ref<engine::AudioSource> audioBackg;
    /// The menu scene's player, shown in its equipment.
    engine::Ref<Player> player;
    /// The store-page notice has been shown in this process.
    static inline bool _showInfo = false;

    static void DeclareFields(engine::FieldList<UIMenu>& f);

    /// Registers, marks the menu's player as one that only shows its equipment and gives it to the backpack screen,
    /// before anything in the scene wakes.
    void EntityOnInitialize() override;
    /// Frame rate, screen camera, content, records, backpack, language file.
    void EntityOnAwake() override;
    void EntityOnStart() override;

    /// The language file "chinese" for the setting 0, else "english".
    void SetLanguageFile();
    /// Shows the store-page notice the first time in the process.
    void ShowInfo();
    /// After a death whose penalty was not paid by an ad: opens "Gift" and shows the toast "giftHint".
    void ShowGift();
    /// Stores the language setting and saves the settings file at once; the texts change at the next wake.
    void SetLanguage(int index);
    /// Hides the notice and opens the store page (the address setting).
    void OpenStorePage();
    void QuitInfo();
    void Quit();
};
