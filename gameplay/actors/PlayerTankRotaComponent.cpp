/*
 * Aims a tank seat from look input. Each update runs Mobile, then AimStep, which adds the scaled
 * input to the angles, limits them, turns the seat's bodies and last places the camera. The angles
 * are kept in this component, and SetAim chooses the camera point, lens and speed that AimStep
 * works with.
 */
#include "gameplay/actors/PlayerTankRotaComponent.h"

#include "gameplay/actors/Player.h"
#include "gameplay/combat/Tank.h"
#include "gameplay/data/GameData.h"

#include <algorithm>

void PlayerTankRotaComponent::ComponentOnAwake()
{
    RotaComponent::ComponentOnAwake();
    _player = dynamic_cast<Player*>(entity.Get());
}

void PlayerTankRotaComponent::ComponentOnUpdate()
{
    Mobile();
    AimStep();
}

void PlayerTankRotaComponent::SetAim(bool aim)
{
    isAim = aim;
    engine::VirtualCamera* lens = _player ? _player->virtualCamera.Get() : nullptr;
    if (!armorWeapon)
        return;
    cameraTrans = aim ? armorWeapon->cameraAim : armorWeapon->cameraDef;
    if (!lens)
        return;
    lens->SetFieldOfView(aim ? 70.0f : 60.0f);
    // AimStep writes the roll only while aiming, so the last tilt would stay on the lens without
    // this reset.
    if (!aim)
        lens->SetRoll(0);
}

namespace
{
// Accepts a limit pair in either order; std::clamp requires low before high.
float Clamp(float v, engine::Vector2 limit)
{
    return std::clamp(v, std::min(limit.x, limit.y), std::max(limit.x, limit.y));
}
} // namespace

void PlayerTankRotaComponent::AimStep()
{
    if (!armorWeapon)
        return;
    const SetData* set = GameData::setData.get();
    const float speed = set ? (isAim ? set->aimSpeed : set->viveSpeed) : 1.0f;
    _viewX += _rota.x * speed;
    _viewY += _rota.y * speed;
    // The seat's limits pair the other way round from an emplaced gun's.
    _viewY = Clamp(_viewY, armorWeapon->limitX);
    _viewX = Clamp(_viewX, armorWeapon->limitY);
    engine::Transform* main = armorWeapon->mainBody.Get();
    engine::Transform* vice = armorWeapon->viceBody.Get();
    // One body serving both axes needs both angles in a single call, since a second call would
    // overwrite the first. Separate bodies take turn and elevation apart.
    if (main && main == vice)
        main->SetLocalEulerAngles({-_viewY, _viewX, 0});
    else
    {
        if (main)
            main->SetLocalEulerAngles({0, _viewX, 0});
        if (vice)
            vice->SetLocalEulerAngles({-_viewY, 0, 0});
    }
    engine::VirtualCamera* lens = _player ? _player->virtualCamera.Get() : nullptr;
    if (!lens)
        return;
    if (isAim && main)
        lens->SetRoll(main->EulerAngles().z);
    // Placed after the bodies have turned, so a camera point carried by them is read in its new
    // position.
    if (engine::Transform* point = cameraTrans.Get())
        lens->GetTransform()->SetPosition(point->Position());
}
