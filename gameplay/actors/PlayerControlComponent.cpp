/*
 * Turns commands into calls on the player's components, the held gun and the dog. Walking,
 * running, the bare-handed blow and the throw are only requested, by setting a state's active
 * flag, which leaves the change to the state machine; aiming, firing and reloading go straight to
 * their targets. Editor drives many of the same operations from keys and mouse, after rebuilding
 * the move direction from zero.
 */
#include "gameplay/actors/PlayerControlComponent.h"

#include "engine/input/Input.h"
#include "framework/components/FsmComponent.h"
#include "gameplay/actors/Dog.h"
#include "gameplay/actors/DogFsmComponent.h"
#include "gameplay/actors/Player.h"
#include "gameplay/actors/PlayerFsmComponent.h"
#include "gameplay/actors/PlayerMoveComponent.h"
#include "gameplay/actors/PlayerRotaComponent.h"
#include "gameplay/combat/Gun.h"
#include "gameplay/data/GameData.h"
#include "gameplay/world/Explore.h"
#include "ui/hud/UIOperation.h"
#include "ui/popups/UIHint.h"

void PlayerControlComponent::ComponentOnAwake()
{
    _player = dynamic_cast<Player*>(entity.Get());
}

void PlayerControlComponent::Request(const char* key) const
{
    if (_player && _player->fsmComponent)
        if (FsmState* state = _player->fsmComponent->GetState(key))
            state->active = true;
}

void PlayerControlComponent::Move()
{
    const PlayerMoveComponent* move = _player ? _player->moveComponent : nullptr;
    if (!move)
        return;
    // Below 10 vigour, or when standing still, this falls back to "Walk"; entering that state
    // calls Run(false), so the run toggle must then be set again.
    Request(move->isRun && _player->vigor >= 10 && move->isMove ? "Run" : "Walk");
}

void PlayerControlComponent::Run(bool state)
{
    if (_player && _player->moveComponent)
        _player->moveComponent->isRun = state;
    // WalkEnable also comes through here, so the control on screen follows a toggle that the state
    // machine cleared.
    if (UIOperation* controls = UIOperation::Instance())
        controls->SetRunState(state);
}

void PlayerControlComponent::Jump()
{
    if (!_player || _player->vigor < 10)
        return;
    // The change is signed, and each skill level takes 5% off the cost: level 4 gives -8 instead
    // of -10.
    _player->SetVigor(-10 * (1 - 0.05f * static_cast<float>(_player->skillData->zhenNanRenLv)));
    if (_player->moveComponent)
        _player->moveComponent->Jump();
    if (_player->audioSource && _player->jumpClip)
        _player->audioSource->PlayOverlay(_player->jumpClip);
}

void PlayerControlComponent::Aim()
{
    if (_player && _player->playerRotaComponent)
        _player->playerRotaComponent->Aim();
}

void PlayerControlComponent::FireStart()
{
    if (!_player)
        return;
    // A held gun takes the press whatever the vigour. Bare hands need 10 here, but the cost is
    // charged in AttackEnable, once the blow really starts.
    if (Gun* gun = _player->curWeapon.Get())
        gun->FireStart();
    else if (_player->vigor >= 10)
        Request("Attack");
}

void PlayerControlComponent::Fire()
{
    if (Gun* gun = _player ? _player->curWeapon.Get() : nullptr)
        gun->Fire();
}

void PlayerControlComponent::FireStop()
{
    if (Gun* gun = _player ? _player->curWeapon.Get() : nullptr)
        gun->FireStop();
}

void PlayerControlComponent::Filling()
{
    if (Gun* gun = _player ? _player->curWeapon.Get() : nullptr)
        gun->Filling();
}

void PlayerControlComponent::Explore()
{
    const SavaData* sava = GameData::savaData.get();
    if (!_player || !sava || sava->dog == -1)
        return;
    engine::Transform* from = _player->FireTrans();
    if (!from)
        return;
    // Used as a world position, not a direction: its distance to the player is compared with the
    // dog's range, and the marker and the dog both receive it.
    const engine::Vector3 target = _player->FireRayDir(from);
    if (engine::Vector3::Distance(target, _player->GetTransform()->Position()) < sava->dogRange)
    {
        // A dog owned but not in this scene, or a player without its marker, has nothing to send or show.
        Dog* dog = Dog::instance.Get();
        ::Explore* marker = _player->explore.Get();
        if (!dog || !dog->fsmComponent || !marker)
            return;
        marker->Show(target);
        // The target and the flag are written first, so they are in place when the state change is
        // forced.
        dog->fsmComponent->explorePos = target;
        dog->fsmComponent->isExplore = true;
        dog->fsmComponent->ForceChange("Explore");
    }
    else if (UIHint* hint = UIHint::Instance())
        hint->Show2("超出距离");
}

void PlayerControlComponent::Throw()
{
    Request("Throw");
}

void PlayerControlComponent::Editor()
{
    using engine::Input;
    using engine::Key;
    // Starting from zero each call lets released keys stop the player and opposite keys cancel
    // out; W with D gives (1, 0, 1), which the move component normalises.
    _move = engine::Vector3::Zero();
    if (Input::KeyHeld(Key::W))
        _move.z += 1;
    if (Input::KeyHeld(Key::S))
        _move.z -= 1;
    if (Input::KeyHeld(Key::A))
        _move.x -= 1;
    if (Input::KeyHeld(Key::D))
        _move.x += 1;
    if (!_player || !_player->moveComponent)
        return;
    _player->moveComponent->Move(_move);
    // Both edges flip the toggle, so starting from off, Shift runs while held.
    if (Input::KeyPressed(Key::LeftShift) || Input::KeyReleased(Key::LeftShift))
        Run(!_player->moveComponent->isRun);
    if (Input::KeyPressed(Key::Space))
        Jump();
    if (Input::ButtonPressed(1))
        Aim();
    if (Input::ButtonPressed(0))
        FireStart();
    if (Input::ButtonHeld(0))
        Fire();
    if (Input::ButtonReleased(0))
        FireStop();
    if (Input::KeyPressed(Key::Digit1))
        _player->SetGun1();
    if (Input::KeyPressed(Key::Digit2))
        _player->SetGun2();
    if (Input::KeyPressed(Key::L))
        Explore();
}
