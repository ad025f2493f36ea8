#pragma once

#include "engine/core/Ref.h"
#include "framework/components/UtilityAIComponent.h"

class Robot;
class PointWeapon;

/// An emplaced gunner's choice every 0.2 s: idle 10, fire 20 with a target; bursts as a tank crew's. A lost target
/// leaves the trigger held (fire has no stop action).
class RobotPointWeaponUtilityAIComponent : public UtilityAIComponent
{
    ENGINE_TYPE(RobotPointWeaponUtilityAIComponent, UtilityAIComponent)
public:
    engine::Ref<Robot> _robot;
    UtilityNode* _idleNode = nullptr;
    UtilityNode* _fireNode = nullptr;
    float _fireTime = 0;
    engine::Ref<PointWeapon> pointWeapon;

    void ComponentOnAwake() override;
    void ComponentOnUpdate() override;
    void ComputeScore() override;
    void FireAction();
    void Fire();
    void Strategy();
};
