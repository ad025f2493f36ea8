#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "framework/world/ComponentBase.h"

class Robot;
class PointWeapon;

/// A soldier's aim of an emplaced gun: the turning part eases toward a point within the gun's limits, and the
/// soldier stands at the gun's body hold.
class RobotPointWeaponRotaComponent : public ComponentBase
{
    ENGINE_TYPE(RobotPointWeaponRotaComponent, ComponentBase)
public:
    engine::Ref<Robot> _robot;
    engine::Ref<PointWeapon> pointWeapon;

    void ComponentOnAwake() override;
    void Rota(engine::Vector3 point);
};
