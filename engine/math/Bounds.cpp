#include "engine/math/Bounds.h"

#include <cmath>
#include <utility>

namespace engine
{
bool Bounds::IntersectRay(Vector3 origin, Vector3 direction, float& distance) const
{
    Vector3 d = direction.Normalized();
    if (d == Vector3::Zero())
        return false;
    Vector3 lo = Min(), hi = Max();
    float enter = 0.0f;
    float leave = Scalar::Infinity;
    for (int axis = 0; axis < 3; ++axis)
    {
        if (d[axis] == 0.0f)
        {
            // Parallel to this slab: inside it or never.
            if (origin[axis] < lo[axis] || origin[axis] > hi[axis])
                return false;
            continue;
        }
        float t0 = (lo[axis] - origin[axis]) / d[axis];
        float t1 = (hi[axis] - origin[axis]) / d[axis];
        if (t0 > t1)
            std::swap(t0, t1);
        enter = Scalar::Max(enter, t0);
        leave = Scalar::Min(leave, t1);
        if (enter > leave)
            return false;
    }
    distance = enter;
    return true;
}
} // namespace engine
