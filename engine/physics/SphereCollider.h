#pragma once

#include "engine/physics/Collider.h"

namespace engine
{
/// A sphere around `center`; the object's largest scale axis scales its radius.
class SphereCollider final : public Collider
{
    ENGINE_COMPONENT(SphereCollider, Collider)
public:
    /// Radius before the object's scale, scene units, >= 0.
    float Radius() const { return m_radius; }
    void SetRadius(float radius);
    ColliderShape Shape() const override;
    static void DeclareFields(FieldList<SphereCollider>& f);

private:
    float m_radius = 0.5f;
};
} // namespace engine
