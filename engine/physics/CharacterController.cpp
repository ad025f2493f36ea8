#include "engine/physics/CharacterController.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>

namespace engine
{
namespace
{
using detail::FromBullet;
using detail::ObjectTag;
using detail::ToBullet;

constexpr int kSlideIterations = 4;
constexpr int kRecoverIterations = 4;

struct SweepHit
{
    bool hit = false;
    float distance = 0;
    Vector3 normal;
    Vector3 point;
};

bool Blocks(const btCollisionObject* object, const btCollisionObject& self, int layer)
{
    const auto* tag = static_cast<const ObjectTag*>(object->getUserPointer());
    return object != &self && tag && tag->kind != ObjectTag::Kind::Trigger && !detail::LayersIgnore(layer, tag->layer);
}

/// Whether `other` can block the controller of `self`: what its sweeps, probes and push-outs see.
bool BlocksProxy(const btBroadphaseProxy* self, const btBroadphaseProxy* other)
{
    const auto* me = static_cast<const btCollisionObject*>(self->m_clientObject);
    return Blocks(static_cast<const btCollisionObject*>(other->m_clientObject), *me,
                  static_cast<const ObjectTag*>(me->getUserPointer())->layer);
}

/// The face under a point of contact, to tell a slope (contact on a face) from the rim of a step.
struct FaceProbe final : btCollisionWorld::ClosestRayResultCallback
{
    FaceProbe(const btVector3& from, const btVector3& to, const btCollisionObject& self, int layer)
        : ClosestRayResultCallback(from, to), self(self), layer(layer)
    {
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        return Blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject), self, layer);
    }
    const btCollisionObject& self;
    int layer;
};

