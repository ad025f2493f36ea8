#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "framework/components/FsmComponent.h"

#include <string>

class Dog;

/// The dog's states: "Idle" (with a variation every 10 to 20 s), "Walk" and "Run" after the player, "Explore" to a
/// point the player sent it to, "Discover" barking at a zombie. Each state links to the other four.
class DogFsmComponent : public FsmComponent
{
    ENGINE_TYPE(DogFsmComponent, FsmComponent)
public:
    engine::Ref<Dog> _dog;
    FsmState* _idleState = nullptr;
    FsmState* _walkState = nullptr;
    FsmState* _runState = nullptr;
    FsmState* _exploreState = nullptr;
    FsmState* _discoverState = nullptr;
    /// Seconds to the next idle variation.
    float _idleTime = 0;
    /// An exploration order is pending.
    bool isExplore = false;
    /// Where the player sent the dog.
    engine::Vector3 explorePos;

    /// The five states, their links and the bark at 0.5 of "Bark" on layer 0.
    void ComponentOnAwake() override;
    /// Forces "Idle".
    void ComponentOnStart() override;
    /// Plays one bark drawn from the dog's clips; nothing without clips.
    void PlayDiscoverClip();

    void IdleEnable();
    void IdleUpdate();
    void WalkEnable();
    void WalkUpdate();
    void RunEnable();
    void RunUpdate();
    void ExploreEnable();
    void DiscoverEnable();
    void DiscoverUpdate();

private:
    /// Records `key` as the dog's state and plays the animator state `anima` on layer 0.
    void Enter(const char* key, const char* anima);
    /// Walk and Run: speed, release the agent and let it turn the dog.
    void Follow(float speed);
    void MoveToPlayer();
};
