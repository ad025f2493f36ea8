#pragma once

#include "engine/core/Ref.h"
#include "framework/components/UtilityAIComponent.h"
#include "gameplay/world/Map.h"

class Dog;
class Zombie;

/// The dog's choice once a second, by its distance d to the player: discover 200 for a living zombie within the
/// dog's range, idle 100 below 3, walk 110 above 5, run 999 beyond the range, explore 120 while an order is
/// pending; with nothing scored walk, created first, wins.
class DogUtilityAIComponent : public UtilityAIComponent
{
    ENGINE_TYPE(DogUtilityAIComponent, UtilityAIComponent)
public:
    engine::Ref<Dog> _dog;
    UtilityNode* _idleNode = nullptr;
    UtilityNode* _walkNode = nullptr;
    UtilityNode* _runNode = nullptr;
    UtilityNode* _exploreNode = nullptr;
    UtilityNode* _discoverNode = nullptr;
    /// The zombie being barked at, or none.
    engine::Ref<Zombie> discoverZombie;

    void ComponentOnAwake() override;
    void ComputeScore() override;
    /// The discovery check over the map's three lists; the first success ends it. False without a map.
    bool InDiscoverState();
    /// Keeps or finds a living zombie of `list` within the dog's range (a kept one must stay within the range less
    /// 2); clears `discoverZombie` and fails otherwise.
    bool ExploreZombie(const Map::ZombieInfos& list);

private:
    /// The dog's range from the progress record (20 without one).
    static float Range();
    /// Requests `key` and clears the exploration order.
    void Start(const char* key);
};
