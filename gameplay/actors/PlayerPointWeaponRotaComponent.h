#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "gameplay/actors/RotaComponent.h"

class Player;
class PointWeapon;

/// The player's aim of an emplaced gun: the touch look turns and elevates the gun within its limits, the camera
/// eases toward the gun's camera point and the player stands at the gun's body hold.
class PlayerPointWeaponRotaComponent : public RotaComponent
{
    ENGINE_TYPE(PlayerPointWeaponRotaComponent, RotaComponent)
public:
    Player* _player = nullptr;
    /// The current camera point.
    engine::Ref<engine::Transform> cameraTrans;
    bool isAim = false;
    PointWeapon* pointWeapon = nullptr;

    void ComponentOnAwake() override;
    void ComponentOnUpdate() override;
    void Aim() { SetAim(!isAim); }
    /// Aiming: the gun's aim camera point and the reticle hidden; else its default point and the reticle shown.
    void SetAim(bool aim);
    void AimStep();
};
