/*
 * Plays out a zombie's behaviour as states that share targetCharacter. "Tour" and "Sleep" set the
 * target when they notice the player; "Run" closes in and asks for "Attack" or "Eat", or drops a
 * target that is too far away. States that must finish clear canChange on entry and set it again
 * before they request the next one. Clip names are drawn at the start and kept, so that a state
 * can ask about the very clip it played.
 */
#include "gameplay/actors/ZombieFsmComponent.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavAgent.h"
#include "framework/components/AnimaComponent.h"
#include "gameplay/actors/Player.h"
#include "gameplay/actors/Zombie.h"
#include "gameplay/actors/ZombieMoveComponent.h"
#include "gameplay/actors/ZombieUtilityAIComponent.h"

namespace
{
std::string Numbered(const char* name, int last)
{
    // The upper bound of the draw is excluded, hence the + 1: "Idle" with 3 gives "Idle1" to
    // "Idle3".
    return name + std::to_string(engine::Random::Between(1, last + 1));
}
} // namespace

void ZombieFsmComponent::ComponentOnAwake()
{
    _zombie = dynamic_cast<Zombie*>(entity.Get());
    _sleepState = CreateState(
        "Sleep", [this] { SleepEnable(); }, [this] { SleepUpdate(); }, {});
    _tourState = CreateState(
        "Tour", [this] { TourEnable(); }, [this] { TourUpdate(); }, {});
    _runState = CreateState(
        "Run", [this] { RunEnable(); }, [this] { RunUpdate(); }, {});
    _attackState = CreateState(
        "Attack", [this] { AttackEnable(); }, [this] { AttackUpdate(); }, {});
    _hitState = CreateState(
        "Hit", [this] { HitEnable(); }, [this] { HitUpdate(); }, [this] { HitDisable(); });
    _dieState = CreateState("Die", [this] { DieEnable(); }, {}, {});
    _eatState = CreateState("Eat", [this] { EatEnable(); }, {}, {});
    AddState({_sleepState, _tourState, _runState, _attackState, _hitState, _eatState});
}

// Draws once per start, so each zombie keeps its own gait and blow. Crawlers vary only in their
// attack.
void ZombieFsmComponent::DrawNames(bool walking)
{
    if (walking)
    {
        _idleName = Numbered("Idle", 3);
        _walkName = Numbered("Walk", 2);
        _runName = Numbered("Run", 3);
        _dieName = Numbered("Die", 2);
        _attackName = Numbered("Attack", 3);
        _hitName = "Hit1";
        return;
    }
    _idleName = "ProneIdle";
    _walkName = "ProneWalk";
    _runName = "ProneRun";
    _dieName = "ProneDie";
    _attackName = Numbered("ProneAttack", 2);
    _hitName = "ProneHit";
}

void ZombieFsmComponent::ComponentOnStart()
{
    Zombie* zombie = _zombie.Get();
    // The names must be drawn before the event is added, because the event hangs on _attackName.
    // Drawing a new attack name later would leave the blow on the old clip.
    DrawNames(zombie && zombie->animaType != 0);
    if (zombie && zombie->animaComponent)
        zombie->animaComponent->AddEvent(
            _attackName, 0, 0.3f, 0.3f, [this] { AttackCharacter(); }, {}, {}, false);
    ForceChange("Tour");
}

// Returns the square, so callers compare it with squared ranges. The character must not be null.
float ZombieFsmComponent::SqrDistance(const Character* character) const
{
    return (character->GetTransform()->Position() - _zombie->GetTransform()->Position()).LengthSquared();
}

// The limit itself is outside. From "Tour" the range is 15 times the player's noise: at noise 2
// the player is noticed closer than 30.
void ZombieFsmComponent::Notice(float range)
{
    Player* player = Player::instance.Get();
    if (player && SqrDistance(player) < range * range)
        _zombie->targetCharacter = player;
}

void ZombieFsmComponent::Play(const std::string& name)
{
    if (engine::Animator* animator = _zombie->animator.Get())
        animator->Play(name, 0, 0);
}

