#pragma once

#include "engine/render/FullScreenPass.h"

/// A full-screen distortion of the player's camera that decays from the strength given to Shaking and then switches
/// itself off. The pass's material has the floats "_OffsetX", "_OffsetY" and "_Degree".
class PlayerCameraShaking : public engine::FullScreenPass
{
    ENGINE_COMPONENT(PlayerCameraShaking, engine::FullScreenPass)
public:
    /// The current strength.
    float v = 1;

    /// `v` = num, and the effect is switched on.
    void Shaking(float num);

protected:
    void OnUpdate() override;
};
