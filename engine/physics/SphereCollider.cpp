/*
 * Describes a sphere to the physics code: Shape packs the centre and unscaled radius, and
 * SetRadius stores the value before announcing the change.
 */
#include "engine/physics/SphereCollider.h"

namespace engine
{
void SphereCollider::SetRadius(float radius)
{
    m_radius = radius;
    ShapeChanged();
}

ColliderShape SphereCollider::Shape() const
{
    ColliderShape s;
    s.kind = ColliderShapeKind::Sphere;
    s.center = Center();
    s.radius = m_radius;
    return s;
}

void SphereCollider::DeclareFields(FieldList<SphereCollider>& f)
{
    f.Add<&SphereCollider::m_radius>("radius").AtLeast(0);
}
} // namespace engine
