/*
 * Gives an actor its engine parts at awake, guards its target and delays the end of its death.
 * StartDie launches DieCoroutine, which waits and then calls the virtual DieCallback, so the
 * derived class decides what follows.
 */
#include "gameplay/actors/Character.h"

#include "engine/core/SceneObject.h"
#include "framework/components/AnimaComponent.h"

void Character::DeclareFields(engine::FieldList<Character>& f)
{
    f.Add<&Character::hp>("hp");
    f.Add<&Character::maxHP>("maxHP");
    f.Add<&Character::attackDis>("attackDis");
    f.Add<&Character::transHead>("transHead");
    f.Add<&Character::transBody>("transBody");
    f.Add<&Character::targetCharacter>("targetCharacter", engine::FieldFlags::RuntimeOnly);
}

void Character::EntityOnAwake()
{
    engine::SceneObject* object = GetSceneObject();
    audioSource = object->GetComponent<engine::AudioSource>();
    animator = object->GetComponent<engine::Animator>();
    characterController = object->GetComponent<engine::CharacterController>();
    animaComponent = EntityAddComponent<AnimaComponent>();
}

void Character::SetEnemy(Character* character)
{
    // At hp 0 or below the call is ignored, even for null; above 0, null clears the target.
    if (hp > 0)
        targetCharacter = character;
}

engine::Routine Character::DieCoroutine(float time)
{
    co_await engine::Wait(time);
    DieCallback();
}

void Character::StartDie(float time)
{
    StartRoutine(DieCoroutine(time));
}

bool Character::DetectionRange() const
{
    return _bounds.Contains(GetTransform()->Position());
}