void ZombieFsmComponent::PlayAttackClip()
{
    Zombie* zombie = _zombie.Get();
    engine::AudioSource* source = zombie->audioSource.Get();
    // An empty list must return before the draw, which would have no index to give. With four
    // clips the draw gives 0 to 3.
    if (!source || zombie->attackClip.empty())
        return;
    source->PlayOverlay(zombie->attackClip[static_cast<std::size_t>(
        engine::Random::Between(0, static_cast<int>(zombie->attackClip.size())))]);
}

void ZombieFsmComponent::AttackCharacter()
{
    Zombie* zombie = _zombie.Get();
    Character* target = zombie ? zombie->targetCharacter.Get() : nullptr;
    // The distance is tested again when the blow lands, so a target can still step out of it. The
    // reach of 1.3 is a little more than the 1 at which "Run" asks for the attack.
    if (!target || SqrDistance(target) >= 1.3f * 1.3f)
        return;
    target->InjuredHP(engine::Random::Between(zombie->attackDamage1, zombie->attackDamage2), false, zombie);
}

void ZombieFsmComponent::SleepDisable()
{
    PlayAttackClip();
}

void ZombieFsmComponent::SleepEnable()
{
    Play("Sleeping");
    _zombie->moveComponent->Stop();
    // Keeps the sleeper in this state until SleepUpdate has woken it.
    _sleepState->canChange = false;
}

void ZombieFsmComponent::SleepUpdate()
{
    Zombie* zombie = _zombie.Get();
    const bool walking = zombie->animaType != 0;
    if (!zombie->targetCharacter)
    {
        Player* player = Player::instance.Get();
        // Compares squares: the player is heard within 3 times its noise, so at noise 2 closer
        // than 6.
        if (player && SqrDistance(player) < 9 * player->noise * player->noise)
        {
            zombie->targetCharacter = player;
            if (walking)
                Play("SleepUp");
        }
        return;
    }
    // A crawler has no getting-up clip to wait for and is free to change at once.
    if (!walking)
    {
        _sleepState->canChange = true;
        return;
    }
    AnimaComponent* anima = zombie->animaComponent;
    // Also covers a target set from outside, as by a shriek, where the getting-up clip has not
    // been started yet.
    if (!anima->IsPlaying("SleepUp", 0))
        Play("SleepUp");
    else if (anima->PlayEnd("SleepUp", 0))
        _sleepState->canChange = true;
}

void ZombieFsmComponent::TourEnable()
{
    _zombie->moveComponent->SetSpeed(0.5f);
    // Zero makes the first update draw a fresh trip.
    _tourTime = 0;
}

void ZombieFsmComponent::TourUpdate()
{
    Zombie* zombie = _zombie.Get();
    ZombieMoveComponent* move = zombie->moveComponent;
    if (_tourTime <= 0)
    {
        // One draw covers both halves of a trip: the zombie walks until less than 10 seconds are
        // left, then stands. A draw of 25 gives about 15 seconds of walking and 10 of standing.
        _tourTime = engine::Random::Between(10.0f, 30.0f);
        _tourPos = engine::Random::PointInSphere() * 50;
        move->Release();
        _tourIdle = false;
        _tourWalk = false;
        move->Move(zombie->GetTransform()->Position() + _tourPos);
    }
    // The two flags let each half start its clip once; without them it would restart every frame.
    if (_tourTime >= 10 && !_tourWalk)
    {
        _tourWalk = true;
        Play(_walkName);
        move->SetSpeed(0.5f);
    }
    else if (_tourTime < 10 && !_tourIdle)
    {
        _tourIdle = true;
        move->Stop();
        Play(_idleName);
    }
    _tourTime -= engine::Time::DeltaTime();
    if (Player* player = Player::instance.Get())
        Notice(15 * player->noise);
}

void ZombieFsmComponent::RunEnable()
{
    ZombieMoveComponent* move = _zombie->moveComponent;
    // Replaces the touring speed of 0.5 with the running speed that SetType stored.
    move->SetSpeed(move->moveSpeed);
    Play(_runName);
    move->Release();
}

