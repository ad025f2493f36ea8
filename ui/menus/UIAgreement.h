#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/managers/UIBase.h"

#include <string>

/// The user agreement: asks for consent on the first start and keeps it in the progress record, then, once per
/// process, starts the store's anti-addiction check, whose success builds the ad chain and closes this screen. A
/// refusal or error of the check keeps the screen open with its hint.
class UIAgreement : public UIBase
{
    ENGINE_COMPONENT(UIAgreement, UIBase)
public:
    engine::Ref<engine::Button> btnConfirm;
    engine::Ref<engine::Button> btnQuit;
    /// The agreement text with the two buttons.
    engine::Ref<engine::SceneObject> agreementContent;
    /// Shows a refusal or an error of the check.
    engine::Ref<engine::Text> textAntiAddictionHint;
    /// The screen has run its start-up in this process.
    static inline bool _init = false;

    static void DeclareFields(engine::FieldList<UIAgreement>& f);

    /// Once per process: confirms at once when the consent is saved, else shows the agreement. Later starts close
    /// the screen.
    void EntityOnStart() override;
    /// Saves the consent, then starts the check; the screen stays open until the check answers.
    void Confirm();
    /// The check's answer: 500 closes the screen (the check has built the ad chain); 1030, 1050 and 9002 show
    /// their hint; other codes change nothing.
    void Callback(int code, const std::string& errorMsg);
    void Quit();
};
