#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Image.h"
#include "framework/util/Callbacks.h"
#include "framework/world/SingletonUI.h"

/// The damage-direction marker: turns toward a known attacker, shows and fades out over 2 seconds.
class UIInjured : public SingletonUI<UIInjured>
{
    ENGINE_COMPONENT(UIInjured, UIBase)
public:
    engine::Ref<engine::Image> injuredImage;
    /// The marker's colour when the screen woke.
    engine::Color _color;
    /// The fade now running.
    engine::TweenHandle _injuredTweener;

    static void DeclareFields(engine::FieldList<UIInjured>& f);

    void EntityOnAwake() override;
    /// Points the marker from `self` toward `target`; starts the fade unless one runs; then `ua`.
    void Injured(const engine::Transform* self, const engine::Transform* target, OnVoid<> ua);
    /// The marker angle in degrees, 0..360: 0 ahead, growing counter-clockwise toward the left.
    static float MarkerAngle(const engine::Transform& self, engine::Vector3 targetPosition);
};
