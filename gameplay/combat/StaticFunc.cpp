/*
 * Gives position and rotation shakes one fixed pattern, leaving callers to choose the transform,
 * the strength and the length.
 */
#include "gameplay/combat/StaticFunc.h"

#include "engine/tween/Tweens.h"

void StaticFunc::ShakePos(engine::Transform* trans, engine::Vector3 shakePos, float time)
{
    engine::Tweens::PositionShake(trans, time, shakePos, 10, 90, false, true);
}

void StaticFunc::ShakeRota(engine::Transform* trans, engine::Vector3 shakeRota, float time)
{
    engine::Tweens::RotationShake(trans, time, shakeRota, 10, 90, true);
}
