#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "framework/components/FsmComponent.h"
#include "gameplay/actors/Character.h"

/// The companion dog's state machine as far as the player's order reaches it: where to explore and the request.
class DogFsmComponent : public FsmComponent
{
    ENGINE_TYPE(DogFsmComponent, FsmComponent)
public:
    engine::Vector3 explorePos;
    bool isExplore = false;
};

/// The companion dog: one per scene, reached through `instance`.
class Dog : public Character
{
    ENGINE_COMPONENT(Dog, Character)
public:
    /// The dog of the loaded scene; reads none once its object is gone.
    static inline engine::Ref<Dog> instance;
    DogFsmComponent* fsmComponent = nullptr;

    void EntityOnAwake() override;
};
