/*
 * Lets gtest print vectors and quaternions and gives the math tests comparisons with a tolerance.
 * The stream operators sit in namespace engine so that argument-dependent lookup finds them from
 * inside gtest, and the comparison helpers build their failure messages with them.
 */
#pragma once

#include "engine/math/Math.h"

#include <gtest/gtest.h>
#include <ostream>

namespace engine
{
inline std::ostream& operator<<(std::ostream& os, Vector2 v)
{
    return os << "(" << v.x << ", " << v.y << ")";
}
inline std::ostream& operator<<(std::ostream& os, Vector3 v)
{
    return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline std::ostream& operator<<(std::ostream& os, Quaternion q)
{
    Vector3 e = q.ToEuler();
    return os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ") euler " << e;
}
} // namespace engine

namespace mathtest
{
inline testing::AssertionResult Near(engine::Vector3 a, engine::Vector3 b, float tolerance = 1e-4f)
{
    // Written as "within tolerance passes" so that a NaN distance, for which the comparison is
    // false, ends in failure.
    if (engine::Vector3::Distance(a, b) <= tolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << a << " is not within " << tolerance << " of " << b;
}

inline testing::AssertionResult Near(engine::Vector2 a, engine::Vector2 b, float tolerance = 1e-4f)
{
    if (engine::Vector2::Distance(a, b) <= tolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << a << " is not within " << tolerance << " of " << b;
}

/// Same rotation within `degrees` (q and -q match).
inline testing::AssertionResult SameRotation(engine::Quaternion a, engine::Quaternion b, float degrees = 0.01f)
{
    // The angle is compared instead of the components, because q and -q differ in every sign yet
    // turn a vector the same way. A NaN angle fails here too.
    float angle = engine::Quaternion::Angle(a, b);
    if (angle <= degrees)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << a << " differs from " << b << " by " << angle << " degrees";
}
} // namespace mathtest
