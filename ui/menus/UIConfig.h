#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/managers/UIBase.h"

#include <vector>

class Player;

/// The first option page: the menu's player in its look and the buttons that open the backpack, the stash and the
/// store. (The dress panel of this page is built with the character's dress.)
class UIConfig : public UIBase
{
    ENGINE_COMPONENT(UIConfig, UIBase)
public:
    /// 0 backpack, 1 stash, 2 store.
    std::vector<engine::Ref<engine::Button>> optionBtns;
    /// Their labels, bound to the language key "configNames".
    std::vector<engine::Ref<engine::Text>> optionTexts;
    /// The backpack screen's stash panel, shown and hidden by the stash button.
    engine::Ref<engine::SceneObject> stashObj;
    engine::Ref<Player> player;

    static void DeclareFields(engine::FieldList<UIConfig>& f);

    void EntityOnStart() override;
    /// Closes the backpack screen when it is open, else opens it.
    void Backpack();
    /// Opens the backpack screen and switches its stash panel.
    void Stash();
    /// Opens the backpack screen and the store.
    void Store();
};
