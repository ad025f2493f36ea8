/*
 * Describes a capsule collider to the physics code, with every setter reporting its change through
 * ShapeChanged.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/Exception.h"

namespace engine
{
void CapsuleCollider::SetRadius(float radius)
{
    m_radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height)
{
    m_height = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis)
{
    if (axis < 0 || axis > 2)
        throw IndexOutOfRangeError("CapsuleCollider direction must be 0, 1 or 2, got " + std::to_string(axis));
    m_direction = axis;
    ShapeChanged();
}

ColliderShape CapsuleCollider::Shape() const
{
    ColliderShape s;
    s.kind = ColliderShapeKind::Capsule;
    s.center = Center();
    s.radius = m_radius;
    s.height = m_height;
    // SetDirection refuses a bad axis, but the "direction" field is declared without a range, so a
    // loaded value can be outside 0 to 2. Such a value, 5 for example, is treated as 1, the y
    // axis.
    s.direction = m_direction < 0 || m_direction > 2 ? 1 : m_direction;
    return s;
}

void CapsuleCollider::DeclareFields(FieldList<CapsuleCollider>& f)
{
    f.Add<&CapsuleCollider::m_radius>("radius").AtLeast(0);
    f.Add<&CapsuleCollider::m_height>("height").AtLeast(0);
    f.Add<&CapsuleCollider::m_direction>("direction");
}
} // namespace engine
