/*
 * Describes a box collider to the physics code; each new size is reported through ShapeChanged,
 * and loaded sizes have a minimum of 0.
 */
#include "engine/physics/BoxCollider.h"

namespace engine
{
void BoxCollider::SetSize(Vector3 size)
{
    m_size = size;
    ShapeChanged();
}

ColliderShape BoxCollider::Shape() const
{
    ColliderShape s;
    s.kind = ColliderShapeKind::Box;
    s.center = Center();
    s.size = m_size;
    return s;
}

void BoxCollider::DeclareFields(FieldList<BoxCollider>& f)
{
    f.Add<&BoxCollider::m_size>("size").AtLeast(0);
}
} // namespace engine
