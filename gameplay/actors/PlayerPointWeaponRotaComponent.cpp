/*
 * Turns look input into the pose of an emplaced gun. Each update lets Mobile take the touch look,
 * then AimStep adds it to the yaw and pitch, which are stored on the gun itself and not here.
 * SetAim only swaps the camera point and the reticle; AimStep then moves the camera there over
 * several frames.
 */
#include "gameplay/actors/PlayerPointWeaponRotaComponent.h"

#include "framework/managers/UIManager.h"
#include "gameplay/actors/Player.h"
#include "gameplay/combat/PointWeapon.h"
#include "gameplay/data/GameData.h"

#include <algorithm>

void PlayerPointWeaponRotaComponent::ComponentOnAwake()
{
    RotaComponent::ComponentOnAwake();
    _player = dynamic_cast<Player*>(entity.Get());
}

void PlayerPointWeaponRotaComponent::ComponentOnUpdate()
{
    Mobile();
    AimStep();
}

void PlayerPointWeaponRotaComponent::SetAim(bool aim)
{
    isAim = aim;
    if (pointWeapon)
        cameraTrans = aim ? pointWeapon->cameraAim : pointWeapon->cameraDef;
    if (UIBase* reticle = UIManager::Instance()->Get("Reticle"))
    {
        if (aim)
            reticle->EntityDisable();
        else
            reticle->EntityEnable();
    }
}

void PlayerPointWeaponRotaComponent::AimStep()
{
    PointWeapon* gun = pointWeapon;
    if (!gun)
        return;
    const SetData* set = GameData::setData.get();
    const float speed = set ? (isAim ? set->aimSpeed : set->viveSpeed) : 1.0f;
    auto clamp = [](float v, engine::Vector2 limit)
    { return std::clamp(v, std::min(limit.x, limit.y), std::max(limit.x, limit.y)); };
    // Sorting each limit pair lets it be given in either order, as std::clamp needs low before
    // high: yaw 28 plus 5 within (30, -30) stops at 30.
    gun->viewX = clamp(gun->viewX + _rota.x * speed, gun->limitX);
    gun->viewY = clamp(gun->viewY + _rota.y * speed, gun->limitY);
    if (engine::Transform* x = gun->weaponBodyX.Get())
        x->SetLocalEulerAngles({-gun->viewY, 0, 0});
    engine::Transform* y = gun->weaponBodyY.Get();
    if (y)
        y->SetLocalEulerAngles({0, gun->viewX, 0});
    if (engine::VirtualCamera* lens = _player ? _player->virtualCamera.Get() : nullptr)
        if (engine::Transform* point = cameraTrans.Get())
        {
            engine::Transform* t = lens->GetTransform();
            // Covers 0.8 of the remaining gap per update: a gap of 1 becomes 0.2, then 0.04.
            t->SetPosition(engine::Vector3::LerpOpen(t->Position(), point->Position(), 0.8f));
        }
    if (_player && y)
        gun->StandAt(_player->GetTransform());
}
