/*
 * Advances one scene's Bullet world by one step and carries poses both ways between transforms and
 * Bullet. The order in Step matters: Sync pulls in outside changes, PrepareBodies sets kinematic
 * targets, damping and wheel inputs, Bullet steps, WriteBack copies poses and wheel states out,
 * and contacts are collected last. Version numbers link the two ends. Sync acts on a pose only
 * when the transform's version differs from the stored one, and WriteBack stores the version after
 * its own write so that the next Sync does not take it for an outside change.
 */
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Scalar.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/VehicleWheel.h"

#include <cmath>

namespace engine::detail
{
namespace
{
/// Wheel rays: the nearest solid collider that the chassis may touch, never the chassis itself.
class WheelRaycaster final : public btVehicleRaycaster
{
public:
    WheelRaycaster(btDiscreteDynamicsWorld& world, const btCollisionObject& chassis, const ObjectTag& tag)
        : m_world(world), m_chassis(chassis), m_tag(tag)
    {
    }
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override
    {
        Callback callback(from, to, m_chassis, m_tag.layer);
        m_world.rayTest(from, to, callback);
        // Pushed on a miss too, as null, so that entry i stays with wheel i; PrepareBodies empties
        // the list before each step.
        hits.push_back(callback.collider);
        if (!callback.hasHit())
            return nullptr;
        result.m_hitPointInWorld = callback.m_hitPointWorld;
        result.m_hitNormalInWorld = callback.m_hitNormalWorld.normalized();
        result.m_distFraction = callback.m_closestHitFraction;
        return const_cast<btCollisionObject*>(callback.m_collisionObject);
    }
    std::vector<Collider*> hits; ///< per wheel ray of the last step, in wheel order

private:
    struct Callback : btCollisionWorld::ClosestRayResultCallback
    {
        Callback(const btVector3& from, const btVector3& to, const btCollisionObject& self, int layer)
            : ClosestRayResultCallback(from, to), self(self), layer(layer)
        {
        }
        bool needsCollision(btBroadphaseProxy* proxy) const override
        {
            const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            const auto* tag = static_cast<const ObjectTag*>(object->getUserPointer());
            // Replaces Bullet's group and mask test, so what a wheel may stand on is decided here
            // alone: no untagged object, no trigger and no layer that the chassis ignores.
            return object != &self && tag && tag->kind != ObjectTag::Kind::Trigger && !LayersIgnore(layer, tag->layer);
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override
        {
            // For a compound shape Bullet reports the child index in m_triangleIndex, which is
            // what ResolveCollider looks up. The collider is overwritten at each call: Bullet
            // reports only hits closer than the best so far, so the last one is the nearest.
            int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            collider = ResolveCollider(r.m_collisionObject, part);
            return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
        }
        const btCollisionObject& self;
        int layer;
        Collider* collider = nullptr;
    };
    btDiscreteDynamicsWorld& m_world;
    const btCollisionObject& m_chassis;
    const ObjectTag& m_tag;
};
} // namespace

void PhysicsWorldImpl::Sync()
{
    // Copies: syncing may move members to another world or re-add them.
    m_standaloneWalk.assign(m_standalone.begin(), m_standalone.end());
    // An earlier turn of this walk may have moved a later entry to another world or onto a body,
    // so each entry is tested again before use.
    for (Collider* collider : m_standaloneWalk)
        if (ColliderBackend* backend = collider->Backend(); backend && backend->world == this && !backend->body)
            SyncStandalone(*collider, *backend);
    m_bodyWalk.assign(m_bodies.begin(), m_bodies.end());
    for (RigidBody* body : m_bodyWalk)
        if (BodyBackend* backend = body->Backend(); backend && backend->world == this)
            SyncBody(*backend);
}

void PhysicsWorldImpl::SyncStandalone(Collider& collider, ColliderBackend& backend)
{
    SceneObject* object = collider.GetSceneObject();
    if (object->GetScene() != m_scene)
    {
        // Migrate frees the backend that was passed in, so nothing below may run after it.
        Migrate(collider);
        return;
    }
    Transform* t = collider.GetTransform();
    if (t->Version() != backend.transformVersion)
    {
        backend.transformVersion = t->Version();
        // Scale is part of the shape, so a change needs RebuildShape. That may add the collider
        // anew and free this backend, hence the return.
        if (!(t->WorldScale() == backend.scale))
        {
            RebuildShape(collider);
            return;
        }
        btCollisionObject& o = *backend.object;
        o.setWorldTransform(ColliderPose(collider));
        o.setInterpolationWorldTransform(o.getWorldTransform());
        // Static objects sleep and the world updates the bounds of active ones only, so without
        // this call pairs and queries would still use the old place.
        m_world.updateSingleAabb(&o);
    }
    if (object->Layer() != backend.layer)
    {
        backend.layer = object->Layer();
        backend.tag.layer = backend.layer;
        backend.tag.queryLayers = 1u << (backend.layer & 31);
        ReaddObject(*backend.object, backend.tag);
    }
}

void PhysicsWorldImpl::SyncBody(BodyBackend& be)
{
    RigidBody& rb = *be.owner;
    SceneObject* object = rb.GetSceneObject();
    if (object->GetScene() != m_scene)
    {
        MigrateBody(rb);
        return;
    }
    Transform* t = rb.GetTransform();
    if (t->Version() != be.transformVersion)
    {
        be.transformVersion = t->Version();
        btTransform frame = BodyFrame(rb);
        be.body->setWorldTransform(frame);
        // A kinematic body's velocity comes from the change of its pose over the step.
        if (!rb.IsKinematic())
        {
            be.body->setInterpolationWorldTransform(frame);
            be.body->activate(true);
        }
        m_world.updateSingleAabb(be.body.get());
    }
    bool rebuild = false, moved = false;
    btTransform inverse = btTransform::getIdentity(); // set before its first use; g++ cannot see that
    for (std::size_t i = 0; i < be.children.size() && !rebuild; ++i)
    {
        Collider* child = be.children[i];
        ColliderBackend& cb = *child->Backend();
        Transform* ct = child->GetTransform();
        if (ct->Version() == cb.transformVersion && child->GetSceneObject()->Layer() == cb.layer)
            continue;
        cb.transformVersion = ct->Version();
        if (!(ct->WorldScale() == cb.scale) || child->GetSceneObject()->Layer() != cb.layer)
        {
            std::unique_ptr<btCollisionShape> old = std::move(cb.shape);
            cb.scale = ct->WorldScale();
            cb.shape = BuildShape(*child, cb.scale, cb);
            rebuild = true;
            break;
        }
        if (!moved)
            inverse = BodyFrame(rb).inverse();
        btTransform local = inverse * ColliderPose(*child);
        const btTransform& current = be.compound->getChildTransform(static_cast<int>(i));
        // The squared limit 1e-10 is a distance of 1e-5, so rounding in the origin of a child
        // carried along by its body does not count as a move.
        if ((local.getOrigin() - current.getOrigin()).length2() > 1e-10f || !(local.getBasis() == current.getBasis()))
        {
            // The false leaves the compound's bounds stale; they are recomputed once after the
            // loop, however many children moved.
            be.compound->updateChildTransform(static_cast<int>(i), local, false);
            moved = true;
        }
    }
    if (rebuild)
        RebuildCompound(be);
    else if (moved)
    {
        be.compound->recalculateLocalAabb();
        m_world.updateSingleAabb(be.body.get());
    }
    if (object->Layer() != be.layer)
    {
        be.layer = object->Layer();
        be.tag.layer = be.layer;
        ReaddObject(*be.body, be.tag);
    }
}

void PhysicsWorldImpl::PrepareBodies(float seconds)
{
    for (RigidBody* rb : m_bodies)
    {
        BodyBackend& be = *rb->Backend();
        btRigidBody& body = *be.body;
        // Comes after Sync, so a requested target wins over the pose that SyncBody took from the
        // transform. When only one half was requested, the other comes from the transform.
        if (rb->IsKinematic() && (be.hasKinematicTarget || be.hasKinematicRotation))
        {
            const Transform* t = rb->GetTransform();
            Vector3 position = be.hasKinematicTarget ? be.kinematicPosition : t->Position();
            Quaternion rotation = be.hasKinematicRotation ? be.kinematicRotation : t->Rotation();
            Vector3 offset = Vector3::Scale(rb->CenterOfMass(), t->WorldScale());
            body.setWorldTransform(ToBullet(position + rotation * offset, rotation));
        }
        be.preStepVelocity = body.getLinearVelocity();
        if (!rb->IsKinematic() && body.isActive())
        {
            // Dividing never reverses the motion, however strong the damping: damping 2 at 1/64 s
            // leaves v / 1.03125, about 97 percent. Bullet's own damping is set to 0 in
            // RefreshBodyProperties, so the two do not add up.
            if (rb->LinearDamping() > 0)
                body.setLinearVelocity(body.getLinearVelocity() / (1.0f + rb->LinearDamping() * seconds));
            if (rb->AngularDamping() > 0)
                body.setAngularVelocity(body.getAngularVelocity() / (1.0f + rb->AngularDamping() * seconds));
        }
        // Done here and not in AddWheel, so that several wheel changes between steps cost one
        // rebuild and the wheel indices match be.wheels before they are used below.
        if (be.vehicleDirty)
            RebuildVehicle(be);
        if (!be.vehicle)
            continue;
        static_cast<WheelRaycaster*>(be.raycaster.get())->hits.clear();
        for (std::size_t i = 0; i < be.wheels.size(); ++i)
        {
            const VehicleWheel& wheel = *be.wheels[i];
            float radius = std::max(wheel.Radius(), 0.01f);
            int index = static_cast<int>(i);
            // Torque over radius is the force at the rim: 300 at radius 0.5 gives 600. The floor
            // of 0.01 above keeps a zero radius from dividing by zero.
            be.vehicle->applyEngineForce(wheel.MotorTorque() / radius, index);
            // Bullet's brake is the largest rolling impulse of one step.
            be.vehicle->setBrake(std::max(wheel.BrakeTorque(), 0.0f) / radius * seconds, index);
            be.vehicle->setSteeringValue(wheel.SteerAngle() * Scalar::DegToRad, index);
        }
    }
}

void PhysicsWorldImpl::RebuildVehicle(BodyBackend& be)
{
    be.vehicleDirty = false;
    // The vehicle points to the raycaster, so it is freed first, and it leaves the world before
    // that.
    if (be.vehicle)
        m_world.removeVehicle(be.vehicle.get());
    be.vehicle.reset();
    be.raycaster.reset();
    if (be.wheels.empty())
        return;
    RigidBody& rb = *be.owner;
    float mass = std::max(rb.Mass(), 1e-6f);
    be.raycaster = std::make_unique<WheelRaycaster>(m_world, *be.body, be.tag);
    btRaycastVehicle::btVehicleTuning tuning;
    be.vehicle = std::make_unique<btRaycastVehicle>(tuning, be.body.get(), be.raycaster.get());
    be.vehicle->setCoordinateSystem(0, 1, 2);
    btTransform inverse = BodyFrame(rb).inverse();
    for (VehicleWheel* wheel : be.wheels)
    {
        Vector3 center = wheel->GetTransform()->PointToWorld(wheel->Center());
        float travel = std::max(wheel->SuspensionDistance(), 0.01f);
        btWheelInfo& info = be.vehicle->addWheel(inverse * ToBullet(center), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                                 travel, std::max(wheel->Radius(), 0.01f), tuning, false);
        // Bullet scales the spring and damper by the chassis mass.
        const WheelSpring& spring = wheel->SuspensionSpring();
        // A spring of 35000 on a mass of 1400 becomes 25, which Bullet multiplies back to 35000.
        info.m_suspensionStiffness = spring.spring / mass;
        info.m_wheelsDampingCompression = spring.damper / mass;
        info.m_wheelsDampingRelaxation = spring.damper / mass;
        info.m_maxSuspensionTravelCm = travel * 100.0f;
        info.m_maxSuspensionForce = 1e9f;
        info.m_frictionSlip = 1.2f * wheel->ForwardStiffness();
        info.m_rollInfluence = 0.1f;
    }
    m_world.addVehicle(be.vehicle.get());
    // Wheel forces do not wake a body, so a parked chassis that fell asleep would ignore its
    // motor.
    be.body->forceActivationState(DISABLE_DEACTIVATION);
}

void PhysicsWorldImpl::ReadWheels(BodyBackend& be, float seconds)
{
    auto* raycaster = static_cast<WheelRaycaster*>(be.raycaster.get());
    for (std::size_t i = 0; i < be.wheels.size(); ++i)
    {
        int index = static_cast<int>(i);
        const btWheelInfo& info = be.vehicle->getWheelInfo(index);
        VehicleWheel::State& state = be.wheels[i]->RuntimeState();
        state.grounded = info.m_raycastInfo.m_isInContact;
        state.hit.point = FromBullet(info.m_raycastInfo.m_contactPointWS);
        state.hit.normal = FromBullet(info.m_raycastInfo.m_contactNormalWS);
        state.hit.force = info.m_wheelsSuspensionForce;
        // A step of zero length casts no rays and leaves hits empty, hence the size test.
        state.hit.collider = state.grounded && i < raycaster->hits.size() ? raycaster->hits[i] : nullptr;
        // Radians per step to turns per minute: 0.1 over 1/64 s is 6.4 rad/s, about 1.02 turns per
        // second or 61 rpm.
        state.rpm = seconds > 0 ? info.m_deltaRotation / seconds / (2 * Scalar::Pi) * 60.0f : 0.0f;
        // Placing the wheel clears Bullet's contact flag: read the contact first.
        be.vehicle->updateWheelTransform(index, false);
        const btTransform& pose = be.vehicle->getWheelTransformWS(index);
        state.position = FromBullet(pose.getOrigin());
        state.rotation = FromBullet(pose.getRotation());
    }
}

void PhysicsWorldImpl::WriteBack()
{
    for (RigidBody* rb : m_bodies)
    {
        BodyBackend& be = *rb->Backend();
        Transform* t = rb->GetTransform();
        bool kinematicMove = rb->IsKinematic() && (be.hasKinematicTarget || be.hasKinematicRotation);
        // A sleeping body has not moved, so its transform is not written and keeps its version.
        if (kinematicMove || (!rb->IsKinematic() && be.body->isActive()))
        {
            const btTransform& pose = be.body->getWorldTransform();
            Quaternion rotation = FromBullet(pose.getRotation());
            Vector3 offset = Vector3::Scale(rb->CenterOfMass(), t->WorldScale());
            // Undoes BodyFrame: Bullet's origin is the centre of mass, while the transform's is
            // the object's pivot.
            t->SetPose(FromBullet(pose.getOrigin()) - rotation * offset, rotation);
            be.transformVersion = t->Version();
            for (Collider* child : be.children)
                child->Backend()->transformVersion = child->GetTransform()->Version();
        }
        // A kinematic target lasts for one step and must be set again to keep the body moving.
        be.hasKinematicTarget = false;
        be.hasKinematicRotation = false;
        if (be.vehicle)
            ReadWheels(be, m_lastStep);
    }
    // Triggers that ride on a body follow it at once.
    m_standaloneWalk.assign(m_standalone.begin(), m_standalone.end());
    for (Collider* collider : m_standaloneWalk)
        if (ColliderBackend* backend = collider->Backend(); backend && backend->world == this && backend->tag.body)
            SyncStandalone(*collider, *backend);
}

void PhysicsWorldImpl::Step(float seconds)
{
    m_lastStep = seconds;
    Sync();
    PrepareBodies(seconds);
    // With no substeps Bullet makes one step of exactly this length and keeps no remainder for
    // later.
    m_world.stepSimulation(seconds, 0, seconds);
    WriteBack();
    m_contacts.Collect(m_dispatcher);
}
} // namespace engine::detail
