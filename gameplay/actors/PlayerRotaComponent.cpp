/*
 * Keeps the player's view as two angles and writes them to the scene once per update. Look input,
 * gun kicks through AddView and the aim assist all change the same pair, which is then wrapped,
 * limited and split: yaw turns the body, pitch turns the look pivot. The later update fades in the
 * IK weight and runs the solvers by hand, after the pose they build on is set. SetAim also selects
 * which speed setting scales the input.
 */
#include "gameplay/actors/PlayerRotaComponent.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/tween/Tweens.h"
#include "gameplay/actors/Player.h"
#include "gameplay/combat/Gun.h"
#include "gameplay/data/GameData.h"
#include "ui/hud/UIReticle.h"

#include <algorithm>
#include <cmath>

void PlayerRotaComponent::ComponentOnAwake()
{
    _touchSize = engine::Screen::Width() / 2;
    _player = dynamic_cast<Player*>(entity.Get());
}

void PlayerRotaComponent::ComponentOnStart()
{
    SetAim(false);
    _viewLimitX = {-360, 360};
    _viewLimitY = {-70, 80};
}

void PlayerRotaComponent::Rota(engine::Vector3 rota)
{
    // Spends the assist's whole allowance: the next step adds its frame time, exceeds the limit
    // and leaves the view alone until the timer is reset for a newly found target.
    if (rota.x != 0 || rota.y != 0 || rota.z != 0)
        _auxiliaryCurTime = _auxiliaryTime;
    RotaComponent::Rota(rota);
}

void PlayerRotaComponent::AddView(float x, float y)
{
    _viewX += x;
    _viewY += y;
    if (_player && _player->transLookDir)
        engine::Tweens::PositionShake(_player->transLookDir.Get(), 0.05f, {0.001f, 0.001f, -y / 10}, 10, 90, false,
                                      true);
}

void PlayerRotaComponent::ComponentOnUpdate()
{
    Mobile();
    if (!_player)
        return;
    const SetData* set = GameData::setData.get();
    const float s = set ? (isAim ? set->aimSpeed : set->viveSpeed) : 1;
    _viewX += _rota.x * s;
    _viewY += _rota.y * s;
    Auxiliary();
    // The wrap comes before the clamp, so with limits of ±360 a yaw of 365 becomes 5 and turning
    // never sticks; a pitch of 85 is held at 80.
    _viewX = std::clamp(std::fmod(_viewX, 360.0f), _viewLimitX.x, _viewLimitX.y);
    _viewY = std::clamp(std::fmod(_viewY, 360.0f), _viewLimitY.x, _viewLimitY.y);
    if (engine::Transform* pivot = _player->transLookDir.Get())
        pivot->SetLocalEulerAngles({-_viewY, 0, 0});
    _player->GetTransform()->SetEulerAngles({0, _viewX, 0});
    // Done after the body's turn, so the pivot takes the head's position as it is with the new
    // yaw.
    if (engine::Transform* pivot = _player->transLookDir.Get())
        if (engine::Transform* head = _player->transHead.Get())
            pivot->SetPosition(head->Position());
    // The delta is used up here, so it is not added a second time by the next update.
    _rota = engine::Vector3::Zero();
}

void PlayerRotaComponent::ComponentOnLastUpdate()
{
    if (!canIK || !_player)
        return;
    // Closes a fifth of the gap to 1 per call: from 0 the weight goes 0.2, 0.36, 0.488. Both
    // solvers get the weight before either of them runs.
    if (weightIK < 1)
        weightIK += (1 - weightIK) * 0.2f;
    engine::AimSolver* aim = _player->ikAim.Get();
    engine::FullBodySolver* body = _player->ikFullBodyBiped.Get();
    if (aim)
        aim->SetPositionWeight(weightIK);
    if (body)
        body->SetPositionWeight(weightIK);
    if (aim)
        aim->Update();
    if (body)
        body->Update();
}

