#pragma once

#include "engine/math/Vector3.h"
#include "framework/world/ComponentBase.h"

/// Base of the look components: turns the touch drag on the right half of the screen, the fire buttons' drag, the
/// gyroscope and (on desktop) the mouse into one look delta per frame, which the derived component consumes.
class RotaComponent : public ComponentBase
{
    ENGINE_TYPE(RotaComponent, ComponentBase)
public:
    /// This frame's look delta: x yaw input, y pitch input, z 0.
    engine::Vector3 _rota;
    /// Half the screen width, pixels (whole-number division).
    int _touchSize = 0;
    /// Finger id of the touch that steers the look; -1 none.
    int _touchID = -1;
    /// Set while a fire button is dragged: the touch look pauses.
    bool dragFire = false;
    /// The derived look component may drive the arm IK.
    bool canIK = false;
    /// Current IK weight, 0..1.
    float weightIK = 1;

    void ComponentOnAwake() override;
    void ComponentOnUpdate() override { Mobile(); }

    /// The touch look; ends in Rota with the delta found (which may be zero) unless a fire button is dragged.
    void Mobile();
    /// Stores the delta and adds the gyroscope part.
    virtual void Rota(engine::Vector3 rota);
    /// Adds to the view angles; empty in the base.
    virtual void AddView(float x, float y)
    {
        (void)x;
        (void)y;
    }
    /// The gyroscope part, only with the setting `gyro` 1.
    void Groy();
    /// Desktop look through the mouse axes, unless a fire button is dragged.
    void Editor();
};
