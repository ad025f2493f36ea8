#pragma once

#include "engine/core/Ref.h"
#include "framework/components/UtilityAIComponent.h"

class Zombie;

/// A zombie's choice every 0.2 s: wander (10 points always) or attack (50 more while it has a target).
class ZombieUtilityAIComponent : public UtilityAIComponent
{
    ENGINE_TYPE(ZombieUtilityAIComponent, UtilityAIComponent)
public:
    engine::Ref<Zombie> _zombie;
    UtilityNode* _tourNode = nullptr;
    UtilityNode* _attackNode = nullptr;

    void ComponentOnAwake() override;
    void ComputeScore() override;
    void TourEnable() {}
    /// Requests "Tour", every frame while wandering wins.
    void TourUpdate();
    /// Requests "Run" once when attacking wins.
    void AttackEnable();
};
