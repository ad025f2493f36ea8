/*
 * Keeps a rigid body's settings and passes motion requests on to its Bullet body. Enabling joins
 * the scene's physics world, and disabling or destruction leaves it. Setters store the value
 * first, and those that affect mass properties then have the world re-read them. Motion calls have
 * two paths: with a backend they act on the Bullet body, and without one they read or change the
 * stored velocities. Setting velocities or adding forces and torques is ignored while a backed
 * body is kinematic, as such a body is moved by target poses instead.
 */
#include "engine/physics/RigidBody.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>

namespace engine
{
using detail::FromBullet;
using detail::ToBullet;

RigidBody::RigidBody() = default;

RigidBody::~RigidBody()
{
    if (m_backend && m_backend->world)
        m_backend->world->RemoveBody(*this);
}

void RigidBody::DeclareFields(FieldList<RigidBody>& f)
{
    // Must stay above zero, because an impulse on a body without a backend is divided by it.
    f.Add<&RigidBody::m_mass>("mass").Above(0);
    f.Add<&RigidBody::m_linearDamping>("linearDamping").AtLeast(0);
    f.Add<&RigidBody::m_angularDamping>("angularDamping").AtLeast(0);
    f.Add<&RigidBody::m_useGravity>("useGravity");
    f.Add<&RigidBody::m_isKinematic>("isKinematic");
    f.Add<&RigidBody::m_centerOfMass>("centerOfMass");
    f.Add<&RigidBody::m_lockRotationX>("lockRotationX");
    f.Add<&RigidBody::m_lockRotationY>("lockRotationY");
    f.Add<&RigidBody::m_lockRotationZ>("lockRotationZ");
}

void RigidBody::OnEnable()
{
    // A body whose object is in no scene joins no world here.
    SceneObject* object = GetSceneObject();
    if (object && object->GetScene())
        PhysicsWorld::Of(*object->GetScene()).Impl().AddBody(*this);
}

void RigidBody::OnDisable()
{
    if (m_backend && m_backend->world)
        m_backend->world->RemoveBody(*this);
}

void RigidBody::OnDestroy()
{
    OnDisable();
}

namespace
{
// Does nothing until the body is in a world; the changed setting then just stays in its field.
void Refresh(detail::BodyBackend* backend)
{
    if (backend && backend->world)
        backend->world->RefreshBodyProperties(*backend);
}
} // namespace

void RigidBody::SetMass(float mass)
{
    // The floor keeps the division by mass in AddForce finite when zero or a negative mass is
    // passed.
    m_mass = std::max(mass, 1e-6f);
    Refresh(m_backend.get());
    if (m_backend && m_backend->vehicle)
        m_backend->vehicleDirty = true;
}

void RigidBody::SetLinearDamping(float damping)
{
    m_linearDamping = std::max(damping, 0.0f);
}

void RigidBody::SetAngularDamping(float damping)
{
    m_angularDamping = std::max(damping, 0.0f);
}

void RigidBody::SetUseGravity(bool use)
{
    m_useGravity = use;
    Refresh(m_backend.get());
}

void RigidBody::SetKinematic(bool kinematic)
{
    if (m_isKinematic == kinematic)
        return;
    m_isKinematic = kinematic;
    Refresh(m_backend.get());
}

void RigidBody::SetRotationLocks(bool x, bool y, bool z)
{
    m_lockRotationX = x;
    m_lockRotationY = y;
    m_lockRotationZ = z;
    Refresh(m_backend.get());
}

void RigidBody::SetCenterOfMass(Vector3 local)
{
    m_centerOfMass = local;
    if (!m_backend || !m_backend->world)
        return;
    // The body's frame is its centre of mass: move the frame, keep the object where it is.
    btRigidBody& body = *m_backend->body;
    // BodyFrame derives the pose from the Transform and the new centre, so the field has to be set
    // before this.
    body.setWorldTransform(detail::PhysicsWorldImpl::BodyFrame(*this));
    // Bullet also keeps an interpolation pose; left at the old centre, it would make the shift
    // look like motion.
    body.setInterpolationWorldTransform(body.getWorldTransform());
    // Collider shapes are placed relative to the centre of mass, so they are rebuilt around the
    // new one.
    m_backend->world->RebuildBody(*m_backend);
}

Vector3 RigidBody::Velocity() const
{
    return m_backend ? FromBullet(m_backend->body->getLinearVelocity()) : m_velocity;
}

void RigidBody::SetVelocity(Vector3 velocity)
{
    if (!m_backend)
    {
        m_velocity = velocity;
        return;
    }
    if (m_isKinematic)
        return;
    m_backend->body->setLinearVelocity(ToBullet(velocity));
    // Bullet does not integrate a sleeping body, so without waking it the new velocity would have
    // no effect.
    m_backend->body->activate(true);
}

Vector3 RigidBody::AngularVelocity() const
{
    return m_backend ? FromBullet(m_backend->body->getAngularVelocity()) : m_angularVelocity;
}

void RigidBody::SetAngularVelocity(Vector3 velocity)
{
    if (!m_backend)
    {
        m_angularVelocity = velocity;
        return;
    }
    if (m_isKinematic)
        return;
    btRigidBody& body = *m_backend->body;
    // Bullet's setter does not apply the angular factor, so it is multiplied in here to keep
    // locked axes from turning.
    body.setAngularVelocity(ToBullet(velocity) * body.getAngularFactor());
    body.activate(true);
}

// Adds the spin's share, angular velocity cross offset from the centre of mass, to the linear
// velocity. Turning at 2 rad/s, a point 3 units from the axis gains 6 units per second.
Vector3 RigidBody::PointVelocity(Vector3 worldPoint) const
{
    if (!m_backend)
        return m_velocity + Vector3::Cross(m_angularVelocity, worldPoint - WorldCenterOfMass());
    const btRigidBody& body = *m_backend->body;
    // Despite its name, the Bullet call takes an offset in world axes, measured from the centre of
    // mass.
    return FromBullet(body.getVelocityInLocalPoint(ToBullet(worldPoint) - body.getCenterOfMassPosition()));
}

Vector3 RigidBody::WorldCenterOfMass() const
{
    if (m_backend)
        return FromBullet(m_backend->body->getCenterOfMassPosition());
    const Transform* t = GetTransform();
    // Scale, then rotate, then translate: local centre (0, 1, 0) with scale 2, no rotation and
    // position (5, 0, 0) gives (5, 2, 0).
    return t->Position() + t->Rotation() * Vector3::Scale(m_centerOfMass, t->WorldScale());
}

void RigidBody::AddForce(Vector3 force, ForceKind mode)
{
    if (!m_backend)
    {
        // Only instantaneous modes count without a backend: an impulse of 10 on mass 2 adds 5 to
        // the velocity. Newtons and Accel need a step to act over and are dropped.
        if (mode == ForceKind::Impulse)
            m_velocity += force / m_mass;
        else if (mode == ForceKind::DeltaV)
            m_velocity += force;
        return;
    }
    if (m_isKinematic)
        return;
    btRigidBody& body = *m_backend->body;
    btVector3 f = ToBullet(force);
    switch (mode)
    {
    case ForceKind::Newtons:
        body.applyCentralForce(f);
        break;
    case ForceKind::Accel:
        body.applyCentralForce(f * m_mass);
        break;
    case ForceKind::Impulse:
        body.applyCentralImpulse(f);
        break;
    case ForceKind::DeltaV:
        // Setting the velocity bypasses the linear factor that Bullet applies to forces and
        // impulses, so it is applied by hand.
        body.setLinearVelocity(body.getLinearVelocity() + f * body.getLinearFactor());
        break;
    }
    body.activate(true);
}

void RigidBody::AddLocalForce(Vector3 force, ForceKind mode)
{
    AddForce(GetTransform()->Rotation() * force, mode);
}

void RigidBody::AddForceAtPoint(Vector3 force, Vector3 worldPoint, ForceKind mode)
{
    if (!m_backend)
    {
        // Without a backend the point is ignored: the velocity may change, but no spin is added.
        AddForce(force, mode);
        return;
    }
    if (m_isKinematic)
        return;
    btRigidBody& body = *m_backend->body;
    btVector3 f = ToBullet(force);
    // Bullet expects the lever arm from the centre of mass, not the world point itself.
    btVector3 arm = ToBullet(worldPoint) - body.getCenterOfMassPosition();
    switch (mode)
    {
    case ForceKind::Newtons:
        body.applyForce(f, arm);
        break;
    case ForceKind::Accel:
        body.applyForce(f * m_mass, arm);
        break;
    case ForceKind::Impulse:
        body.applyImpulse(f, arm);
        break;
    case ForceKind::DeltaV:
        // Scaling by mass makes the centre's velocity change equal the argument: 3 on mass 2 is an
        // impulse of 6, which adds 3. The arm still adds spin.
        body.applyImpulse(f * m_mass, arm);
        break;
    }
    body.activate(true);
}

void RigidBody::AddTorque(Vector3 torque, ForceKind mode)
{
    if (!m_backend)
    {
        // Impulse is dropped here too, unlike in AddForce, as turning it into spin would need the
        // inertia tensor.
        if (mode == ForceKind::DeltaV)
            m_angularVelocity += torque;
        return;
    }
    if (m_isKinematic)
        return;
    btRigidBody& body = *m_backend->body;
    btVector3 t = ToBullet(torque);
    // Modes independent of mass act through the world inertia tensor.
    btMatrix3x3 inertia = body.getInvInertiaTensorWorld();
    // The inverse tensor is singular when the body cannot turn about some axis; Accel then applies
    // no torque.
    bool invertible = inertia.determinant() != 0;
    switch (mode)
    {
    case ForceKind::Newtons:
        body.applyTorque(t);
        break;
    case ForceKind::Accel:
        if (invertible)
            body.applyTorque(inertia.inverse() * t);
        break;
    case ForceKind::Impulse:
        body.applyTorqueImpulse(t);
        break;
    case ForceKind::DeltaV:
        body.setAngularVelocity(body.getAngularVelocity() + t * body.getAngularFactor());
        break;
    }
    body.activate(true);
}

void RigidBody::AddLocalTorque(Vector3 torque, ForceKind mode)
{
    AddTorque(GetTransform()->Rotation() * torque, mode);
}

// A kinematic body with a backend only records the target, and a later call replaces an earlier
// one. Otherwise the Transform is set at once.
void RigidBody::MoveKinematic(Vector3 position)
{
    if (m_backend && m_isKinematic)
    {
        m_backend->hasKinematicTarget = true;
        m_backend->kinematicPosition = position;
        return;
    }
    GetTransform()->SetPosition(position);
}

void RigidBody::TurnKinematic(Quaternion rotation)
{
    if (m_backend && m_isKinematic)
    {
        // Has its own flag, so a turn can be requested without a move, and the reverse.
        m_backend->hasKinematicRotation = true;
        m_backend->kinematicRotation = rotation.Normalized();
        return;
    }
    GetTransform()->SetRotation(rotation);
}

bool RigidBody::IsSleeping() const
{
    // A body that is merely about to fall asleep counts as awake, as does one without a backend.
    return m_backend && m_backend->body->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::WakeUp()
{
    if (m_backend)
        m_backend->body->activate(true);
}
} // namespace engine
