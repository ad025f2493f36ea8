#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "framework/managers/UIBase.h"

#include <string>
#include <vector>

/// The map choice: the chosen map button is highlighted and names the run scene in GameData; the play button opens
/// the loading screen "Load".
class UIPlay : public UIBase
{
    ENGINE_COMPONENT(UIPlay, UIBase)
public:
    /// The image colours of the highlighted map button and of the others.
    static constexpr engine::Color Chosen{1, 1, 1, 1};
    static constexpr engine::Color NotChosen{0.2f, 0.2f, 0.2f, 1};

    std::vector<engine::Ref<engine::Button>> mapBtns;
    engine::Ref<engine::Button> playBtn;
    /// The highlighted map button; none at start.
    engine::Ref<engine::Button> _curMapBtn;

    static void DeclareFields(engine::FieldList<UIPlay>& f);

    /// Binds the first map button to the run scene "Game" and the play button, then chooses "Game".
    void EntityOnStart() override;
    void SelectMap(const std::string& mapName, engine::Button* button);
    void Play();
};
