#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "framework/world/SingletonUI.h"

/// The status bar: map, settings and backpack buttons and the key B; shown only while the player is alive and in
/// control.
class UIUser : public SingletonUI<UIUser>
{
    ENGINE_COMPONENT(UIUser, UIBase)
public:
    engine::Ref<engine::Button> mapBtn;
    engine::Ref<engine::Button> setBtn;
    engine::Ref<engine::Button> backpackBtn;

    static void DeclareFields(engine::FieldList<UIUser>& f);

    void EntityOnAwake() override;
    /// Key B toggles the backpack.
    void EntityOnUpdate() override;
    void Backpack();
    void Map();
    void Set();
};
