#pragma once

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "framework/world/WorldEntity.h"

#include <string>
#include <vector>

class AnimaComponent;
class DogMoveComponent;
class DogFsmComponent;
class DogUtilityAIComponent;

/// The companion dog: follows the player, runs to catch up, walks where the player sends it and barks at a living
/// zombie within its range. It has no hit points: bullets, blasts and the soldiers' target checks look for a
/// Character, and the dog is none. One per scene, reached through `instance`.
class Dog : public WorldEntity
{
    ENGINE_COMPONENT(Dog, WorldEntity)
public:
    /// The dog of the loaded scene; reads none once its object is gone.
    static inline engine::Ref<Dog> instance;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::AudioSource> audioSource;
    DogMoveComponent* moveComponent = nullptr;
    DogFsmComponent* fsmComponent = nullptr;
    DogUtilityAIComponent* utilityAIComponent = nullptr;
    AnimaComponent* animaComponent = nullptr;
    /// Bark sounds; one is drawn at each bark.
    std::vector<engine::AudioClip*> barkClips;
    /// The key of the state the dog is in (empty before its first state); listed for inspection only.
    std::string state;

    static void DeclareFields(engine::FieldList<Dog>& f);

    /// Sets `instance`, takes the animator and the sound source, then adds the move, state-machine, decision and
    /// animation-event components, in that order.
    void EntityOnAwake() override;
    /// Shows model `type` (child `type` of "mesh/Dogs"); other models are left as they are. A type outside the
    /// models shows none.
    void SetType(int type);
    /// The number of models under "mesh/Dogs".
    int ModelCount() const;
};
