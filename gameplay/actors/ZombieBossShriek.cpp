/*
 * Sets up the shrieking boss on the table of kind 2, with damage that shows no reaction; its state
 * machine has no "Hit" state to force.
 */
#include "gameplay/actors/ZombieBossShriek.h"

#include "engine/core/SceneObject.h"
#include "framework/components/AnimaComponent.h"
#include "gameplay/actors/ZombieBossShriekFsmComponent.h"
#include "gameplay/actors/ZombieMoveComponent.h"
#include "gameplay/actors/ZombieUtilityAIComponent.h"
#include "gameplay/world/Map.h"

// Repeats the setup instead of calling Zombie's awake, which would add the ordinary state machine.
// The shriek's machine is stored in the same fsmComponent pointer, so TakeDamage and Init work on
// it unchanged.
void ZombieBossShriek::EntityOnAwake()
{
    animaComponent = EntityAddComponent<AnimaComponent>();
    engine::SceneObject* object = GetSceneObject();
    audioSource = object->GetComponent<engine::AudioSource>();
    animator = object->GetComponent<engine::Animator>();
    characterController = object->GetComponent<engine::CharacterController>();
    moveComponent = EntityAddComponent<ZombieMoveComponent>();
    fsmComponent = EntityAddComponent<ZombieBossShriekFsmComponent>();
    utilityAIComponent = EntityAddComponent<ZombieUtilityAIComponent>();
    InitMaxHP();
}

void ZombieBossShriek::InjuredHP(int value, bool, Character*)
{
    TakeDamage(value, false);
}

void ZombieBossShriek::DieCallback()
{
    isInit = false;
    if (Map* map = Map::Instance())
        map->PushZombie(this);
    else
        EntityDisable();
}

void ZombieBossShriek::InitMaxHP()
{
    _curTypeInfos = &TypeInfosOf(2);
    animaType = 1;
}