// Sweeps a thin sphere along the camera's view and, for a living character at least 5 units from
// the player, nudges the yaw toward it for a short time. Pitch is never touched. It runs before
// the clamp in the update, so the pull obeys the view limits too.
void PlayerRotaComponent::Auxiliary()
{
    const SetData* set = GameData::setData.get();
    if (!set || set->auxiliaryAim != 1 || !_player || !_player->playerCamera)
        return;
    const engine::Camera& view = *_player->playerCamera;
    const engine::Transform* camera = view.GetTransform();
    const engine::Vector3 forward = camera->Forward();
    // Nothing beyond the far clip is on screen to aim at, and the far clip covers the whole map.
    constexpr float ahead = 5;
    // The sweep starts 5 units ahead of the camera, so its length is cut by the same 5 to end at
    // the far clip; a nearer far clip gives 0, not a negative length.
    const float reach = std::max(view.FarClip() - ahead, 0.0f);
    if (!engine::Physics::SweepSphere(camera->Position() + forward * ahead, 0.4f, forward, _hit, reach,
                                      _player->AimMask()))
        return;
    Character* target = _hit.collider ? _hit.collider->GetSceneObject()->FindAbove<Character>(true) : nullptr;
    if (!target)
    {
        // Hitting something that belongs to no character forgets the target, so meeting the same
        // one again starts a fresh allowance.
        _auxiliaryEntity = nullptr;
        return;
    }
    const engine::Vector3 me = _player->GetTransform()->Position();
    if (target->hp <= 0 || engine::Vector3::Distance(target->GetTransform()->Position(), me) < 5)
        return;
    if (_auxiliaryEntity.Get() != target)
    {
        _auxiliaryEntity = target;
        _auxiliaryCurTime = 0;
    }
    _auxiliaryCurTime += engine::Time::DeltaTime();
    if (_auxiliaryCurTime > _auxiliaryTime)
        return;
    const engine::Vector3 aimAt =
        target->transBody ? target->transBody->Position() : target->GetTransform()->Position();
    const engine::Vector3 look = (aimAt - me) - (me - camera->Position());
    const float yaw = engine::Quaternion::Facing(look, _player->GetTransform()->Forward()).ToEuler().y;
    // Brings the yaw into -180 to below 180: 270 becomes 810, then 90, then -90.
    const float y = std::fmod(std::fmod(yaw, 360.0f) + 360.0f + 180.0f, 360.0f) - 180.0f;
    const float d = engine::Scalar::AngleDifference(_viewX, y);
    // Moves at most 0.05 degrees per frame and lands exactly when closer than that, which prevents
    // jitter around the goal: from 10 toward 10.12 it goes 10.05, 10.10, 10.12.
    if (std::fabs(d) < 0.05f)
        _viewX = y;
    else
        _viewX += d > 0 ? 0.05f : -0.05f;
}

void PlayerRotaComponent::SetAim(bool aim)
{
    // Without a weapon the aim state stays as it was, so isAim and the animator don't drift apart.
    if (!_player || !_player->curWeapon)
        return;
    isAim = aim;
    if (_player->animator)
        _player->animator->SetBool("Aim", aim);
    UIReticle* reticle = UIReticle::Instance();
    if (!reticle)
        return;
    if (!aim)
    {
        reticle->SetState(0, 90);
        return;
    }
    // Module slot 2 decides the aimed view: empty gives state 0 and 75, a value of exactly 1.5
    // gives state 1 and 60, and any other value gives state 2 and 30.
    const std::shared_ptr<GunItem>& item = _player->curGunItem;
    const ModuleItem* sight = item && item->moduleItems.size() > 2 ? item->moduleItems[2].get() : nullptr;
    if (!sight || !sight->moduleData)
        reticle->SetState(0, 75);
    else if (sight->moduleData->value == 1.5f)
        reticle->SetState(1, 60);
    else
        reticle->SetState(2, 30);
}
