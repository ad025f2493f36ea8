/*
 * Defines what happens on entering, updating and leaving each body state, while other components
 * request the states by name. Jump and Attack lock themselves through canChange on entry and
 * unlock in their own update, on landing or near the end of the animation. The states share
 * _vigorTime, which jumping, running and striking reset so that walking must last a second before
 * vigour returns. Death ends the cycle by deactivating the player's components, this one included.
 */
#include "gameplay/actors/PlayerFsmComponent.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "framework/components/AnimaComponent.h"
#include "gameplay/actors/Player.h"
#include "gameplay/actors/PlayerControlComponent.h"
#include "gameplay/actors/PlayerInteractionComponent.h"
#include "gameplay/actors/PlayerMoveComponent.h"
#include "gameplay/actors/PlayerRotaComponent.h"
#include "gameplay/actors/Zombie.h"
#include "ui/hud/UIUser.h"

void PlayerFsmComponent::ComponentOnAwake()
{
    _player = dynamic_cast<Player*>(entity.Get());
    _jumpState = CreateState(
        "Jump", [this] { JumpEnable(); }, [this] { JumpUpdate(); }, nullptr);
    _walkState = CreateState(
        "Walk", [this] { WalkEnable(); }, [this] { WalkUpdate(); }, nullptr);
    _runState = CreateState(
        "Run", [this] { RunEnable(); }, nullptr, [this] { RunDisable(); });
    _attackState = CreateState(
        "Attack", [this] { AttackEnable(); }, [this] { AttackUpdate(); }, [this] { AttackDisable(); });
    _throwState = CreateState(
        "Throw", [this] { ThrowEnable(); }, nullptr, nullptr);
    _dietate = CreateState(
        "Die", [this] { DieEnable(); }, nullptr, nullptr);
    // The five living states each list the other four. Die is in none of these lists and gets no
    // list of its own, so nothing here leads out of it.
    _jumpState->AddState({_walkState, _runState, _attackState, _throwState});
    _walkState->AddState({_jumpState, _runState, _attackState, _throwState});
    _runState->AddState({_jumpState, _walkState, _attackState, _throwState});
    _attackState->AddState({_walkState, _runState, _jumpState, _throwState});
    _throwState->AddState({_walkState, _runState, _attackState, _jumpState});
}

void PlayerFsmComponent::ComponentOnStart()
{
    ForceChange("Walk");
}

namespace
{
engine::Animator* AnimatorOf(Player* player)
{
    return player ? player->animator.Get() : nullptr;
}
} // namespace

int PlayerFsmComponent::FallDamage(float drop, int level)
{
    // The level raises only the threshold, not the rate. At level 0 a drop of 4.5 costs 15; at
    // level 2 a drop of 5 costs nothing, but 5.5 costs 25, still counted from 3.
    if (drop > static_cast<float>(level) + 3)
        return static_cast<int>((drop - 3) * 10);
    return 0;
}

void PlayerFsmComponent::JumpEnable()
{
    _vigorTime = 0;
    if (engine::Animator* a = AnimatorOf(_player))
    {
        a->RaiseTrigger("Jump");
        a->SetBool("Jumping", true);
    }
    // Holds the state until JumpUpdate sees the landing; the walk or run request made each frame
    // would otherwise compete with it.
    _jumpState->canChange = false;
    // The fall is measured from this height, not from the top of the jump, so landing level with
    // the start gives a drop of 0.
    _jumpHight = _player ? _player->GetTransform()->Position().y : 0;
}

void PlayerFsmComponent::JumpUpdate()
{
    PlayerMoveComponent* move = _player ? _player->moveComponent : nullptr;
    // Being grounded is not enough: just after take-off the controller may still report ground
    // while the velocity points up, and the jump would end at once.
    if (!move || !move->isGround || move->groundVelocity.y >= 0)
        return;
    _jumpState->canChange = true;
    if (engine::Animator* a = AnimatorOf(_player))
        a->SetBool("Jumping", false);
    const float drop = _jumpHight - _player->GetTransform()->Position().y;
    if (const int damage = FallDamage(drop, _player->skillData->kuaiQiangShouLv); damage > 0)
        _player->InjuredHP(damage, false, nullptr);
}

void PlayerFsmComponent::WalkEnable()
{
    if (!_player)
        return;
    if (_player->moveComponent)
        _player->moveComponent->moveSpeed = 1.5f;
    if (engine::Animator* a = AnimatorOf(_player))
        a->SetBool("Run", false);
    // Clears the run toggle together with the state, so running has to be asked for anew.
    if (_player->controlComponent)
        _player->controlComponent->Run(false);
}

void PlayerFsmComponent::WalkUpdate()
{
    const float dt = engine::Time::DeltaTime();
    _vigorTime += dt;
    // Regenerates 20 vigour a second after one second in this state, standing still included. The
    // field starts at 10, so a fresh player does not wait.
    if (_vigorTime >= 1 && _player)
        _player->SetVigor(dt * 20);
}

