#pragma once

#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

/// Shake tweens of a transform: vibrato 10, randomness 90, fading out.
class StaticFunc
{
public:
    static void ShakePos(engine::Transform* trans, engine::Vector3 shakePos, float time);
    static void ShakeRota(engine::Transform* trans, engine::Vector3 shakeRota, float time);
};
