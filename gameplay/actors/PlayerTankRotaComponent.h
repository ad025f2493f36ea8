#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "gameplay/actors/RotaComponent.h"

class Player;
class Tank;
class ArmorWeapon;

/// The player's aim of a tank seat: the touch look turns the turret and gun within the seat's limits and the
/// player's camera rides at the seat's camera point.
class PlayerTankRotaComponent : public RotaComponent
{
    ENGINE_TYPE(PlayerTankRotaComponent, RotaComponent)
public:
    Player* _player = nullptr;
    /// Turn and elevation, degrees.
    float _viewX = 0;
    float _viewY = 0;
    Tank* tank = nullptr;
    ArmorWeapon* armorWeapon = nullptr;
    engine::Ref<engine::Transform> cameraTrans;
    bool isAim = false;

    void ComponentOnAwake() override;
    /// The touch look, then the aim step.
    void ComponentOnUpdate() override;
    void Aim() { SetAim(!isAim); }
    /// Aiming: the seat's aim camera point and a field of view of 70; else its default point, 60 and no roll.
    void SetAim(bool aim);
    /// Turns the seat by this frame's look input and places the camera.
    void AimStep();
};
