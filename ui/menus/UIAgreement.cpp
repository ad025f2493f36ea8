#include "ui/menus/UIAgreement.h"

#include "engine/core/App.h"
#include "gameplay/data/GameData.h"
#include "services/antiaddiction/AntiAddictionService.h"

void UIAgreement::DeclareFields(engine::FieldList<UIAgreement>& f)
{
    f.Add<&UIAgreement::btnConfirm>("btnConfirm");
    f.Add<&UIAgreement::btnQuit>("btnQuit");
    f.Add<&UIAgreement::agreementContent>("agreementContent");
    f.Add<&UIAgreement::textAntiAddictionHint>("textAntiAddictionHint");
}

void UIAgreement::EntityOnStart()
{
    if (_init)
    {
        EntityDisable();
        return;
    }
    _init = true;
    if (GameData::savaData && GameData::savaData->agreement)
    {
        Confirm();
        return;
    }
    if (engine::SceneObject* content = agreementContent.Get())
        content->SetActive(true);
    if (engine::Button* b = btnConfirm.Get())
        b->onClick.Add([this] { Confirm(); });
    if (engine::Button* b = btnQuit.Get())
        b->onClick.Add([this] { Quit(); });
}

void UIAgreement::Confirm()
{
    if (engine::SceneObject* content = agreementContent.Get())
        content->SetActive(false);
    if (GameData::savaData)
    {
        GameData::savaData->agreement = true;
        GameData::savaData->Sava();
    }
    // The check runs on a kept object and keeps its outcome, so a screen closed or gone before the answer loses
    // neither the answer nor the ad chain; this screen hears the answer only while it lives.
    AntiAddictionService::Start(AntiAddictionService::Listener(
        this, [](UIAgreement& self, int code, const std::string& message) { self.Callback(code, message); }));
}

void UIAgreement::Callback(int code, const std::string& errorMsg)
{
    if (code == AntiAddictionService::Playable)
    {
        EntityDisable();
        return;
    }
    if (std::optional<std::string> hint = AntiAddictionService::HintText(code, errorMsg))
        if (engine::Text* text = textAntiAddictionHint.Get())
            text->SetText(*hint);
}

void UIAgreement::Quit()
{
    engine::App::Quit();
}
