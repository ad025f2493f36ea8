/*
 * Runs the shriek boss by reusing the ordinary machine's touring, run entry and dying, with its
 * own chase and attack. The chase stops at distance 10, where "Attack" calls Shriek, and Shriek
 * writes the player into other zombies' targetCharacter, the field their own machines act on.
 */
#include "gameplay/actors/ZombieBossShriekFsmComponent.h"

#include "engine/core/Time.h"
#include "gameplay/actors/Player.h"
#include "gameplay/actors/Zombie.h"
#include "gameplay/actors/ZombieMoveComponent.h"
#include "gameplay/world/Map.h"

void ZombieBossShriekFsmComponent::ComponentOnAwake()
{
    _zombie = dynamic_cast<Zombie*>(entity.Get());
    _tourState = CreateState(
        "Tour", [this] { TourEnable(); }, [this] { TourUpdate(); }, {});
    _runState = CreateState(
        "Run", [this] { RunEnable(); }, [this] { ShriekRunUpdate(); }, {});
    _attackState = CreateState(
        "Attack", [this] { ShriekAttackEnable(); }, [this] { ShriekAttackUpdate(); }, {});
    _dieState = CreateState("Die", [this] { ShriekDieEnable(); }, {}, {});
    AddState({_tourState, _runState, _attackState, _dieState});
}

// Does not call the base start, which would tie AttackCharacter to the attack clip and make the
// boss deal blows.
void ZombieBossShriekFsmComponent::ComponentOnStart()
{
    DrawNames(true);
    ForceChange("Tour");
}

void ZombieBossShriekFsmComponent::ShriekRunUpdate()
{
    Zombie* zombie = _zombie.Get();
    Character* target = zombie->targetCharacter.Get();
    if (!target)
    {
        Request("Tour");
        return;
    }
    const float d2 = SqrDistance(target);
    // Dropping the target beyond 50 takes effect on the next update, which then asks for "Tour".
    // At 30 the squared distance 900 lies between 100 and 2500, so the boss walks on. Near a dead
    // target it does nothing.
    if (d2 > 50 * 50)
        zombie->targetCharacter = nullptr;
    else if (d2 > 10 * 10)
        zombie->moveComponent->Move(target->GetTransform()->Position());
    else if (target->hp > 0)
        Request("Attack");
}

void ZombieBossShriekFsmComponent::ShriekAttackEnable()
{
    // Locks the state until the wait is over or the target is gone.
    _attackState->canChange = false;
    Play(_attackName);
    _zombie->moveComponent->Stop();
    PlayAttackClip();
    _attackTime = 5;
    Shriek();
}

void ZombieBossShriekFsmComponent::ShriekAttackUpdate()
{
    Character* target = _zombie->targetCharacter.Get();
    if (!target)
    {
        _attackState->canChange = true;
        Request("Tour");
        return;
    }
    _attackTime -= engine::Time::DeltaTime();
    if (_attackTime > 0)
        return;
    if (SqrDistance(target) < 10 * 10 && target->hp > 0)
    {
        // The state is already current, so its entry is called directly to restart clip, timer and
        // shriek. A living target at 8 (64 < 100) brings another shriek; one at 12 sends the boss
        // back to "Run".
        ShriekAttackEnable();
        return;
    }
    _attackState->canChange = true;
    Request("Run");
}

// The range is measured from the player, not from the boss: a zombie 35 away from the player is
// alerted wherever the boss stands.
void ZombieBossShriekFsmComponent::Shriek()
{
    Map* map = Map::Instance();
    Player* player = Player::instance.Get();
    if (!map || !player)
        return;
    const engine::Vector3 at = player->GetTransform()->Position();
    for (int list = 0; list < 2; ++list)
        for (const Map::ZombieInfo& info : *map->GetZombieInfos(list))
        {
            Zombie* zombie = info.zombie.Get();
            // Dead zombies take the target too.
            if (zombie && (zombie->GetTransform()->Position() - at).LengthSquared() < 40 * 40)
                zombie->targetCharacter = player;
        }
}

void ZombieBossShriekFsmComponent::ShriekDieEnable()
{
    Dying();
    // Comes after the shared dying steps and stops the machine itself; Zombie::Init sets it active
    // again for the next spawn.
    active = false;
}
