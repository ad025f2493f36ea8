#pragma once

#include "engine/physics/Collider.h"

namespace engine
{
/// A box of `size` around `center`, in the object's space.
class BoxCollider final : public Collider
{
    ENGINE_COMPONENT(BoxCollider, Collider)
public:
    /// Edge lengths before the object's scale, scene units, each >= 0.
    Vector3 Size() const { return m_size; }
    void SetSize(Vector3 size);
    ColliderShape Shape() const override;
    static void DeclareFields(FieldList<BoxCollider>& f);

private:
    Vector3 m_size{1, 1, 1};
};
} // namespace engine
