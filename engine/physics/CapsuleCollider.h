#pragma once

#include "engine/physics/Collider.h"

namespace engine
{
/// A capsule around `center` along one local axis: a cylinder with half-sphere caps.
class CapsuleCollider final : public Collider
{
    ENGINE_COMPONENT(CapsuleCollider, Collider)
public:
    /// Cap radius before the object's scale, scene units, >= 0.
    float Radius() const { return m_radius; }
    void SetRadius(float radius);
    /// Length from end to end, caps included, scene units (at least twice the radius in effect).
    float Height() const { return m_height; }
    void SetHeight(float height);
    /// The axis: 0 x, 1 y, 2 z.
    int Direction() const { return m_direction; }
    void SetDirection(int axis);
    ColliderShape Shape() const override;
    static void DeclareFields(FieldList<CapsuleCollider>& f);

private:
    float m_radius = 0.5f;
    float m_height = 2.0f;
    int m_direction = 1;
};
} // namespace engine
