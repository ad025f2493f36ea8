#pragma once

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsMaterial.h"

#include <memory>
#include <vector>

namespace engine
{
class RigidBody;
struct RayHit;

namespace detail
{
struct ColliderBackend;
struct ColliderAccess;
} // namespace detail

enum class ColliderShapeKind
{
    Box,
    Sphere,
    Capsule,
    Mesh,
    HeightField,
};

/// The geometry of a collider in its object's local space, before the object's scale.
struct ColliderShape
{
    ColliderShapeKind kind = ColliderShapeKind::Box;
    Vector3 center;
    /// Box edge lengths, scene units.
    Vector3 size{1, 1, 1};
    /// Sphere and capsule radius, scene units.
    float radius = 0.5f;
    /// Capsule length from end to end (caps included), scene units.
    float height = 2.0f;
    /// Capsule axis: 0 x, 1 y, 2 z.
    int direction = 1;
    /// Mesh vertices and triangle corner indices (three per triangle); owned by the collider.
    const std::vector<Vector3>* vertices = nullptr;
    const std::vector<int>* triangles = nullptr;
    /// Height-field grid: samples along x and z, their spacing, and the heights row after row (owned by the
    /// collider).
    int columns = 0;
    int rows = 0;
    float cellSize = 1;
    const std::vector<float>* heights = nullptr;
};

/// Base of every collider: a shape in its object's space that follows the object's Transform and activity, and
/// takes part in queries and contacts while it is enabled and its object is active. Its physics layer is its
/// object's layer. A collider on an object with an enabled RigidBody (or under one) moves with that body.
class Collider : public Component
{
    ENGINE_COMPONENT(Collider, Component)
public:
    Collider();
    ~Collider() override;

    /// Offset of the shape in the object's local space (scaled with the object), scene units.
    Vector3 Center() const { return m_center; }
    void SetCenter(Vector3 center);
    /// A trigger reports overlaps (OnTrigger...) and never pushes anything.
    bool IsTrigger() const { return m_isTrigger; }
    void RaiseTrigger(bool trigger);
    const PhysicsMaterial& Material() const { return m_material; }
    void SetMaterial(const PhysicsMaterial& material);

    /// The enabled rigid body this collider moves with (on its object or the nearest parent), or null.
    RigidBody* Body() const;
    /// Axis-aligned world bounds of the shape (the object's position with zero extents while not in a world).
    Bounds GetBounds() const;
    /// The nearest hit of a ray against this collider alone; `direction` need not be unit.
    bool Raycast(Vector3 origin, Vector3 direction, RayHit& hit, float maxDistance) const;

    /// The shape in object space.
    virtual ColliderShape Shape() const = 0;

    static void DeclareFields(FieldList<Collider>& f);

    // Engine internals.
    detail::ColliderBackend* Backend() const { return m_backend.get(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    /// Rebuilds the shape in its world after a change of geometry.
    void ShapeChanged();

private:
    friend struct detail::ColliderAccess;
    Vector3 m_center{};
    bool m_isTrigger = false;
    PhysicsMaterial m_material;
    std::unique_ptr<detail::ColliderBackend> m_backend;
};
} // namespace engine
