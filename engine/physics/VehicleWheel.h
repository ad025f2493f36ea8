#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine
{
class RigidBody;
class Collider;

/// The spring that carries a wheel.
struct WheelSpring
{
    /// Newtons per unit of compression, > 0.
    float spring = 35000.0f;
    /// Newton seconds per unit: damps the spring's motion, >= 0.
    float damper = 4500.0f;
    /// Rest point along the suspension travel, 0 (fully out) .. 1 (fully in).
    float targetPosition = 0.5f;
    static void DeclareFields(FieldList<WheelSpring>& f);
};

/// Grip of a tyre in one direction.
struct WheelFriction
{
    /// Multiplies the tyre's grip, >= 0 (1: ordinary road).
    float stiffness = 1.0f;
    static void DeclareFields(FieldList<WheelFriction>& f);
};

/// Where a wheel touches the ground.
struct WheelContact
{
    Vector3 point;
    Vector3 normal;
    /// Suspension force on the body, newtons.
    float force = 0;
    Collider* collider = nullptr;
};

/// A wheel on the rigid body found up the parents (its own object or an ancestor): a ray-cast suspension with
/// tyre friction, driven by motor torque, slowed by brake torque and turned by the steer angle. The wheel hangs
/// from its object's position plus `center` along the body's down axis.
class VehicleWheel final : public Component
{
    ENGINE_COMPONENT(VehicleWheel, Component)
public:
    VehicleWheel();
    ~VehicleWheel() override;

    Vector3 Center() const { return m_center; }
    /// Scene units, > 0.
    float Radius() const { return m_radius; }
    /// Suspension travel, scene units, >= 0.
    float SuspensionDistance() const { return m_suspensionDistance; }
    const WheelSpring& SuspensionSpring() const { return m_suspensionSpring; }
    float ForwardStiffness() const { return m_forwardFriction.stiffness; }
    float SidewaysStiffness() const { return m_sidewaysFriction.stiffness; }
    /// Kilograms; kept for the tyre's inertia, > 0.
    float Mass() const { return m_mass; }

    /// Newton metres on the axle; positive drives forward.
    float MotorTorque() const { return m_motorTorque; }
    void SetMotorTorque(float torque) { m_motorTorque = torque; }
    /// Newton metres, >= 0.
    float BrakeTorque() const { return m_brakeTorque; }
    void SetBrakeTorque(float torque) { m_brakeTorque = torque; }
    /// Degrees about the body's up axis; positive turns right.
    float SteerAngle() const { return m_steerAngle; }
    void SetSteerAngle(float degrees) { m_steerAngle = degrees; }

    /// The body that carries the wheel, or null while it has none.
    RigidBody* Body() const;
    bool IsGrounded() const;
    bool GroundContact(WheelContact& hit) const;
    /// Revolutions per minute.
    float Rpm() const;
    /// World centre and rotation of the wheel (steer and spin included).
    void WheelPose(Vector3& position, Quaternion& rotation) const;

    static void DeclareFields(FieldList<VehicleWheel>& f);

    // Engine internals: the state the body's vehicle writes back after each fixed step.
    struct State
    {
        bool grounded = false;
        WheelContact hit;
        float rpm = 0;
        Vector3 position;
        Quaternion rotation;
    };
    State& RuntimeState() { return m_state; }
    Ref<RigidBody>& RegisteredBody() { return m_body; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Vector3 m_center{};
    float m_radius = 0.5f;
    float m_mass = 20.0f;
    float m_suspensionDistance = 0.3f;
    WheelSpring m_suspensionSpring;
    WheelFriction m_forwardFriction;
    WheelFriction m_sidewaysFriction;
    float m_motorTorque = 0;
    float m_brakeTorque = 0;
    float m_steerAngle = 0;
    State m_state;
    Ref<RigidBody> m_body;
};
} // namespace engine
