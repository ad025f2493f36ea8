#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "framework/components/UtilityAIComponent.h"

class Robot;
class Tank;
class ArmorWeapon;

/// A tank crew member's choice every 0.2 s: idle 10 near the route point or without driving rights, else advance
/// 50; fire 60 with a target. Fire comes in bursts: of each drawn time (0.5 to 5 s) the last second fires.
class RobotTankUtilityAIComponent : public UtilityAIComponent
{
    ENGINE_TYPE(RobotTankUtilityAIComponent, UtilityAIComponent)
public:
    engine::Ref<Robot> _robot;
    UtilityNode* _idleNode = nullptr;
    UtilityNode* _fireNode = nullptr;
    UtilityNode* _advanceNode = nullptr;
    /// Burst timer, seconds.
    float _fireTime = 0;
    engine::Ref<Tank> tank;
    ArmorWeapon* armorWeapon = nullptr;

    void ComponentOnAwake() override;
    /// The decision; the target check from the muzzle; a driving seat leaves the tank's motion to the agent.
    void ComponentOnUpdate() override;
    void ComputeScore() override;
    void FireEnable();
    void FireStop();
    void FireAction();
    void Fire();
    void Strategy();
    void AdvanceEnable();
    void AdvanceUpdate();

private:
    engine::Transform* Muzzle() const;
    bool NearPoint() const;
};
