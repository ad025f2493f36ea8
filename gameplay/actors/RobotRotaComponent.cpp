/*
 * Turns a soldier toward a point by easing rotations, with pitch and yaw taken from one shared
 * helper. `Rota` splits them between look pivot and body for aiming; `Look` moves the pivot alone,
 * for walking.
 */
#include "gameplay/actors/RobotRotaComponent.h"

#include "gameplay/actors/Robot.h"
#include "gameplay/combat/Gun.h"

namespace
{
// Part of the remaining turn made per call: 50 degrees off becomes 40, then 32.
constexpr float Share = 0.2f;

/// Pitch and yaw (degrees) of the rotation looking along `dir`; false for a zero direction.
bool PitchYaw(engine::Vector3 dir, float& pitch, float& yaw)
{
    // A zero direction has no rotation; callers then leave the pose as it is.
    if (dir.LengthSquared() <= 0)
        return false;
    const engine::Vector3 e = engine::Quaternion::Facing(dir).ToEuler();
    pitch = e.x;
    yaw = e.y;
    return true;
}
} // namespace

void RobotRotaComponent::ComponentOnAwake()
{
    _robot = dynamic_cast<Robot*>(entity.Get());
}

void RobotRotaComponent::Rota(engine::Vector3 point)
{
    Robot* robot = _robot.Get();
    engine::Transform* lookDir = robot ? robot->transLookDir.Get() : nullptr;
    if (!lookDir)
        return;
    const Gun* gun = robot->curWeapon.Get();
    const engine::Vector3 from = gun ? gun->GetTransform()->Position() : lookDir->Position();
    float pitch = 0, yaw = 0;
    if (!PitchYaw(point - from, pitch, yaw))
        return;
    // Pitch goes to the pivot and yaw to the body, so the body stays upright however high the
    // target is.
    lookDir->SetLocalRotation(
        engine::Quaternion::Slerp(lookDir->LocalRotation(), engine::Quaternion::FromEuler(pitch, 0, 0), Share));
    engine::Transform* body = robot->GetTransform();
    body->SetRotation(engine::Quaternion::Slerp(body->Rotation(), engine::Quaternion::FromEuler(0, yaw, 0), Share));
}

void RobotRotaComponent::Look(engine::Vector3 point)
{
    Robot* robot = _robot.Get();
    engine::Transform* lookDir = robot ? robot->transLookDir.Get() : nullptr;
    const engine::Transform* from = robot ? robot->transBody.Get() : nullptr;
    if (!lookDir || !from)
        return;
    float pitch = 0, yaw = 0;
    if (!PitchYaw(point - from->Position(), pitch, yaw))
        return;
    // The yaw toward the point is dropped for the soldier's own heading, so the pivot only tilts
    // and does not look sideways.
    const float heading = robot->GetTransform()->EulerAngles().y;
    lookDir->SetRotation(
        engine::Quaternion::Slerp(lookDir->Rotation(), engine::Quaternion::FromEuler(pitch, heading, 0), Share));
}
