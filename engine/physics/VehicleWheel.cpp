/*
 * Connects a wheel to the physics world of the body that carries it and reports what the
 * simulation last wrote back. OnEnable looks up the body and registers the wheel; OnDisable undoes
 * that and clears the state. The getters compute no physics: they read m_state, and m_body decides
 * whether that state counts.
 */
#include "engine/physics/VehicleWheel.h"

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

VehicleWheel::VehicleWheel() = default;

// Leaves the world even if the wheel was never disabled. After an earlier OnDisable the empty
// m_body makes this call a plain reset.
VehicleWheel::~VehicleWheel()
{
    OnDisable();
}

void VehicleWheel::DeclareFields(FieldList<VehicleWheel>& f)
{
    f.Add<&VehicleWheel::m_center>("center");
    f.Add<&VehicleWheel::m_radius>("radius").Above(0);
    f.Add<&VehicleWheel::m_mass>("mass").Above(0);
    f.Add<&VehicleWheel::m_suspensionDistance>("suspensionDistance").AtLeast(0);
    f.Add<&VehicleWheel::m_suspensionSpring>("suspensionSpring");
    f.Add<&VehicleWheel::m_forwardFriction>("forwardFriction");
    f.Add<&VehicleWheel::m_sidewaysFriction>("sidewaysFriction");
    f.Add<&VehicleWheel::m_motorTorque>("motorTorque");
    f.Add<&VehicleWheel::m_brakeTorque>("brakeTorque");
    f.Add<&VehicleWheel::m_steerAngle>("steerAngle");
}

// Without an enabled body that is already in a world, the wheel stays unregistered and its getters
// report no contact and zero rpm.
void VehicleWheel::OnEnable()
{
    RigidBody* body = detail::FindEnabledBody(GetSceneObject());
    if (body && body->Backend() && body->Backend()->world)
        body->Backend()->world->AddWheel(*this, *body);
}

// RemoveWheel must come before the reset, since m_body is the only route from here to the world.
void VehicleWheel::OnDisable()
{
    if (RigidBody* body = m_body.Get(); body && body->Backend() && body->Backend()->world)
        body->Backend()->world->RemoveWheel(*this);
    m_body.Reset();
    m_state = {};
}

RigidBody* VehicleWheel::Body() const
{
    return m_body.Get();
}

bool VehicleWheel::IsGrounded() const
{
    return m_body && m_state.grounded;
}

bool VehicleWheel::GroundContact(WheelContact& hit) const
{
    if (!IsGrounded())
        return false;
    hit = m_state.hit;
    return true;
}

float VehicleWheel::Rpm() const
{
    return m_body ? m_state.rpm : 0.0f;
}

// Until the body has a vehicle, the pose is derived from the Transform with the suspension fully
// out and no spin: an upright object at height 1 with a zero centre and a travel of 0.3 puts the
// wheel at 0.7.
void VehicleWheel::WheelPose(Vector3& position, Quaternion& rotation) const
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
