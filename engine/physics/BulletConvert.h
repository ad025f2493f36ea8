#pragma once
// Private to engine/physics: the one place where our math types meet Bullet's. Both use x right, y up, z forward
// and the same quaternion product, so the conversion is component by component.

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <btBulletDynamicsCommon.h>

namespace engine::detail
{
inline btVector3 ToBullet(Vector3 v)
{
    return {v.x, v.y, v.z};
}
inline Vector3 FromBullet(const btVector3& v)
{
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBullet(Quaternion q)
{
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBullet(const btQuaternion& q)
{
    return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform ToBullet(Vector3 position, Quaternion rotation)
{
    return btTransform(ToBullet(rotation), ToBullet(position));
}
} // namespace engine::detail
