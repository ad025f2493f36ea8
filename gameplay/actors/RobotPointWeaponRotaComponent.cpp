/*
 * Eases an emplaced gun's turning part toward a point and then places the soldier at the gun.
 */
#include "gameplay/actors/RobotPointWeaponRotaComponent.h"

#include "gameplay/actors/MountedAim.h"
#include "gameplay/actors/Robot.h"
#include "gameplay/combat/PointWeapon.h"

void RobotPointWeaponRotaComponent::ComponentOnAwake()
{
    _robot = dynamic_cast<Robot*>(entity.Get());
}

void RobotPointWeaponRotaComponent::Rota(engine::Vector3 point)
{
    PointWeapon* gun = pointWeapon.Get();
    engine::Transform* turn = gun ? gun->weaponBodyY.Get() : nullptr;
    if (!turn)
        return;
    const engine::Vector3 e = MountedAim::LookEuler(turn, point, false);
    // Limited before easing, so the rotation aimed for stays within the gun's limits.
    const float a = MountedAim::Limit(MountedAim::Signed(e.x), gun->limitX);
    const float b = MountedAim::Limit(MountedAim::Signed(e.y), gun->limitY);
    // One call covers a twentieth of the remaining turn: 40 degrees off becomes 38.
    turn->SetLocalRotation(
        engine::Quaternion::Slerp(turn->LocalRotation(), engine::Quaternion::FromEuler(a, b, e.z), 0.05f));
    if (Robot* robot = _robot.Get())
        gun->StandAt(robot->GetTransform());
}
