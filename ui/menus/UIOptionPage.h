#pragma once

#include "engine/core/Ref.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIRect.h"
#include "framework/managers/UIBase.h"

#include <cstdint>

/// The menu's five option pages: a horizontal strip (this screen's own rectangle, the pages its children in page
/// order, 1920 reference pixels apart) switched by five buttons, with a marker under the chosen button.
class UIOptionPage : public UIBase
{
    ENGINE_COMPONENT(UIOptionPage, UIBase)
public:
    /// Distance between two pages, and between two marker positions, in reference pixels.
    static constexpr float PageWidth = 1920;
    static constexpr float MarkerStep = 200;
    /// The marker's x under the first page button.
    static constexpr float MarkerFirst = -760;
    /// Seconds of every move and of the page's fade in, and the fade's delay.
    static constexpr float MoveTime = 0.3f;
    static constexpr float FadeDelay = 0.1f;

    engine::Ref<engine::UIRect> pages;
    engine::Ref<engine::UIRect> curPage;
    engine::Ref<engine::Button> btnConfig;
    engine::Ref<engine::Button> btnPlay;
    engine::Ref<engine::Button> btnAchievement;
    engine::Ref<engine::Button> btnPet;
    engine::Ref<engine::Button> btnAbout;
    /// The page shown.
    std::int32_t _curPageIndex = 0;
    /// The running moves of the strip and of the marker.
    engine::TweenHandle _tweener1;
    engine::TweenHandle _tweener2;

    static void DeclareFields(engine::FieldList<UIOptionPage>& f);

    void EntityOnStart() override;
    /// Slides the strip to page `index` (0..4) and the marker under its button; the page shown before goes
    /// transparent at once and page `index` fades in. The page already shown blinks out and fades in again.
    void SetPage(int index);
};
