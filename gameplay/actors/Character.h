#pragma once

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Bounds.h"
#include "engine/physics/CharacterController.h"
#include "framework/world/WorldEntity.h"

class AnimaComponent;
class RotaComponent;
class Armor;

/// Base of every actor that has hit points: the player, the soldiers and the zombies. It holds the hit points, the
/// current enemy and the engine parts every actor needs, and declares the operations through which weapons,
/// vehicles and screens act on any actor.
class Character : public WorldEntity
{
    ENGINE_COMPONENT(Character, WorldEntity)
public:
    /// Detection box (world space); only DetectionRange reads it.
    engine::Bounds _bounds;
    /// Animation-time events; added at awake as the actor's first component.
    AnimaComponent* animaComponent = nullptr;
    /// The actor's look component, or null.
    RotaComponent* rotaComponent = nullptr;
    int hp = 100;
    int maxHP = 100;
    /// Attack distance, scene units.
    float attackDis = 0;
    engine::Ref<engine::Transform> transHead;
    /// Melee sweeps start here and shooters aim at it.
    engine::Ref<engine::Transform> transBody;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::CharacterController> characterController;
    /// The current enemy, or none.
    engine::Ref<Character> targetCharacter;

    static void DeclareFields(engine::FieldList<Character>& f);

    /// Takes the object's audio source, animator and character controller, then adds the AnimaComponent.
    void EntityOnAwake() override;

    /// Takes `value` damage; `isPlayer` tells whether the player dealt it, `character` is the attacker or null.
    virtual void InjuredHP(int value, bool isPlayer, Character* character)
    {
        (void)value;
        (void)isPlayer;
        (void)character;
    }
    virtual void AddHP(int value) { (void)value; }
    /// Resets the actor for play.
    virtual void Init() {}
    /// Sets the target only while alive: a dead actor keeps its last target.
    virtual void SetEnemy(Character* character);
    /// Which vehicle hurt the actor.
    virtual void SetArmor(Armor* armor) { (void)armor; }
    /// Runs when the death routine ends.
    virtual void DieCallback() {}

    /// Waits `time` seconds of game time on the actor's own object, then DieCallback; ends with the object's
    /// deactivation.
    engine::Routine DieCoroutine(float time);
    /// Starts DieCoroutine on this entity.
    void StartDie(float time);
    /// The actor's position lies inside `_bounds`.
    bool DetectionRange() const;
};
