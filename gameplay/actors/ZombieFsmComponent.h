#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "framework/components/FsmComponent.h"

#include <string>

class Zombie;
class Character;

/// The state machine of ordinary zombies and bosses: "Sleep", "Tour", "Run", "Attack", "Hit", "Die", "Eat".
/// Every state but "Die" links to the other five; only a reset reaches "Die".
class ZombieFsmComponent : public FsmComponent
{
    ENGINE_TYPE(ZombieFsmComponent, FsmComponent)
public:
    engine::Ref<Zombie> _zombie;
    FsmState* _sleepState = nullptr;
    FsmState* _tourState = nullptr;
    FsmState* _runState = nullptr;
    FsmState* _attackState = nullptr;
    FsmState* _hitState = nullptr;
    FsmState* _dieState = nullptr;
    FsmState* _eatState = nullptr;
    /// Seconds left in the current wandering leg.
    float _tourTime = 0;
    /// The leg's goal, from where the leg began.
    engine::Vector3 _tourPos;
    /// The leg's idle or walk clip has been started.
    bool _tourIdle = false;
    bool _tourWalk = false;
    /// Animator state names in use (drawn at start).
    std::string _idleName, _walkName, _runName, _attackName, _dieName, _hitName;

    void ComponentOnAwake() override;
    /// Draws the names, registers the blow at 0.3 of the attack clip and forces "Tour".
    void ComponentOnStart() override;

    /// The blow: a target closer than 1.3 takes 15 to 29 from the zombie.
    void AttackCharacter();
    /// Plays one attack sound; registered on no state, so a zombie wakes silently.
    void SleepDisable();

    void SleepEnable();
    void SleepUpdate();
    void TourEnable();
    void TourUpdate();
    void RunEnable();
    void RunUpdate();
    void AttackEnable();
    void AttackUpdate();
    void HitEnable();
    void HitUpdate();
    void HitDisable();
    void DieEnable();
    void EatEnable();

protected:
    /// The walking or crawling set; `walking` forces the walking set.
    void DrawNames(bool walking);
    /// Squared distance from the zombie to `character`.
    float SqrDistance(const Character* character) const;
    /// The player within `range` of the zombie becomes its target.
    void Notice(float range);
    void Play(const std::string& name);
    void PlayAttackClip();
    /// The dying steps shared with the shriek boss.
    void Dying();
};
