#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "framework/world/ComponentBase.h"

class Robot;
class Tank;
class ArmorWeapon;

/// A soldier's aim of a tank seat: the turret and gun ease toward a point within the seat's limits.
class RobotTankRotaComponent : public ComponentBase
{
    ENGINE_TYPE(RobotTankRotaComponent, ComponentBase)
public:
    engine::Ref<Robot> _robot;
    float _viewX = 0;
    float _viewY = 0;
    engine::Ref<Tank> tank;
    ArmorWeapon* armorWeapon = nullptr;

    void ComponentOnAwake() override;
    void Rota(engine::Vector3 point);
};
