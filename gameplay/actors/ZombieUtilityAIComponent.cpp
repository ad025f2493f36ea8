/*
 * Scores wandering against attacking and turns the winning node into a state request on the
 * zombie's state machine; the state itself is carried out there.
 */
#include "gameplay/actors/ZombieUtilityAIComponent.h"

#include "gameplay/actors/Zombie.h"
#include "gameplay/actors/ZombieFsmComponent.h"

void ZombieUtilityAIComponent::ComponentOnAwake()
{
    _zombie = dynamic_cast<Zombie*>(entity.Get());
    interval = 0.2f;
    _tourNode = CreateUtilityNode([this] { TourEnable(); }, [this] { TourUpdate(); }, {});
    _attackNode = CreateUtilityNode([this] { AttackEnable(); }, {}, {});
}

void ZombieUtilityAIComponent::ComputeScore()
{
    // With a target the points added are 10 against 50, so attacking outbids wandering; without
    // one, attacking gets nothing.
    _tourNode->score += 10;
    if (Zombie* zombie = _zombie.Get(); zombie && zombie->targetCharacter)
        _attackNode->score += 50;
}

void ZombieUtilityAIComponent::TourUpdate()
{
    if (Zombie* zombie = _zombie.Get(); zombie && zombie->fsmComponent)
        zombie->fsmComponent->Request("Tour");
}

void ZombieUtilityAIComponent::AttackEnable()
{
    if (Zombie* zombie = _zombie.Get(); zombie && zombie->fsmComponent)
        zombie->fsmComponent->Request("Run");
}
