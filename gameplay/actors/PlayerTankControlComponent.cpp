/*
 * Polls mouse and keys and passes them to the current tank seat: the button runs the seat's own
 * fire callbacks, and the number keys ask the tank for another seat. Nothing happens until both a
 * tank and a seat are set.
 */
#include "gameplay/actors/PlayerTankControlComponent.h"

#include "engine/input/Input.h"
#include "gameplay/actors/Player.h"
#include "gameplay/combat/Tank.h"

void PlayerTankControlComponent::ComponentOnAwake()
{
    _player = dynamic_cast<Player*>(entity.Get());
}

void PlayerTankControlComponent::Editor()
{
    (void)engine::Input::AxisValue("Horizontal");
    (void)engine::Input::AxisValue("Vertical");
    if (!tank || !armorWeapon)
        return;
    // The local keeps all three trigger tests on one seat, even if a callback changes armorWeapon.
    ArmorWeapon* seat = armorWeapon;
    if (engine::Input::ButtonPressed(0) && seat->onFireStart)
        CallCopy(seat->onFireStart, seat);
    if (engine::Input::ButtonHeld(0) && seat->onFire)
        CallCopy(seat->onFire, seat);
    if (engine::Input::ButtonReleased(0) && seat->onFireStop)
        CallCopy(seat->onFireStop, seat);
    if (engine::Input::KeyPressed(engine::Key::Digit1) && !tank->armorWeapons.empty())
        tank->PlayerChangeWeapon(_player, &tank->armorWeapons[0]);
    if (engine::Input::KeyPressed(engine::Key::Digit2) && tank->armorWeapons.size() > 1)
        tank->PlayerChangeWeapon(_player, &tank->armorWeapons[1]);
}
