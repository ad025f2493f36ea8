#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "framework/world/ComponentBase.h"

class Robot;

/// Turns a soldier's body and look direction toward a point, a fifth of the way each call.
class RobotRotaComponent : public ComponentBase
{
    ENGINE_TYPE(RobotRotaComponent, ComponentBase)
public:
    engine::Ref<Robot> _robot;
    /// Stored, never read by the turning.
    engine::Vector2 _viewLimitX;
    engine::Vector2 _viewLimitY;
    /// Never read.
    bool isAim = false;

    void ComponentOnAwake() override;
    /// With r the rotation from the gun in hand (the look pivot without one) toward `point`: the look pivot's
    /// local rotation toward r's pitch, the body toward an upright rotation of r's yaw.
    void Rota(engine::Vector3 point);
    /// With r the rotation from the body point toward `point`: the look pivot's world rotation toward r's pitch
    /// at the soldier's own heading.
    void Look(engine::Vector3 point);
    void SetViewLimitX(float x, float y) { _viewLimitX = {x, y}; }
    void SetViewLimitY(float x, float y) { _viewLimitY = {x, y}; }
};
