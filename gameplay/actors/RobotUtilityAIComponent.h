#pragma once

#include "engine/core/Ref.h"
#include "framework/components/UtilityAIComponent.h"

class Robot;

/// A soldier's choice every 0.2 s: idle 10 always; advance 50 while not closer than 3 to its route point; gun fire
/// 100 with a target and a gun in hand, filling 250 when the magazine is empty as well; interaction 80 for a
/// usable interactable to head for. Tool fire gets no score. Then, every frame, the target check.
class RobotUtilityAIComponent : public UtilityAIComponent
{
    ENGINE_TYPE(RobotUtilityAIComponent, UtilityAIComponent)
public:
    engine::Ref<Robot> _robot;
    UtilityNode* _idleNode = nullptr;
    UtilityNode* _advanceNode = nullptr;
    UtilityNode* _interactionNode = nullptr;
    UtilityNode* _gunFireNode = nullptr;
    UtilityNode* _toolFireNode = nullptr;
    UtilityNode* _fillingNode = nullptr;
    /// Seconds to the next change of strategy.
    float _fireTime = 0;
    /// 1 repositions; anything else holds position.
    int _moveStrategy = -1;
    /// 0 standing, 1 crouching, 2 lying.
    int _poseStrategy = -1;

    void ComponentOnAwake() override;
    /// The decision, then the target check from the head with 70.
    void ComponentOnUpdate() override;
    void ComputeScore() override;
    void SetStrategy(int moveStrategy, int poseStrategy);
    /// Fires while the gun points within 10 degrees of the target's head.
    void GunFire();
    /// Every 1 to 3 s a new move strategy (0 or 1) and pose (1 or 2).
    void GunStrategy();
    /// Turns toward the target's head.
    void LookEnemy();

    void IdleEnable();
    void AdvanceEnable();
    void AdvanceUpdate();
    void InteractionEnable();
    void InteractionAction();
    void FireEnable();
    void GunFireAction();
    void ToolFireAction();
    void FillingEnable();

private:
    /// The gun's forward lies strictly within 10 degrees of the target's head.
    bool OnTarget() const;
    void SetAimWeight(float weight) const;
    float AimWeight() const;
    void Request(const char* key) const;
};
