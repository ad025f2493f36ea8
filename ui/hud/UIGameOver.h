#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIGroup.h"
#include "framework/managers/UIBase.h"

#include <vector>

/// The end of every run (registered as "GameOver"): freezes the world, fades in, shows the lose or the success
/// summary, offers the death-penalty ad on a death, and on quit settles the run into the progress record, saves
/// it, unfreezes the world and returns to "Menu".
class UIGameOver : public UIBase
{
    ENGINE_COMPONENT(UIGameOver, UIBase)
public:
    /// The death-penalty ad has rewarded the player.
    bool _isPlayAds = false;
    /// The run has been settled into the progress record (once, whatever the save does).
    bool _settled = false;
    engine::Ref<engine::UIGroup> canvasGroup;
    engine::Ref<engine::Button> quitButton;
    engine::Ref<engine::Button> adsButton;
    engine::Ref<engine::SceneObject> successfulObj;
    engine::Ref<engine::SceneObject> loseObj;
    std::vector<engine::Ref<engine::Text>> successfulTexts;
    std::vector<engine::Ref<engine::Text>> loseTexts;

    static void DeclareFields(engine::FieldList<UIGameOver>& f);

    void EntityOnStart() override;
    /// The fade (Show at its end), the hint panels hidden, the world paused.
    void EntityOnEnable() override;
    /// The summary for the outcome.
    void Show();
    /// Asks the ad layer for the death-penalty ad; a refused or failed ad changes nothing.
    void PlayAds();
    /// The ad's reward: the penalty is waived.
    void AdsRewarded();
    /// Settles the run (once), saves, unpauses and loads "Menu".
    void Quit();
    /// Steps 1 to 3 of the settlement.
    void Settle();
};
