/*
 * Keeps a wheel registered with its carrier's physics world while enabled, and answers queries
 * from the state stored by the simulation. Registration runs through the body's backend, so both
 * OnEnable and OnDisable check every link of that chain first. Once the body reference is empty,
 * contact and speed queries fall back to false and zero instead of stale results.
 */
#include "engine/physics/WheelCollider.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine
{
void WheelSpring::DeclareFields(FieldList<WheelSpring>& f)
{
    f.Add<&WheelSpring::spring>("spring");
    f.Add<&WheelSpring::damper>("damper");
    f.Add<&WheelSpring::targetPosition>("targetPosition");
}

void WheelFriction::DeclareFields(FieldList<WheelFriction>& f)
{
    f.Add<&WheelFriction::stiffness>("stiffness");
}

WheelCollider::WheelCollider() = default;

// Repeats the disable step so that the world drops its entry for this wheel before the memory goes
// away.
WheelCollider::~WheelCollider()
{
    OnDisable();
}

void WheelCollider::DeclareFields(FieldList<WheelCollider>& f)
{
    f.Add<&WheelCollider::m_center>("center");
    f.Add<&WheelCollider::m_radius>("radius");
    f.Add<&WheelCollider::m_mass>("mass");
    f.Add<&WheelCollider::m_suspensionDistance>("suspensionDistance");
    f.Add<&WheelCollider::m_suspensionSpring>("suspensionSpring");
    f.Add<&WheelCollider::m_forwardFriction>("forwardFriction");
    f.Add<&WheelCollider::m_sidewaysFriction>("sidewaysFriction");
    f.Add<&WheelCollider::m_motorTorque>("motorTorque");
    f.Add<&WheelCollider::m_brakeTorque>("brakeTorque");
    f.Add<&WheelCollider::m_steerAngle>("steerAngle");
}

// The lookup happens only at this moment: a body that has no world yet leaves the wheel out until
// it is enabled again or registered from elsewhere.
void WheelCollider::OnEnable()
{
    RigidBody* body = detail::FindEnabledBody(GetSceneObject());
    if (body && body->Backend() && body->Backend()->world)
        body->Backend()->world->AddWheel(*this, *body);
}

// The world is reached through m_body, so unregistering has to precede the reset. Clearing m_state
// keeps an old contact from showing up after a later enable.
void WheelCollider::OnDisable()
{
    if (RigidBody* body = m_body.Get(); body && body->Backend() && body->Backend()->world)
        body->Backend()->world->RemoveWheel(*this);
    m_body.Reset();
    m_state = {};
}

RigidBody* WheelCollider::AttachedRigidBody() const
{
    return m_body.Get();
}

bool WheelCollider::IsGrounded() const
{
    return m_body && m_state.grounded;
}

// On false, `hit` is left untouched, so callers must test the result before reading it.
bool WheelCollider::GetGroundHit(WheelHit& hit) const
{
    if (!IsGrounded())
        return false;
    hit = m_state.hit;
    return true;
}

float WheelCollider::Rpm() const
{
    return m_body ? m_state.rpm : 0.0f;
}

// The simulated pose is used only once the body's vehicle exists. The fallback hangs the wheel at
// full travel below its centre and applies steering alone.
void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const
{
    if (m_body && m_body->Backend() && m_body->Backend()->vehicle)
    {
        position = m_state.position;
        rotation = m_state.rotation;
        return;
    }
    const Transform* t = GetTransform();
    position = t->PointToWorld(m_center) - t->Up() * m_suspensionDistance;
    rotation = t->Rotation() * Quaternion::AxisAngle(m_steerAngle, Vector3::Up());
}
} // namespace engine