/// The nearest solid obstacle of a swept capsule, ignoring itself, triggers, layers it passes through and surfaces
/// it moves away from (touching contacts at the start).
struct ControllerSweep final : btCollisionWorld::ClosestConvexResultCallback
{
    ControllerSweep(const btCollisionObject& self, int layer, const btVector3& direction)
        : ClosestConvexResultCallback(btVector3(0, 0, 0), direction), self(self), layer(layer), direction(direction)
    {
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto* tag = static_cast<const ObjectTag*>(object->getUserPointer());
        return object != &self && tag && tag->kind != ObjectTag::Kind::Trigger &&
               !detail::LayersIgnore(layer, tag->layer);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override
    {
        btVector3 normal = normalInWorldSpace
                               ? r.m_hitNormalLocal
                               : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (normal.dot(direction) > -1e-4f)
            return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    const btCollisionObject& self;
    int layer;
    btVector3 direction;
};

/// Penetrations of the capsule at its current pose, as a push out of everything it overlaps.
struct Penetrations final : btCollisionWorld::ContactResultCallback
{
    Penetrations(const btCollisionObject& self, int layer) : self(self), layer(layer) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto* tag = static_cast<const ObjectTag*>(object->getUserPointer());
        return object != &self && tag && tag->kind != ObjectTag::Kind::Trigger &&
               !detail::LayersIgnore(layer, tag->layer);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override
    {
        if (cp.getDistance() >= -1e-4f)
            return 0;
        // The normal points from the second object toward the first.
        btVector3 normal = w0->getCollisionObject() == &self ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        btVector3 push = normal * -cp.getDistance();
        for (int axis = 0; axis < 3; ++axis)
        {
            if (push[axis] > maxPush[axis])
                maxPush[axis] = push[axis];
            if (push[axis] < minPush[axis])
                minPush[axis] = push[axis];
        }
        found = true;
        return 0;
    }
    btVector3 Push() const { return maxPush + minPush; }
    const btCollisionObject& self;
    int layer;
    bool found = false;
    btVector3 maxPush{0, 0, 0};
    btVector3 minPush{0, 0, 0};
};

class Motion
{
public:
    Motion(CharacterController& controller, detail::ColliderBackend& backend)
        : m_controller(controller), m_object(*backend.object), m_world(backend.world->World()),
          m_layer(controller.GetSceneObject()->Layer()), m_shape(static_cast<btConvexShape*>(backend.shape.get())),
          m_position(FromBullet(m_object.getWorldTransform().getOrigin()))
    {
        m_gap = std::clamp(controller.SkinWidth(), 0.001f, 0.02f);
        const auto* capsule = static_cast<const btCapsuleShape*>(backend.shape.get());
        m_halfHeight = capsule->getHalfHeight() + capsule->getRadius();
        m_cosSlope = std::cos(std::clamp(controller.SlopeLimit(), 0.0f, 90.0f) * Scalar::DegToRad);
    }

    Vector3 Position() const { return m_position; }
    CollisionFlags Flags() const { return m_flags; }

    void Recover()
    {
        for (int i = 0; i < kRecoverIterations; ++i)
        {
            Place();
            Penetrations callback(m_object, m_layer);
            m_world.contactTest(&m_object, callback);
            if (!callback.found)
                return;
            m_position += FromBullet(callback.Push());
        }
    }

    void Move(Vector3 motion, bool wasGrounded)
    {
        Vector3 horizontal{motion.x, 0, motion.z};
        bool walking = horizontal.LengthSquared() > 1e-12f;
        float lift = wasGrounded && walking ? std::max(m_controller.StepOffset() - m_gap, 0.0f) : 0.0f;
        Vector3 start = m_position;
        if (Attempt(motion, lift, wasGrounded) || lift == 0)
            return;
        // The lift did not end on a step: walk without it.
        m_position = start;
        m_flags = CollisionFlags::None;
        Attempt(motion, 0, wasGrounded);
    }

private:
    /// Up by the climb of this move and the lift, along the ground, then down again; false when a lifted move
    /// ends resting on something that is neither walkable nor a step within reach.
    bool Attempt(Vector3 motion, float lift, bool wasGrounded)
    {
        float up = std::max(motion.y, 0.0f);
        float down = std::max(-motion.y, 0.0f);
        float feet = m_position.y - m_halfHeight;
        float lifted = 0;
        if (up + lift > 0)
        {
            SweepHit hit = Sweep(Vector3::Up(), up + lift);
            float moved = hit.hit ? std::max(hit.distance - m_gap, 0.0f) : up + lift;
            if (hit.hit && moved < up)
                m_flags = m_flags | CollisionFlags::Above;
            m_position.y += moved;
            lifted = std::max(moved - up, 0.0f);
        }
        Vector3 horizontal{motion.x, 0, motion.z};
        if (horizontal.LengthSquared() > 1e-12f)
            Slide(horizontal);
        // Down: back over the lift, the fall of this move, and (walking on ground) a step down.
        float snap = wasGrounded && motion.y <= 0 ? m_controller.StepOffset() : 0.0f;
        float required = lifted + down;
        if (required + snap <= 0)
            return true;
        SweepHit hit = Sweep(Vector3::Down(), required + snap + m_gap);
        bool onFace = hit.hit && OnFace(hit);
        bool walkable = onFace && hit.normal.y >= m_cosSlope - 1e-4f;
        if (lift > 0 && hit.hit && !walkable)
        {
            // Resting on a steep face, or on a rim higher than a step, is no step up.
            if (onFace || hit.point.y - feet > m_controller.StepOffset() + 1e-3f)
                return false;
            walkable = true;
        }
        if (hit.hit && (hit.distance <= required + m_gap || walkable))
        {
            m_position.y -= std::max(hit.distance - m_gap, 0.0f);
            if (hit.normal.y > 1e-3f)
                m_flags = m_flags | CollisionFlags::Below;
        }
        else
            m_position.y -= required;
        return true;
    }

    void Place()
    {
        btTransform pose = m_object.getWorldTransform();
        pose.setOrigin(ToBullet(m_position));
        m_object.setWorldTransform(pose);
    }

    SweepHit Sweep(Vector3 direction, float distance)
    {
        SweepHit result;
        if (distance <= 0)
            return result;
        btTransform from(btQuaternion::getIdentity(), ToBullet(m_position));
        btTransform to(btQuaternion::getIdentity(), ToBullet(m_position + direction * distance));
        ControllerSweep callback(m_object, m_layer, ToBullet(direction));
        m_world.convexSweepTest(m_shape, from, to, callback);
        if (!callback.hasHit())
            return result;
        result.hit = true;
        result.distance = callback.m_closestHitFraction * distance;
        result.normal = FromBullet(callback.m_hitNormalWorld).Normalized();
        result.point = FromBullet(callback.m_hitPointWorld);
        return result;
    }

    /// Whether a contact lies on a face rather than on a rim: the rounded capsule meets a rim with a normal that
    /// matches neither face there, which must not pass for a slope.
    bool OnFace(const SweepHit& hit)
    {
        // Straight down just inside the contact: a slope shows the same normal there, a rim shows its top face.
        // (Bullet rounds the edges of boxes by their margin, so a probe aimed at the rim itself would not tell.)
        Vector3 inward{-hit.normal.x, 0, -hit.normal.z};
        float length = inward.Length();
        inward = length > 1e-4f ? inward * (0.02f / length) : Vector3{};
        btVector3 from = ToBullet(hit.point + inward + Vector3{0, 0.1f, 0});
        FaceProbe probe(from, from - btVector3(0, 0.2f, 0), m_object, m_layer);
        m_world.rayTest(probe.m_rayFromWorld, probe.m_rayToWorld, probe);
        return probe.hasHit() && probe.m_hitNormalWorld.normalized().dot(ToBullet(hit.normal)) > 0.985f;
    }

    /// Moves along the ground plane, sliding along what blocks it; walkable slopes are climbed.
    void Slide(Vector3 motion)
    {
        Vector3 remaining = motion;
        for (int i = 0; i < kSlideIterations; ++i)
        {
            float length = remaining.Length();
            if (length < 1e-6f)
                return;
            Vector3 direction = remaining / length;
            SweepHit hit = Sweep(direction, length + m_gap);
            if (!hit.hit || hit.distance >= length + m_gap)
            {
                m_position += remaining;
                return;
            }
            float moved = std::max(hit.distance - m_gap, 0.0f);
            m_position += direction * moved;
            remaining = direction * (length - moved);
            Vector3 normal = hit.normal;
            if (normal.y < m_cosSlope || !OnFace(hit))
            {
                // Too steep to climb: it blocks like a wall.
                m_flags = m_flags | (normal.y < -1e-3f ? CollisionFlags::Above : CollisionFlags::Sides);
                normal.y = 0;
                normal = normal.Normalized();
                if (normal.LengthSquared() == 0)
                    return;
            }
            remaining -= normal * Vector3::Dot(remaining, normal);
        }
    }

    CharacterController& m_controller;
    btCollisionObject& m_object;
    btDiscreteDynamicsWorld& m_world;
    int m_layer;
    btConvexShape* m_shape;
    Vector3 m_position;
    float m_gap = 0.01f;
    float m_halfHeight = 1.0f;
    float m_cosSlope = 0.7f;
    CollisionFlags m_flags = CollisionFlags::None;
};
} // namespace

void CharacterController::SetRadius(float radius)
{
    m_radius = radius;
    ShapeChanged();
}

void CharacterController::SetHeight(float height)
{
    m_height = height;
    ShapeChanged();
}

ColliderShape CharacterController::Shape() const
{
    ColliderShape s;
    s.kind = ColliderShapeKind::Capsule;
    s.center = Center();
    s.radius = m_radius;
    s.height = m_height;
    s.direction = 1;
    return s;
}

void CharacterController::DeclareFields(FieldList<CharacterController>& f)
{
    f.Add<&CharacterController::m_radius>("radius").AtLeast(0);
    f.Add<&CharacterController::m_height>("height").AtLeast(0);
    f.Add<&CharacterController::m_slopeLimit>("slopeLimit");
    f.Add<&CharacterController::m_stepOffset>("stepOffset").AtLeast(0);
    f.Add<&CharacterController::m_skinWidth>("skinWidth").AtLeast(0);
    f.Add<&CharacterController::m_minStep>("minStep").AtLeast(0);
}

CollisionFlags CharacterController::Move(Vector3 motion)
{
    detail::ColliderBackend* backend = Backend();
    if (!IsLive() || !backend || !backend->world || !backend->object)
    {
        m_velocity = {};
        return CollisionFlags::None;
    }
    if (motion.Length() < m_minStep)
    {
        m_velocity = {};
        return m_flags;
    }
    Transform* t = GetTransform();
    // The capsule may lag the Transform (moved since the last step): start from where the object is.
    btTransform pose = detail::ColliderPose(*this);
    const bool straightDown = motion.x == 0 && motion.z == 0 && motion.y <= 0;
    const Vector3 origin = FromBullet(pose.getOrigin());
    const Vector3 axis = FromBullet(pose.getBasis().getColumn(1));
    detail::PartitionedBroadphase& broadphase = backend->world->Broadphase();
    btBroadphaseProxy* proxy = backend->object->getBroadphaseHandle();
    // The reach of the move's queries around the capsule: the fall and the step down below it, and the face probes.
    const float reach = std::max(m_stepOffset, 0.0f) + std::max(m_skinWidth, 0.0f) - motion.y + 0.2f;
    if (m_resting && straightDown && m_grounded && origin == m_restOrigin && axis == m_restAxis &&
        reach <= m_restReach && broadphase.Unchanged(proxy))
    {
        // The same move from the same place among the same objects ends where it starts. (A turn about the
        // capsule's own axis leaves its box as it is.)
        backend->object->setWorldTransform(pose);
        backend->object->setInterpolationWorldTransform(pose);
        m_velocity = {};
        return m_flags;
    }
    backend->object->setWorldTransform(pose);
    Vector3 offset = origin - t->Position();
    Vector3 start = t->Position();

    Motion solver(*this, *backend);
    solver.Recover();
    solver.Move(motion, m_grounded);
    m_flags = solver.Flags();
    m_grounded = HasFlag(m_flags, CollisionFlags::Below);
    m_resting = straightDown && m_flags == CollisionFlags::Below && solver.Position() == origin;
    m_restOrigin = origin;
    m_restAxis = axis;
    m_restReach = reach;

    Vector3 end = solver.Position() - offset;
    t->SetPosition(end);
    btTransform placed = backend->object->getWorldTransform();
    placed.setOrigin(ToBullet(solver.Position()));
    backend->object->setWorldTransform(placed);
    backend->object->setInterpolationWorldTransform(placed);
    backend->world->World().updateSingleAabb(backend->object.get());
    if (m_resting)
    {
        btVector3 lo, hi;
        backend->object->getCollisionShape()->getAabb(placed, lo, hi);
        broadphase.Watch(proxy, lo - btVector3(reach, reach, reach), hi + btVector3(reach, reach, reach), &BlocksProxy);
    }
    else
        broadphase.Unwatch(proxy);
    backend->transformVersion = t->Version();
    float dt = Time::DeltaTime();
    m_velocity = dt > 0 ? (end - start) / dt : Vector3{};
    return m_flags;
}
} // namespace engine
