#pragma once

#include "engine/audio/AudioClip.h"
#include "gameplay/actors/Character.h"
#include "gameplay/actors/ZombieTypeInfo.h"

#include <memory>
#include <vector>

class ZombieMoveComponent;
class ZombieFsmComponent;
class ZombieUtilityAIComponent;

/// An ordinary zombie: one of 50 types (hit points and running speed from a shared table), one model per type as
/// children 1 to 50, a blow of 15 to 29, death after a 10-second timer with the type's full hit points as the run's
/// experience. The map takes it from a pool, places it and gives it back (Map).
class Zombie : public Character
{
    ENGINE_COMPONENT(Zombie, Character)
public:
    using TypeInfos = std::vector<ZombieTypeInfo>;

    /// The current type: an index into `_curTypeInfos`.
    int _type = 0;
    /// The table of this object's kind (one of the three shared tables); null before InitMaxHP.
    const TypeInfos* _curTypeInfos = nullptr;
    /// The shared tables, built on first use and kept for the process.
    static inline std::unique_ptr<TypeInfos> _typeInfos;
    static inline std::unique_ptr<TypeInfos> _bossTypeInfos;
    static inline std::unique_ptr<TypeInfos> _bossShruekTypeInfos;
    /// Set when the map first prepares this object for a spawn; cleared when its death completes.
    bool isInit = false;
    /// A blow deals a whole number from attackDamage1 up to but excluding attackDamage2.
    int attackDamage1 = 15;
    int attackDamage2 = 30;
    /// The animation set: 0 crawls, any other value walks.
    int animaType = 1;
    ZombieMoveComponent* moveComponent = nullptr;
    ZombieFsmComponent* fsmComponent = nullptr;
    ZombieUtilityAIComponent* utilityAIComponent = nullptr;
    std::vector<engine::AudioClip*> attackClip;
    engine::AudioClip* eatClip = nullptr;

    static void DeclareFields(engine::FieldList<Zombie>& f);

    /// Character's awake, InitMaxHP, then the move, state-machine and decision components.
    void EntityOnAwake() override;
    void EntityOnUpdate() override {}
    /// Takes damage while alive; a hit shows a reaction unless asleep; the killing hit starts the death.
    void InjuredHP(int value, bool isPlayer, Character* character) override;
    /// Prepares a spawn: no target, full hit points, behaviour, agent and collider on.
    void Init() override;
    /// The end of the death timer: hands the zombie back to the map.
    void DieCallback() override;
    /// Points `_curTypeInfos` at the kind's table and draws the animation set.
    virtual void InitMaxHP();

    /// Shows the model of `type`, hides the previous one, takes the type's hit points and speed; `hp` stays.
    void SetType(int type);
    /// The three tables (built on first use).
    static const TypeInfos& TypeInfosOf(int kind);

protected:
    /// Steps 1, 2 and 4 to 7 of taking damage; `hitReaction` adds step 3.
    void TakeDamage(int value, bool hitReaction);
};
