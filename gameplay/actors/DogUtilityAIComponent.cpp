/*
 * Scores five behaviours for the dog and turns the chosen one into a state request on its state
 * machine. ComponentOnAwake has to run first, because ComputeScore adds points to the nodes it
 * creates without checking them. `discoverZombie` carries the barking target from one scoring pass
 * to the next.
 */
#include "gameplay/actors/DogUtilityAIComponent.h"

#include "gameplay/actors/Dog.h"
#include "gameplay/actors/DogFsmComponent.h"
#include "gameplay/actors/Player.h"
#include "gameplay/actors/Zombie.h"
#include "gameplay/data/GameData.h"

void DogUtilityAIComponent::ComponentOnAwake()
{
    _dog = dynamic_cast<Dog*>(entity.Get());
    interval = 1;
    _walkNode = CreateUtilityNode([this] { Start("Walk"); }, {}, {});
    _idleNode = CreateUtilityNode([this] { Start("Idle"); }, {}, {});
    _runNode = CreateUtilityNode([this] { Start("Run"); }, {}, {});
    // Explore does not go through Start, which would clear `isExplore`: the order has to stay
    // pending to score its 120 again on the next pass.
    _exploreNode = CreateUtilityNode(
        [this]
        {
            if (Dog* dog = _dog.Get(); dog && dog->fsmComponent)
                dog->fsmComponent->Request("Explore");
        },
        {}, {});
    _discoverNode = CreateUtilityNode([this] { Start("Discover"); }, {}, {});
}

float DogUtilityAIComponent::Range()
{
    return GameData::savaData ? GameData::savaData->dogRange : 20.0f;
}

void DogUtilityAIComponent::Start(const char* key)
{
    Dog* dog = _dog.Get();
    if (!dog || !dog->fsmComponent)
        return;
    dog->fsmComponent->Request(key);
    dog->fsmComponent->isExplore = false;
}

void DogUtilityAIComponent::ComputeScore()
{
    Dog* dog = _dog.Get();
    Player* player = Player::instance.Get();
    if (!dog)
        return;
    if (InDiscoverState())
        _discoverNode->score += 200;
    if (player)
    {
        const float d = engine::Vector3::Distance(dog->GetTransform()->Position(), player->GetTransform()->Position());
        // With a range of 20, a distance of 4 scores neither idle nor walk, while 25 scores walk
        // 110 and run 999, so running back outweighs even a discovery at 200.
        if (d < 3)
            _idleNode->score += 100;
        if (d > 5)
            _walkNode->score += 110;
        if (d > Range())
            _runNode->score += 999;
    }
    if (dog->fsmComponent && dog->fsmComponent->isExplore)
        _exploreNode->score += 120;
}

bool DogUtilityAIComponent::InDiscoverState()
{
    Map* map = Map::Instance();
    if (!map)
        return false;
    for (int i = 0; i < 3; ++i)
        if (const Map::ZombieInfos* list = map->GetZombieInfos(i); list && ExploreZombie(*list))
            return true;
    return false;
}

bool DogUtilityAIComponent::ExploreZombie(const Map::ZombieInfos& list)
{
    Dog* dog = _dog.Get();
    if (!dog)
        return false;
    const engine::Vector3 at = dog->GetTransform()->Position();
    const float range = Range();
    if (Zombie* kept = discoverZombie.Get())
    {
        if (kept->hp > 0 && engine::Vector3::Distance(at, kept->GetTransform()->Position()) < range - 2)
            return true;
        // Losing the target fails this list only; InDiscoverState goes on to the remaining lists,
        // which may supply a new target in the same pass.
        discoverZombie = nullptr;
        return false;
    }
    for (const Map::ZombieInfo& info : list)
    {
        Zombie* zombie = info.zombie.Get();
        if (zombie && zombie->hp > 0 && engine::Vector3::Distance(at, zombie->GetTransform()->Position()) < range)
        {
            discoverZombie = zombie;
            return true;
        }
    }
    return false;
}
