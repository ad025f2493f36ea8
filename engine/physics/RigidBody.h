#pragma once

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <memory>

namespace engine
{
namespace detail
{
struct BodyBackend;
struct BodyAccess;
} // namespace detail

/// How AddForce and AddTorque apply their vector.
enum class ForceKind
{
    Newtons, ///< newtons (or newton metres), spread over the next fixed step, scaled by 1 / mass
    Accel,   ///< units/s^2 (or rad/s^2), spread over the next fixed step, independent of mass
    Impulse, ///< newton seconds: an instant change of momentum
    DeltaV,  ///< units/s (or rad/s): an instant change of velocity, independent of mass
};

/// A simulated body: the colliders of its object and of the children without a body of their own make its shape.
/// A dynamic body is moved by the simulation and writes its pose into its Transform after each fixed step; moving
/// that Transform from outside teleports it. A kinematic body follows its Transform (or MoveKinematic and
/// TurnKinematic), pushes dynamic bodies and is never pushed.
class RigidBody final : public Component
{
    ENGINE_COMPONENT(RigidBody, Component)
public:
    RigidBody();
    ~RigidBody() override;

    /// Kilograms, > 0.
    float Mass() const { return m_mass; }
    void SetMass(float mass);
    /// Linear damping, 1/s, >= 0: each fixed step the velocity is divided by (1 + damping * step).
    float LinearDamping() const { return m_linearDamping; }
    void SetLinearDamping(float damping);
    /// Angular damping, 1/s, >= 0, applied like the linear damping to the angular velocity.
    float AngularDamping() const { return m_angularDamping; }
    void SetAngularDamping(float damping);
    bool UseGravity() const { return m_useGravity; }
    void SetUseGravity(bool use);
    bool IsKinematic() const { return m_isKinematic; }
    void SetKinematic(bool kinematic);

    /// World velocity, units/s.
    Vector3 Velocity() const;
    void SetVelocity(Vector3 velocity);
    /// World angular velocity, radians/s (right-hand rule in these left-handed axes: a positive y turns
    /// Forward toward Right).
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(Vector3 velocity);
    /// Velocity of a world point moving with the body, units/s.
    Vector3 PointVelocity(Vector3 worldPoint) const;

    /// Centre of mass in the object's local space, scene units.
    Vector3 CenterOfMass() const { return m_centerOfMass; }
    void SetCenterOfMass(Vector3 local);
    Vector3 WorldCenterOfMass() const;

    /// Rotation about the world axes is blocked where set.
    bool LockRotationX() const { return m_lockRotationX; }
    bool LockRotationY() const { return m_lockRotationY; }
    bool LockRotationZ() const { return m_lockRotationZ; }
    void SetRotationLocks(bool x, bool y, bool z);

    /// A force at the centre of mass in world axes.
    void AddForce(Vector3 force, ForceKind mode = ForceKind::Newtons);
    /// A force in the body's local axes.
    void AddLocalForce(Vector3 force, ForceKind mode = ForceKind::Newtons);
    /// A force at a world point: it also turns the body.
    void AddForceAtPoint(Vector3 force, Vector3 worldPoint, ForceKind mode = ForceKind::Newtons);
    /// A torque in world axes.
    void AddTorque(Vector3 torque, ForceKind mode = ForceKind::Newtons);
    void AddLocalTorque(Vector3 torque, ForceKind mode = ForceKind::Newtons);

    /// Kinematic bodies reach this world position at the next fixed step (pushing what is in the way); dynamic
    /// bodies are placed there at once.
    void MoveKinematic(Vector3 position);
    void TurnKinematic(Quaternion rotation);

    bool IsSleeping() const;
    void WakeUp();

    static void DeclareFields(FieldList<RigidBody>& f);

    // Engine internals.
    detail::BodyBackend* Backend() const { return m_backend.get(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend struct detail::BodyAccess;
    float m_mass = 1.0f;
    float m_linearDamping = 0.0f;
    float m_angularDamping = 0.0f;
    bool m_useGravity = true;
    bool m_isKinematic = false;
    Vector3 m_centerOfMass{};
    bool m_lockRotationX = false;
    bool m_lockRotationY = false;
    bool m_lockRotationZ = false;
    // Held while the body is not in a world.
    Vector3 m_velocity{};
    Vector3 m_angularVelocity{};
    std::unique_ptr<detail::BodyBackend> m_backend;
};
} // namespace engine
