/*
 * Ties a collider's lifetime and setters to its PhysicsWorld and answers queries about that one
 * shape. Enabling registers it with the scene's world; disabling, destroying or destructing
 * removes it. The setters store a value and then have the world rebuild the shape. Body, bounds
 * and ray queries read the backend that the world side works with, so each also handles a collider
 * with no backend.
 */
#include "engine/physics/Collider.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine
{
Collider::Collider() = default;

Collider::~Collider()
{
    if (m_backend && m_backend->world)
        m_backend->world->RemoveCollider(*this);
    // Runs last, so that raw pointers in touches recorded up to this point, removal included, are
    // nulled before the memory goes.
    detail::ContactTracker::Scrub(*this);
}

void Collider::DeclareFields(FieldList<Collider>& f)
{
    f.Add<&Collider::m_center>("center");
    f.Add<&Collider::m_isTrigger>("isTrigger");
    f.Add<&Collider::m_material>("material");
}

void Collider::OnEnable()
{
    SceneObject* object = GetSceneObject();
    if (object && object->GetScene())
        PhysicsWorld::Of(*object->GetScene()).Impl().AddCollider(*this);
}

void Collider::OnDisable()
{
    if (m_backend && m_backend->world)
        m_backend->world->RemoveCollider(*this);
}

void Collider::OnDestroy()
{
    OnDisable();
}

void Collider::ShapeChanged()
{
    // Outside a world there is nothing to rebuild; the setter has already stored its value in the
    // member.
    if (m_backend && m_backend->world)
        m_backend->world->RebuildShape(*this);
}

void Collider::SetCenter(Vector3 center)
{
    m_center = center;
    ShapeChanged();
}

void Collider::RaiseTrigger(bool trigger)
{
    // An unchanged flag returns early and spares the rebuild.
    if (m_isTrigger == trigger)
        return;
    m_isTrigger = trigger;
    ShapeChanged();
}

void Collider::SetMaterial(const PhysicsMaterial& material)
{
    m_material = material;
    ShapeChanged();
}

RigidBody* Collider::Body() const
{
    // A compound child answers with the body it is part of, otherwise the body in its tag counts.
    // With a backend but neither of these the answer is null; only without a backend is the object
    // searched.
    if (m_backend && m_backend->body)
        return m_backend->body->owner;
    if (m_backend && m_backend->tag.body)
        return m_backend->tag.body->owner;
    return m_backend ? nullptr : detail::FindEnabledBody(GetSceneObject());
}

namespace
{
/// The shape and world pose of a collider in its world (a compound child's pose is its body's times its own).
bool ShapeAndPose(const detail::ColliderBackend& backend, const btCollisionObject*& object, btTransform& pose)
{
    if (backend.body)
    {
        object = backend.body->body.get();
        // Body pose times child pose: with an unrotated body at (10, 0, 0) and a child at (0, 1,
        // 0), the shape sits at (10, 1, 0).
        pose = object->getWorldTransform() * backend.body->compound->getChildTransform(backend.childIndex);
        return true;
    }
    if (!backend.object)
        return false;
    object = backend.object.get();
    pose = object->getWorldTransform();
    return true;
}
} // namespace

Bounds Collider::GetBounds() const
{
    Bounds bounds{GetTransform()->Position(), {}};
    const btCollisionObject* object = nullptr;
    btTransform pose;
    if (!m_backend || !ShapeAndPose(*m_backend, object, pose))
        return bounds;
    btVector3 lo, hi;
    m_backend->shape->getAabb(pose, lo, hi);
    bounds.SetMinMax(detail::FromBullet(lo), detail::FromBullet(hi));
    return bounds;
}

bool Collider::Raycast(Vector3 origin, Vector3 direction, RayHit& hit, float maxDistance) const
{
    const btCollisionObject* object = nullptr;
    btTransform pose;
    float length = direction.Length();
    // Written as a negated comparison so that a NaN length is rejected along with a zero one,
    // before the division below.
    if (!m_backend || !ShapeAndPose(*m_backend, object, pose) || !(length > Scalar::Epsilon))
        return false;
    direction = direction / length;
    if (!std::isfinite(maxDistance))
    {
        btVector3 lo, hi;
        m_backend->shape->getAabb(pose, lo, hi);
        // Bullet needs a finite end point. Distance to the box centre plus the full diagonal
        // reaches past the far side from any origin: 10 units from a unit cube gives about 10 +
        // 1.73 + 1 = 12.73.
        maxDistance = (detail::ToBullet(origin) - (lo + hi) * 0.5f).length() + (hi - lo).length() + 1.0f;
    }
    btVector3 from = detail::ToBullet(origin), to = detail::ToBullet(origin + direction * maxDistance);
    btCollisionWorld::ClosestRayResultCallback callback(from, to);
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                    btTransform(btQuaternion::getIdentity(), to),
                                    const_cast<btCollisionObject*>(object), m_backend->shape.get(), pose, callback);
    if (!callback.hasHit())
        return false;
    // Reached only on a hit, so a miss leaves the caller's value untouched.
    hit = {};
    hit.point = detail::FromBullet(callback.m_hitPointWorld);
    hit.normal = detail::FromBullet(callback.m_hitNormalWorld).Normalized();
    // The fraction runs from 0 to 1 along the ray: 0.25 of a 20-unit ray is a distance of 5.
    hit.distance = callback.m_closestHitFraction * maxDistance;
    hit.collider = const_cast<Collider*>(this);
    hit.rigidBody = Body();
    hit.transform = GetTransform();
    return true;
}
} // namespace engine
