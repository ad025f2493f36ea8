#pragma once

#include "engine/core/Event.h"
#include "framework/util/Callbacks.h"
#include "framework/world/WorldEntity.h"

#include <vector>

/// Entity base of every screen: it registers in the world's screen list (driven after the plain entities, never in
/// the late step) and in the screen registry under its scene object's name. Screens are shown and hidden with
/// EntityEnable / EntityDisable.
class UIBase : public WorldEntity
{
    ENGINE_COMPONENT(UIBase, WorldEntity)
public:
    void EntityOnInitialize() override;

    /// A new click event holding every callback of `uas` as a listener, in order (empty list: an empty event).
    /// Assigning it over a button's click event replaces every listener the button had.
    static engine::Event<> GetBtnEvent(const std::vector<OnVoid<>>& uas);
};
