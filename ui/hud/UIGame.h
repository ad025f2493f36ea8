#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "framework/managers/UIBase.h"

/// The run scene's root screen: the run's start-up, and the settings, give-up and statistics buttons.
class UIGame : public UIBase
{
    ENGINE_COMPONENT(UIGame, UIBase)
public:
    engine::Ref<engine::Button> setButton;
    engine::Ref<engine::Button> killButton;
    engine::Ref<engine::Button> statisticeButton;

    static void DeclareFields(engine::FieldList<UIGame>& f);

    /// The screen camera, the language file "chinese", the content, the records and the backpack.
    void EntityOnAwake() override;
    void EntityOnStart() override;
    /// Toggles the screen registered as "Set".
    void Set();
    /// Gives up the run: the player takes 1000000000 without an attacker.
    void Kill();
    /// Toggles the screen registered as "Statistics".
    void Statistics();
};
