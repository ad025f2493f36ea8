/*
 * Sets up the dog's shared instance, engine parts and components at awake, and switches on the
 * model chosen by index.
 */
#include "gameplay/actors/Dog.h"

#include "engine/core/SceneObject.h"
#include "framework/components/AnimaComponent.h"
#include "gameplay/actors/DogFsmComponent.h"
#include "gameplay/actors/DogMoveComponent.h"
#include "gameplay/actors/DogUtilityAIComponent.h"

void Dog::DeclareFields(engine::FieldList<Dog>& f)
{
    f.Add<&Dog::barkClips>("barkClips");
    f.Add<&Dog::state>("state", engine::FieldFlags::RuntimeOnly);
}

void Dog::EntityOnAwake()
{
    instance = this;
    engine::SceneObject* object = GetSceneObject();
    animator = object->GetComponent<engine::Animator>();
    audioSource = object->GetComponent<engine::AudioSource>();
    // Component awakes run after this hook, so DogFsmComponent already finds animaComponent set
    // although it is added last.
    moveComponent = EntityAddComponent<DogMoveComponent>();
    fsmComponent = EntityAddComponent<DogFsmComponent>();
    utilityAIComponent = EntityAddComponent<DogUtilityAIComponent>();
    animaComponent = EntityAddComponent<AnimaComponent>();
}

int Dog::ModelCount() const
{
    const engine::Transform* models = GetTransform()->Find("mesh/Dogs");
    return models ? static_cast<int>(models->ChildCount()) : 0;
}

void Dog::SetType(int type)
{
    // With three models, types 0 to 2 pass. A missing "mesh/Dogs" counts as zero models, so the
    // unchecked Find below is reached only when the node exists.
    if (type < 0 || type >= ModelCount())
        return;
    GetTransform()->Find("mesh/Dogs")->Child(static_cast<std::size_t>(type))->GetSceneObject()->SetActive(true);
}
