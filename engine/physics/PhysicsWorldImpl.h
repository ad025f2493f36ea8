#pragma once
// Private to engine/physics: one scene's Bullet world and the membership of its colliders and bodies.

#include "engine/physics/ContactTracker.h"
#include "engine/physics/PartitionedBroadphase.h"
#include "engine/physics/PhysicsBackend.h"

#include <cstddef>
#include <vector>

namespace engine::detail
{
/// The layer collision matrix and the rules for which kinds of objects meet in the broadphase.
class PairFilter final : public btOverlapFilterCallback
{
public:
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

class PhysicsWorldImpl
{
public:
    PhysicsWorldImpl();
    ~PhysicsWorldImpl();
    PhysicsWorldImpl(const PhysicsWorldImpl&) = delete;
    PhysicsWorldImpl& operator=(const PhysicsWorldImpl&) = delete;

    void Bind(Scene* scene) { m_scene = scene; }
    Scene* GetScene() const { return m_scene; }
    btDiscreteDynamicsWorld& World() { return m_world; }
    PartitionedBroadphase& Broadphase() { return m_broadphase; }
    const btDiscreteDynamicsWorld& World() const { return m_world; }
    bool Empty() const { return m_standalone.empty() && m_bodies.empty(); }
    std::size_t ColliderCount() const;
    std::size_t BodyCount() const { return m_bodies.size(); }

    // Membership: called from the components' OnEnable and OnDisable.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void RebuildShape(Collider& collider);
    void AddBody(RigidBody& body);
    void RemoveBody(RigidBody& body);
    /// Rebuilds a body's shape from its colliders (after a change of its centre of mass).
    void RebuildBody(BodyBackend& body) { RebuildCompound(body); }
    /// Re-reads mass, gravity, kinematic state, centre of mass and rotation locks.
    void RefreshBodyProperties(BodyBackend& body);
    void AddWheel(VehicleWheel& wheel, RigidBody& body);
    void RemoveWheel(VehicleWheel& wheel);

    /// Brings colliders and bodies to their Transforms, moves members whose object changed scene.
    void Sync();
    void Step(float seconds);
    void DeliverEvents() { m_contacts.Deliver(); }
    /// Drops the pairs that the collision matrix no longer allows.
    void DropFilteredPairs();
    ContactTracker& Contacts() { return m_contacts; }

    /// The world pose of a body's centre of mass from its object's Transform.
    static btTransform BodyFrame(const RigidBody& body);

private:
    void AddStandalone(Collider& collider, ColliderBackend& backend, BodyBackend* attachedBody);
    void AttachToBody(Collider& collider, ColliderBackend& backend, BodyBackend& body);
    void DetachFromBody(Collider& collider, ColliderBackend& backend);
    void RebuildCompound(BodyBackend& body);
    void ReaddObject(btCollisionObject& object, ObjectTag& tag);
    /// Adds an object to the Bullet world in the broadphase class of its tag.
    void Join(btCollisionObject& object, ObjectTag& tag);
    void SyncStandalone(Collider& collider, ColliderBackend& backend);
    void SyncBody(BodyBackend& body);
    void PrepareBodies(float seconds);
    void WriteBack();
    void RebuildVehicle(BodyBackend& body);
    void ReadWheels(BodyBackend& body, float seconds);
    void Migrate(Collider& collider);
    void MigrateBody(RigidBody& body);
    void MoveForeignMembers();
    void ReattachSubtree(SceneObject& root, RigidBody* except);

    btDefaultCollisionConfiguration m_config;
    btCollisionDispatcher m_dispatcher;
    PartitionedBroadphase m_broadphase;
    btSequentialImpulseConstraintSolver m_solver;
    btDiscreteDynamicsWorld m_world;
    PairFilter m_filter;
    Scene* m_scene = nullptr;
    float m_lastStep = 0;
    /// Static colliders, triggers and controllers, and bodies, in the order they joined (for determinism).
    std::vector<Collider*> m_standalone;
    std::vector<RigidBody*> m_bodies;
    /// The copies the step walks (syncing may move members to another world or re-add them), kept between steps
    /// so that a step allocates nothing once they have grown. Sync and WriteBack never run inside each other.
    std::vector<Collider*> m_standaloneWalk;
    std::vector<RigidBody*> m_bodyWalk;
    ContactTracker m_contacts;
};

/// The world that holds `scene`'s colliders, or null when it has none.
PhysicsWorldImpl* FindWorld(Scene* scene);
/// The worlds queries search: the active scene's, then the kept objects'.
int QueryWorlds(PhysicsWorldImpl* out[2]);
} // namespace engine::detail
