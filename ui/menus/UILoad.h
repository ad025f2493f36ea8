#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIGroup.h"
#include "framework/managers/UIBase.h"

/// The loading screen "Load": fades in, then loads the run scene named by GameData in the background and lets it
/// replace the menu when the load is ready; a spinner turns meanwhile.
class UILoad : public UIBase
{
    ENGINE_COMPONENT(UILoad, UIBase)
public:
    /// Seconds of the fade in.
    static constexpr float FadeTime = 0.5f;
    /// Game seconds between two spinner steps, and the step in degrees about z.
    static constexpr float SpinInterval = 0.3f;
    static constexpr float SpinStep = -45;

    engine::Ref<engine::Image> loadIcon;
    engine::Ref<engine::UIGroup> canvasGroup;
    /// Game time of the spinner's last step.
    float _time = 0;

    static void DeclareFields(engine::FieldList<UILoad>& f);

    /// Fades the screen in; the load starts when the fade completes.
    void EntityOnEnable() override;
    /// Turns the spinner a step every SpinInterval.
    void EntityOnUpdate() override;
    /// The background load of GameData::mapName, reporting to LoadCallback.
    void StartLoad();
    /// At a progress of 1 or more, lets the loaded scene replace the menu.
    void LoadCallback(float progress);
};
