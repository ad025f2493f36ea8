#pragma once

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

/// The soldiers' aim of mounted weapons: the look rotation from a part to a point in its parent's frame, and the
/// limits that apply only when their minimum is not 0.
namespace MountedAim
{
/// Euler degrees (0..360) of the look rotation from `part`'s local position to `point`, in `part`'s parent's
/// frame (or in `part`'s own frame when `own`).
inline engine::Vector3 LookEuler(const engine::Transform* part, engine::Vector3 point, bool own)
{
    const engine::Transform* frame = own ? part : part->Parent();
    const engine::Vector3 local = frame ? frame->PointToLocal(point) : point;
    const engine::Vector3 dir = local - part->LocalPosition();
    if (dir.LengthSquared() < 1e-12f)
        return part->LocalEulerAngles();
    return engine::Quaternion::Facing(dir).ToEuler();
}
/// An angle of 0..360 as -180..180.
inline float Signed(float degrees)
{
    return degrees > 180 ? degrees - 360 : degrees;
}
/// Limited to (min, max) unless min is 0.
inline float Limit(float v, engine::Vector2 limit)
{
    if (limit.x == 0)
        return v;
    return v < limit.x ? limit.x : (v > limit.y ? limit.y : v);
}
} // namespace MountedAim
