/*
 * Eases a tank seat's two moving parts toward a point, each call making a tenth of the remaining
 * turn.
 */
#include "gameplay/actors/RobotTankRotaComponent.h"

#include "gameplay/actors/MountedAim.h"
#include "gameplay/actors/Robot.h"
#include "gameplay/combat/Tank.h"

void RobotTankRotaComponent::ComponentOnAwake()
{
    _robot = dynamic_cast<Robot*>(entity.Get());
}

void RobotTankRotaComponent::Rota(engine::Vector3 point)
{
    engine::Transform* main = armorWeapon ? armorWeapon->mainBody.Get() : nullptr;
    engine::Transform* vice = armorWeapon ? armorWeapon->viceBody.Get() : nullptr;
    if (!main || !vice)
        return;
    // Both aims are taken before either part turns. The main body's yaw and the vice body's pitch
    // are limited; their other angles pass through unchanged.
    const engine::Vector3 e1 = MountedAim::LookEuler(main, point, false);
    const engine::Vector3 e2 = MountedAim::LookEuler(vice, point, true);
    const float a = MountedAim::Limit(MountedAim::Signed(e2.x), armorWeapon->limitX);
    const float b = MountedAim::Limit(MountedAim::Signed(e1.y), armorWeapon->limitY);
    // With 30 degrees to go, one call leaves 27.
    main->SetLocalRotation(
        engine::Quaternion::Slerp(main->LocalRotation(), engine::Quaternion::FromEuler(e1.x, b, e1.z), 0.1f));
    vice->SetLocalRotation(
        engine::Quaternion::Slerp(vice->LocalRotation(), engine::Quaternion::FromEuler(a, e2.y, e2.z), 0.1f));
}
