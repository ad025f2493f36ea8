#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/managers/UIBase.h"

#include <cstdint>
#include <vector>

class Player;

/// The first option page: the menu's player in its look, the buttons that open the backpack, the stash, the store
/// and the skill screen, and the dress panel that chooses hair, face and body. The panel is locked until one
/// rewarded ad is watched; while locked the player shows a random look every 5 seconds.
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
    /// Previous and next of the three look parts.
    engine::Ref<engine::Button> leftHairBtn;
    engine::Ref<engine::Button> rightHairBtn;
    engine::Ref<engine::Button> leftFaceBtn;
    engine::Ref<engine::Button> rightFaceBtn;
    engine::Ref<engine::Button> leftCharacterBtn;
    engine::Ref<engine::Button> rightCharacterBtn;
    /// Offers the ad that unlocks the dress panel.
    engine::Ref<engine::Button> unlockBtn;
    /// The dress panel with the six look buttons.
    engine::Ref<engine::SceneObject> dressObj;
    /// Opens the skill screen.
    engine::Ref<engine::Button> skillBtn;
    /// The running look carousel.
    engine::RoutineHandle _carousel;

    static void DeclareFields(engine::FieldList<UIConfig>& f);

    void EntityOnStart() override;
    /// Closes the backpack screen when it is open, else opens it.
    void Backpack();
    /// Opens the backpack screen and switches its stash panel.
    void Stash();
    /// Opens the backpack screen and the store.
    void Store();
    /// Opens the skill screen.
    void Skill();
    /// Unlocked: the panel shows; locked: the unlock button shows and the carousel runs.
    void IsLockType();
    /// Hides the shown model `index` of `content` and shows the previous one (the last from the first), storing the
    /// index in `index` (a field of the progress record, read at each press) and saving at once.
    void LeftChange(engine::Transform* content, std::int32_t& index);
    /// The same towards the next model (the first after the last).
    void RightChange(engine::Transform* content, std::int32_t& index);
    /// Asks for the "menu_dress" ad.
    void UnLock();
    /// The ad's reward: the panel unlocked, saved; the carousel stops and the saved look shows again.
    void UnLocked();
    /// Every 5 s hides the three shown models and shows three drawn at random.
    engine::Routine CarouselDress(int index1, int index2, int index3);
};
