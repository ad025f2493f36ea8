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
enum class ForceMode
{
    Force,          ///< newtons (or newton metres), spread over the next fixed step, scaled by 1 / mass
    Acceleration,   ///< units/s^2 (or rad/s^2), spread over the next fixed step, independent of mass
    Impulse,        ///< newton seconds: an instant change of momentum
    VelocityChange, ///< units/s (or rad/s): an instant change of velocity, independent of mass
};

/// A simulated body: the colliders of its object and of the children without a body of their own make its shape.
/// A dynamic body is moved by the simulation and writes its pose into its Transform after each fixed step; moving
/// that Transform from outside teleports it. A kinematic body follows its Transform (or MovePosition and
/// MoveRotation), pushes dynamic bodies and is never pushed.
class RigidBody final : public Component
{
    ENGINE_COMPONENT(RigidBody, Component)
public:
    RigidBody();
    ~RigidBody() override;

    /// Kilograms, > 0.
    float Mass() const { return m_mass; }
    void SetMass(float mass);
    /// Linear drag, 1/s, >= 0: each fixed step the velocity is divided by (1 + drag * step).
    float Drag() const { return m_drag; }
    void SetDrag(float drag);
    /// Angular drag, 1/s, >= 0, applied like Drag to the angular velocity.
    float AngularDrag() const { return m_angularDrag; }
    void SetAngularDrag(float drag);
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
    bool FreezeRotationX() const { return m_freezeRotationX; }
    bool FreezeRotationY() const { return m_freezeRotationY; }
    bool FreezeRotationZ() const { return m_freezeRotationZ; }
    void SetFreezeRotation(bool x, bool y, bool z);

    /// A force at the centre of mass in world axes.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    /// A force in the body's local axes.
    void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
    /// A force at a world point: it also turns the body.
    void AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
    /// A torque in world axes.
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

    /// Kinematic bodies reach this world position at the next fixed step (pushing what is in the way); dynamic
    /// bodies are placed there at once.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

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
    float m_drag = 0.0f;
    float m_angularDrag = 0.05f;
    bool m_useGravity = true;
    bool m_isKinematic = false;
    Vector3 m_centerOfMass{};
    bool m_freezeRotationX = false;
    bool m_freezeRotationY = false;
    bool m_freezeRotationZ = false;
    // Held while the body is not in a world.
    Vector3 m_velocity{};
    Vector3 m_angularVelocity{};
    std::unique_ptr<detail::BodyBackend> m_backend;
};
} // namespace engine
