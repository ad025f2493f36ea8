/*
 * Plays out the dog's five states: each enter callback records the state's key, starts its
 * animation and sets up movement, and the update callbacks keep a state going. The states are
 * built at awake and Idle is forced at start; after that, nothing here asks for another state.
 * Walk and Run chase the player, Explore makes a single move to explorePos, and Discover turns the
 * dog towards the zombie held by DogUtilityAIComponent.
 */
#include "gameplay/actors/DogFsmComponent.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "framework/components/AnimaComponent.h"
#include "gameplay/actors/Dog.h"
#include "gameplay/actors/DogMoveComponent.h"
#include "gameplay/actors/DogUtilityAIComponent.h"
#include "gameplay/actors/Player.h"
#include "gameplay/actors/Zombie.h"

void DogFsmComponent::ComponentOnAwake()
{
    // If the owner is not a Dog, `_dog` stays empty and the callbacks below have no dog to act on.
    _dog = dynamic_cast<Dog*>(entity.Get());
    _idleState = CreateState(
        "Idle", [this] { IdleEnable(); }, [this] { IdleUpdate(); }, {});
    _walkState = CreateState(
        "Walk", [this] { WalkEnable(); }, [this] { WalkUpdate(); }, {});
    _runState = CreateState(
        "Run", [this] { RunEnable(); }, [this] { RunUpdate(); }, {});
    _exploreState = CreateState("Explore", [this] { ExploreEnable(); }, {}, {});
    _discoverState = CreateState(
        "Discover", [this] { DiscoverEnable(); }, [this] { DiscoverUpdate(); }, {});
    AddState({_idleState, _walkState, _runState, _exploreState, _discoverState});
    if (Dog* dog = _dog.Get(); dog && dog->animaComponent)
        dog->animaComponent->AddEvent(
            "Bark", 0, 0.5f, 0.5f, [this] { PlayDiscoverClip(); }, nullptr, nullptr, false);
}

void DogFsmComponent::ComponentOnStart()
{
    ForceChange(_idleState);
}

void DogFsmComponent::PlayDiscoverClip()
{
    Dog* dog = _dog.Get();
    if (!dog || dog->barkClips.empty() || !dog->audioSource)
        return;
    // Relies on the upper bound being excluded: three clips give 0, 1 or 2.
    const int i = engine::Random::Between(0, static_cast<int>(dog->barkClips.size()));
    if (engine::AudioClip* clip = dog->barkClips[static_cast<std::size_t>(i)])
        dog->audioSource->PlayOverlay(clip);
}

void DogFsmComponent::Enter(const char* key, const char* anima)
{
    Dog* dog = _dog.Get();
    if (!dog)
        return;
    dog->state = key;
    if (engine::Animator* a = dog->animator.Get())
        a->Play(anima, 0);
}

void DogFsmComponent::IdleEnable()
{
    Enter("Idle", "Idle1");
    if (Dog* dog = _dog.Get(); dog && dog->moveComponent)
        dog->moveComponent->SetStopped(true);
    _idleTime = engine::Random::Between(10.0f, 20.0f);
}

void DogFsmComponent::IdleUpdate()
{
    _idleTime -= engine::Time::DeltaTime();
    if (_idleTime > 0)
        return;
    // The countdown is drawn again before the animator is looked up, so a variation comes every 10
    // to 20 seconds, not on each update after the first expiry.
    _idleTime = engine::Random::Between(10.0f, 20.0f);
    Dog* dog = _dog.Get();
    if (engine::Animator* a = dog ? dog->animator.Get() : nullptr)
        a->CrossFade(engine::Random::Between(2, 4) == 2 ? "Idle2" : "Idle3", 0.2f, 0);
}

void DogFsmComponent::Follow(float speed)
{
    DogMoveComponent* move = _dog ? _dog->moveComponent : nullptr;
    if (!move)
        return;
    move->SetSpeed(speed);
    // Undoes what Idle and Discover set. Without these two calls, a dog leaving Discover would
    // stay stopped, with body turning off.
    move->SetStopped(false);
    move->SetTurnsBody(true);
}

void DogFsmComponent::MoveToPlayer()
{
    Dog* dog = _dog.Get();
    Player* player = Player::instance.Get();
    // Called on each update, because the player's position changes while the dog is under way.
    if (dog && dog->moveComponent && player)
        dog->moveComponent->Move(player->GetTransform()->Position());
}

void DogFsmComponent::WalkEnable()
{
    Enter("Walk", "Walk");
    if (Dog* dog = _dog.Get(); dog && dog->moveComponent)
        Follow(dog->moveComponent->walkSpeed);
}

void DogFsmComponent::WalkUpdate()
{
    MoveToPlayer();
}

void DogFsmComponent::RunEnable()
{
    Enter("Run", "Run");
    if (Dog* dog = _dog.Get(); dog && dog->moveComponent)
        Follow(dog->moveComponent->runSpeed);
}

void DogFsmComponent::RunUpdate()
{
    MoveToPlayer();
}

void DogFsmComponent::ExploreEnable()
{
    Enter("Explore", "Walk");
    Dog* dog = _dog.Get();
    if (!dog || !dog->moveComponent)
        return;
    Follow(dog->moveComponent->walkSpeed);
    // The destination is handed over once, as Explore has no update callback, so explorePos must
    // be set before the state is entered.
    dog->moveComponent->Move(explorePos);
}

void DogFsmComponent::DiscoverEnable()
{
    Enter("Discover", "Bark");
    if (Dog* dog = _dog.Get(); dog && dog->moveComponent)
    {
        dog->moveComponent->SetStopped(true);
        // DiscoverUpdate rotates the body itself, so the move component must not turn it as well.
        dog->moveComponent->SetTurnsBody(false);
    }
}

void DogFsmComponent::DiscoverUpdate()
{
    Dog* dog = _dog.Get();
    Zombie* zombie = dog && dog->utilityAIComponent ? dog->utilityAIComponent->discoverZombie.Get() : nullptr;
    if (!zombie)
        return;
    engine::Transform* t = dog->GetTransform();
    engine::Vector3 to = zombie->GetTransform()->Position() - t->Position();
    // Dropping the height keeps the dog level when the zombie stands higher or lower.
    to.y = 0;
    // A zombie straight above or below leaves a zero vector, which gives no direction to face.
    if (to.LengthSquared() <= 0)
        return;
    // Each update covers 11% of the angle that is left: 90 degrees become about 80, then about 71,
    // so the turn slows as it nears the zombie.
    t->SetRotation(engine::Quaternion::Slerp(t->Rotation(), engine::Quaternion::Facing(to), 0.11f));
}
