#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/managers/UIBase.h"

/// The consolation offer "Gift" that the menu opens after a death whose penalty was not paid by an ad: one rewarded
/// ad puts a starter kit into the backpack.
class UIGift : public UIBase
{
    ENGINE_COMPONENT(UIGift, UIBase)
public:
    /// Seconds of the opening scale to (1, 1, 1).
    static constexpr float OpenTime = 0.5f;

    engine::Ref<engine::Text> textTitle;
    engine::Ref<engine::Button> btnAds;
    engine::Ref<engine::Button> quit;

    static void DeclareFields(engine::FieldList<UIGift>& f);

    /// Binds the title to "giftTitle", the ad button and the close button.
    void EntityOnStart() override;
    /// Scales the screen to (1, 1, 1) from the scale the scene gives it.
    void EntityOnEnable() override;
    /// Asks for the "gift" ad.
    void Ads();
    /// The ad's reward: the kit into the backpack (what does not fit is lost), saved; the screen closes.
    void Reward();
};
