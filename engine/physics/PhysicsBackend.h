#pragma once
// Private to engine/physics: the Bullet objects behind colliders, bodies and worlds.

#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"

#include "engine/core/Ref.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine
{
class Scene;
class VehicleWheel;
class CharacterController;
} // namespace engine

namespace engine::detail
{
class PhysicsWorldImpl;
struct BodyBackend;

/// What each Bullet collision object carries in its user pointer.
struct ObjectTag
{
    enum class Kind
    {
        Static,     ///< a solid collider without a body
        Trigger,    ///< a trigger (with or without a body to report for)
        Controller, ///< a character controller
        Body,       ///< a rigid body (its solid colliders are the children of its compound shape)
    };
    Kind kind = Kind::Static;
    Collider* collider = nullptr;  ///< Static, Trigger, Controller
    BodyBackend* body = nullptr;   ///< Body; for a Trigger, the body it moves with
    int layer = 0;                 ///< the owner object's layer, for the collision matrix
    std::uint32_t queryLayers = 0; ///< bits of the layers of its colliders, for query culling
    int pairClass = -1;            ///< the broadphase class it was added with
};

/// The Bullet side of a collider.
struct ColliderBackend
{
    PhysicsWorldImpl* world = nullptr;
    Scene* scene = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    // Mesh colliders: scaled copies of the vertices and indices Bullet reads through `meshInterface`.
    std::vector<btVector3> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
    /// Standalone colliders (static, trigger, controller) own their collision object.
    std::unique_ptr<btCollisionObject> object;
    ObjectTag tag;
    /// The body whose compound holds this collider, and its child index there.
    BodyBackend* body = nullptr;
    int childIndex = -1;
    std::uint64_t transformVersion = 0;
    Vector3 scale{1, 1, 1};
    int layer = 0;
};

/// The Bullet side of a rigid body and of the vehicle its wheels make.
struct BodyBackend
{
    PhysicsWorldImpl* world = nullptr;
    Scene* scene = nullptr;
    RigidBody* owner = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<Collider*> children; ///< by compound child index
    ObjectTag tag;
    std::uint64_t transformVersion = 0;
    int layer = 0;
    btVector3 preStepVelocity{0, 0, 0};
    bool hasKinematicTarget = false;
    bool hasKinematicRotation = false;
    Vector3 kinematicPosition;
    Quaternion kinematicRotation;
    // Wheels, in registration order, and the vehicle built from them.
    std::vector<VehicleWheel*> wheels;
    std::unique_ptr<btVehicleRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    bool vehicleDirty = false;
};

/// Access to the private parts of colliders and bodies for the world.
struct ColliderAccess
{
    static std::unique_ptr<ColliderBackend>& Backend(Collider& c) { return c.m_backend; }
};
struct BodyAccess
{
    static std::unique_ptr<BodyBackend>& Backend(RigidBody& b) { return b.m_backend; }
    static Vector3& StoredVelocity(RigidBody& b) { return b.m_velocity; }
    static Vector3& StoredAngularVelocity(RigidBody& b) { return b.m_angularVelocity; }
};

/// The collider that a hit on `object` (with Bullet's part index, -1 when none) belongs to.
Collider* ResolveCollider(const btCollisionObject* object, int childIndex);
/// Whether a query with this mask and trigger choice reports `collider`.
bool QueryAccepts(const Collider& collider, std::uint32_t mask, bool hitTriggers);
/// The enabled rigid body nearest up the parents of `object` (the object itself first), or null.
RigidBody* FindEnabledBody(const SceneObject* object);
/// World pose of a collider's shape origin (its object's position plus its rotated, scaled centre).
btTransform ColliderPose(const Collider& collider);
/// A Bullet shape for the collider at the given world scale (meshes fill `backend`'s vertex arrays).
std::unique_ptr<btCollisionShape> BuildShape(const Collider& collider, Vector3 scale, ColliderBackend& backend);
/// The height-field part of BuildShape.
std::unique_ptr<btCollisionShape> BuildHeightField(const Collider& collider, const ColliderShape& shape, Vector3 scale);
/// Whether a shape of this kind may join a rigid body's compound (meshes and height fields stay static).
inline bool IsCompoundable(ColliderShapeKind kind)
{
    return kind != ColliderShapeKind::Mesh && kind != ColliderShapeKind::HeightField;
}
} // namespace engine::detail

namespace engine::detail
{
/// Project-wide settings (assets/physics.json), loaded on first use after each boot.
struct PhysicsSettingsData
{
    std::uint32_t defaultMask = 0xffffffffu;
    bool queriesSeeTriggers = true;
    Vector3 gravity{0, -9.81f, 0};
    /// Bit b of ignore[a]: layers a and b pass through each other.
    std::uint32_t ignore[32] = {};
};
PhysicsSettingsData& Settings();
inline bool LayersIgnore(int a, int b)
{
    return (Settings().ignore[a & 31] >> (b & 31)) & 1u;
}
} // namespace engine::detail
