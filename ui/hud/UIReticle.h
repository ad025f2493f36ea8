#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "framework/world/SingletonUI.h"

/// The crosshair: the plain reticle widens with the gun's spread; aiming picks the plain, holographic or optical
/// reticle (children 0, 1, 2) and tweens the player's field of view.
class UIReticle : public SingletonUI<UIReticle>
{
    ENGINE_COMPONENT(UIReticle, UIBase)
public:
    engine::Ref<engine::SceneObject> def;
    engine::Ref<engine::SceneObject> holography;
    engine::Ref<engine::SceneObject> optical;

    static void DeclareFields(engine::FieldList<UIReticle>& f);

    /// The plain reticle becomes (num × 100 + 50) × 50.
    void SetSize(float num);
    /// Shows only child `index` and tweens the player's virtual camera to field of view `v` over 0.5 s.
    void SetState(int index, float v);
};
