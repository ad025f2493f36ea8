/*
 * Polls the left mouse button and works the gun's trigger; the tests run press, hold, release, so
 * a frame that reports several of them starts fire first and stops it last.
 */
#include "gameplay/actors/PlayerPointWeaponControlComponent.h"

#include "engine/input/Input.h"
#include "gameplay/actors/Player.h"
#include "gameplay/combat/PointWeapon.h"

void PlayerPointWeaponControlComponent::ComponentOnAwake()
{
    _player = dynamic_cast<Player*>(entity.Get());
}

void PlayerPointWeaponControlComponent::Editor()
{
    if (!pointWeapon)
        return;
    if (engine::Input::ButtonPressed(0))
        pointWeapon->FireStart();
    if (engine::Input::ButtonHeld(0))
        pointWeapon->Fire();
    if (engine::Input::ButtonReleased(0))
        pointWeapon->FireStop();
    (void)engine::Input::ButtonHeld(1);
}