void ZombieFsmComponent::RunUpdate()
{
    Zombie* zombie = _zombie.Get();
    Character* target = zombie->targetCharacter.Get();
    if (!target)
    {
        Request("Tour");
        return;
    }
    const float d2 = SqrDistance(target);
    // Beyond 50 the target is dropped, and the next update asks for "Tour". Above 1 the zombie
    // follows the target's current position; at 1 or less it eats a dead target and attacks a
    // living one.
    if (d2 > 50 * 50)
        zombie->targetCharacter = nullptr;
    else if (d2 > 1)
        zombie->moveComponent->Move(target->GetTransform()->Position());
    else
        Request(target->hp <= 0 ? "Eat" : "Attack");
}

void ZombieFsmComponent::AttackEnable()
{
    // Holds the state until the clip has ended, so a blow is not cut short by an ordinary change.
    _attackState->canChange = false;
    Play(_attackName);
    _zombie->moveComponent->Stop();
    PlayAttackClip();
}

void ZombieFsmComponent::AttackUpdate()
{
    Zombie* zombie = _zombie.Get();
    Character* target = zombie->targetCharacter.Get();
    if (!target)
    {
        _attackState->canChange = true;
        Request("Tour");
        return;
    }
    if (!zombie->animaComponent->PlayEnd(_attackName, 0))
        return;
    // A living target still closer than 1 is struck again by calling the entry directly, as the
    // state is already current. Otherwise "Run" decides, and there a dead target leads to "Eat".
    if (SqrDistance(target) < 1 && target->hp > 0)
    {
        AttackEnable();
        return;
    }
    _attackState->canChange = true;
    Request("Run");
}

void ZombieFsmComponent::HitEnable()
{
    Zombie* zombie = _zombie.Get();
    // Drawn anew for each hit and stored, because HitUpdate asks for the progress of this same
    // clip.
    _hitName = zombie->animaType != 0 ? Numbered("Hit", 3) : "ProneHit";
    _hitState->canChange = false;
    Play(_hitName);
    zombie->moveComponent->Stop();
    // Decisions stay off during the reaction; HitDisable turns them on again.
    zombie->utilityAIComponent->active = false;
}

void ZombieFsmComponent::HitUpdate()
{
    // Leaves at 0.7 rather than at the clip's end. "Run" is requested even without a target; its
    // update then passes on to "Tour".
    if (_zombie->animaComponent->PlayTime(_hitName, 0) >= 0.7f)
    {
        _hitState->canChange = true;
        Request("Run");
    }
}

void ZombieFsmComponent::HitDisable()
{
    _zombie->utilityAIComponent->active = true;
}

// Shared with the shriek boss. Movement is stopped while the agent is still enabled, and only then
// are agent and controller switched off, so the corpse no longer steers or collides. Whatever is
// switched off here has to be switched on again in Zombie::Init, or a reused zombie would stay
// inert.
void ZombieFsmComponent::Dying()
{
    Zombie* zombie = _zombie.Get();
    Play(_dieName);
    zombie->utilityAIComponent->active = false;
    zombie->moveComponent->active = false;
    zombie->moveComponent->Stop();
    if (engine::NavAgent* agent = zombie->moveComponent->GetFindAI())
        agent->SetEnabled(false);
    if (engine::CharacterController* controller = zombie->characterController.Get())
        controller->SetEnabled(false);
}

void ZombieFsmComponent::DieEnable()
{
    Dying();
}

// This state has no update of its own and sets no lock, so the change out of it has to come from
// elsewhere, such as a hit.
void ZombieFsmComponent::EatEnable()
{
    Zombie* zombie = _zombie.Get();
    zombie->moveComponent->Stop();
    Play("Eat");
    if (engine::AudioSource* source = zombie->audioSource.Get())
    {
        source->SetClip(zombie->eatClip);
        source->Play();
    }
}