void PlayerFsmComponent::RunEnable()
{
    if (_player && _player->moveComponent)
        _player->moveComponent->moveSpeed = 4;
    if (engine::Animator* a = AnimatorOf(_player))
        a->SetBool("Run", true);
}

void PlayerFsmComponent::RunDisable()
{
    _vigorTime = 0;
}

void PlayerFsmComponent::AttackEnable()
{
    // Locked until AttackUpdate sees the animation nearly done, so a blow cannot be cut short by a
    // walk or run request.
    _attackState->canChange = false;
    if (engine::Animator* a = AnimatorOf(_player))
    {
        a->SetFloat("AttackType", static_cast<float>(engine::Random::Between(0, 3)));
        a->RaiseTrigger("Attack");
        a->SetBool("Attacking", true);
    }
    if (!_player)
        return;
    // Stops the move component's updates for the length of the blow; AttackDisable must switch it
    // on again.
    if (_player->moveComponent)
        _player->moveComponent->active = false;
    _player->SetVigor(-10 * (1 - 0.05f * static_cast<float>(_player->skillData->zhenNanRenLv)));
    // The hit test runs once, on entry, and does not wait for a point in the animation.
    AttackZombie();
}

void PlayerFsmComponent::AttackUpdate()
{
    engine::Animator* a = AnimatorOf(_player);
    if (!a)
        return;
    const engine::AnimatorStateStatus state = a->CurrentState(0);
    // The name check and the transition check keep the progress of a previous or blending
    // animation from releasing the lock early.
    if (state.Name() == "Attack" && state.normalizedTime >= 0.9f && !a->InTransition(0))
    {
        _attackState->canChange = true;
        a->SetBool("Attacking", false);
    }
}

void PlayerFsmComponent::AttackDisable()
{
    _vigorTime = 0;
    if (_player && _player->moveComponent)
        _player->moveComponent->active = true;
}

void PlayerFsmComponent::AttackZombie()
{
    if (!_player || !_player->transBody || !_player->playerCamera)
        return;
    const engine::Vector3 from = _player->transBody->Position();
    const engine::Vector3 forward = _player->playerCamera->GetTransform()->Forward();
    // Each level adds 10% to a base of 10, so level 5 deals 15.
    const int damage = static_cast<int>(10 * (1 + 0.1f * static_cast<float>(_player->skillData->quanWangLv)));
    bool struck = false;
    for (const engine::RayHit& hit : engine::Physics::SweepSphereEvery(from, 0.5f, forward, 0.5f, 0x4000))
    {
        // The collider struck may belong to a child object, so the zombie is searched for upwards
        // from it.
        Zombie* zombie = hit.collider ? hit.collider->GetSceneObject()->FindAbove<Zombie>(true) : nullptr;
        if (!zombie)
            continue;
        zombie->InjuredHP(damage, true, _player);
        struck = true;
    }
    engine::AudioSource* source = _player->audioSource.Get();
    if (!source)
        return;
    const auto& hits = _player->attackHitClips;
    // A strike plays a random hit clip and a miss plays the swing clip; a strike with no hit clips
    // loaded stays silent.
    if (struck && !hits.empty())
    {
        if (engine::AudioClip* clip =
                hits[static_cast<std::size_t>(engine::Random::Between(0, static_cast<int>(hits.size())))])
            source->PlayOverlay(clip);
    }
    else if (!struck && _player->attackClip)
        source->PlayOverlay(_player->attackClip);
}

void PlayerFsmComponent::ThrowEnable()
{
    if (engine::Animator* a = AnimatorOf(_player))
        a->RaiseTrigger("Throw");
}

void PlayerFsmComponent::DieEnable()
{
    if (engine::Animator* a = AnimatorOf(_player))
    {
        a->RaiseTrigger("Die");
        // Resets the blend that PlayerMoveComponent::Move writes, so the body does not keep its
        // walking value.
        a->SetFloat("Move", 0);
    }
    if (!_player)
        return;
    // The list includes this component, so the state machine is deactivated too. Components the
    // player lacks are null and skipped.
    for (ComponentBase* c :
         {static_cast<ComponentBase*>(_player->animaComponent), static_cast<ComponentBase*>(_player->controlComponent),
          static_cast<ComponentBase*>(_player->playerRotaComponent), static_cast<ComponentBase*>(this),
          static_cast<ComponentBase*>(_player->moveComponent),
          static_cast<ComponentBase*>(_player->interactionComponent)})
        if (c)
            c->active = false;
    if (_player->characterController)
        _player->characterController->SetEnabled(false);
    if (_player->audioSource && _player->die)
        _player->audioSource->PlayOverlay(_player->die);
    if (UIUser* bar = UIUser::Instance())
        bar->EntityDisable();
}
