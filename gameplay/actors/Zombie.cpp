/*
 * Holds a zombie's life cycle from awake to its return to the map's pool. InitMaxHP picks the
 * table for the kind, SetType reads hit points and speed from it, and Init fills hp and switches
 * on what dying switched off. Damage runs from InjuredHP through TakeDamage, which drives the
 * state machine and starts the death timer; DieCallback ends the cycle. SetType has to come before
 * Init, because Init copies maxHP into hp.
 */
#include "gameplay/actors/Zombie.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/navigation/NavAgent.h"
#include "framework/components/AnimaComponent.h"
#include "gameplay/actors/ZombieFsmComponent.h"
#include "gameplay/actors/ZombieMoveComponent.h"
#include "gameplay/actors/ZombieUtilityAIComponent.h"
#include "gameplay/data/GameData.h"
#include "gameplay/world/Map.h"

namespace
{
// The position in the list is the type number, so inserting or reordering entries changes existing
// types. Type 16, the seventh entry of the second row, has 300 hit points and speed 7.
std::unique_ptr<Zombie::TypeInfos> OrdinaryTable()
{
    // Hit points and running speed of types 0 to 49, ten to a row.
    // clang-format off
    return std::make_unique<Zombie::TypeInfos>(Zombie::TypeInfos{
        {150, 5}, {150, 5}, {180, 5}, {100, 4}, {100, 4}, {150, 5}, {150, 5}, {100, 4}, {150, 5}, {100, 4},
        {100, 4}, {150, 5}, {150, 5}, {150, 5}, {150, 5}, {200, 4.5f}, {300, 7}, {100, 4}, {150, 5}, {100, 4},
        {150, 5}, {100, 4}, {150, 5}, {170, 5}, {150, 5}, {220, 5}, {100, 4}, {150, 4}, {150, 4}, {240, 4.5f},
        {100, 4}, {100, 4}, {100, 4}, {100, 4}, {180, 5}, {220, 5}, {170, 5}, {120, 4}, {150, 5}, {400, 4.3f},
        {200, 5}, {150, 5}, {100, 4}, {100, 4}, {150, 5}, {160, 5}, {100, 4}, {160, 5}, {100, 4}, {150, 5},
    });
    // clang-format on
}
} // namespace

void Zombie::DeclareFields(engine::FieldList<Zombie>& f)
{
    f.Add<&Zombie::attackDamage1>("attackDamage1");
    f.Add<&Zombie::attackDamage2>("attackDamage2");
    f.Add<&Zombie::attackClip>("attackClip");
    f.Add<&Zombie::eatClip>("eatClip");
}

// Kind 1 has three entries, kind 2 one, and any other kind falls to the ordinary table. Each
// zombie keeps a bare pointer to its table, so a table must not be replaced once built.
const Zombie::TypeInfos& Zombie::TypeInfosOf(int kind)
{
    switch (kind)
    {
    case 1:
        if (!_bossTypeInfos)
            _bossTypeInfos = std::make_unique<TypeInfos>(TypeInfos{{700, 3}, {1000, 2.5f}, {1300, 2.5f}});
        return *_bossTypeInfos;
    case 2:
        if (!_bossShruekTypeInfos)
            _bossShruekTypeInfos = std::make_unique<TypeInfos>(TypeInfos{{500, 3.5f}});
        return *_bossShruekTypeInfos;
    default:
        if (!_typeInfos)
            _typeInfos = OrdinaryTable();
        return *_typeInfos;
    }
}

void Zombie::EntityOnAwake()
{
    Character::EntityOnAwake();
    // A virtual call: a boss that inherits this awake gets its own table and animation set here.
    InitMaxHP();
    moveComponent = EntityAddComponent<ZombieMoveComponent>();
    fsmComponent = EntityAddComponent<ZombieFsmComponent>();
    utilityAIComponent = EntityAddComponent<ZombieUtilityAIComponent>();
}

void Zombie::InitMaxHP()
{
    _curTypeInfos = &TypeInfosOf(0);
    // The upper bound is excluded, so the draw gives 0 to 4 and only 0 makes a crawler.
    animaType = engine::Random::Between(0, 5);
}

void Zombie::SetType(int type)
{
    // A table index outside the kind's table would read past it: keep the current type.
    if (!_curTypeInfos || type < 0 || type >= static_cast<int>(_curTypeInfos->size()))
        return;
    // Models sit one place after their type: type 3 is child 4, and child 0 is never touched.
    // Hiding the old model before showing the new one keeps the model visible when the type does
    // not change. A missing child is skipped, but the type's values are still taken.
    engine::Transform* transform = GetTransform();
    if (static_cast<std::size_t>(_type + 1) < transform->ChildCount())
        transform->Child(static_cast<std::size_t>(_type + 1))->GetSceneObject()->SetActive(false);
    if (static_cast<std::size_t>(type + 1) < transform->ChildCount())
        transform->Child(static_cast<std::size_t>(type + 1))->GetSceneObject()->SetActive(true);
    _type = type;
    maxHP = (*_curTypeInfos)[static_cast<std::size_t>(type)].maxHP;
    if (moveComponent)
        moveComponent->moveSpeed = (*_curTypeInfos)[static_cast<std::size_t>(type)].runSpeed;
}

// A pooled zombie comes back with its decisions, movement, agent and controller switched off by
// its death, so each has to be switched on again here.
void Zombie::Init()
{
    targetCharacter = nullptr;
    hp = maxHP;
    if (utilityAIComponent)
        utilityAIComponent->active = true;
    if (fsmComponent)
        fsmComponent->active = true;
    if (moveComponent)
    {
        moveComponent->active = true;
        if (engine::NavAgent* agent = moveComponent->GetFindAI())
            agent->SetEnabled(true);
    }
    if (engine::CharacterController* controller = characterController.Get())
        controller->SetEnabled(true);
}

void Zombie::InjuredHP(int value, bool, Character*)
{
    TakeDamage(value, true);
}

void Zombie::TakeDamage(int value, bool hitReaction)
{
    // Hits on a corpse end here, so one death gives experience and starts the timer only once.
    if (hp <= 0)
        return;
    // The state is read before the hit, since forcing "Hit" below may change it. A sleeper loses
    // hit points without leaving "Sleep".
    const std::string key = fsmComponent && fsmComponent->GetCur() ? fsmComponent->GetCur()->key : std::string();
    hp -= value;
    if (hitReaction && key != "Sleep" && fsmComponent)
        fsmComponent->ForceChange("Hit");
    if (hp > 0)
        return;
    if (key != "Die" && fsmComponent)
        fsmComponent->ResetState("Die");
    // With 20 hit points left, a hit of 30 leaves -10: the death starts, and the run gains the
    // full maxHP, not the 20 that were left.
    StartDie(10);
    GameData::exp += maxHP;
}

void Zombie::DieCallback()
{
    // Cleared before the handover, so the map receives the zombie already marked as not prepared.
    // Without a map it only disables itself.
    isInit = false;
    if (Map* map = Map::Instance())
        map->PushZombie(this);
    else
        EntityDisable();
}
