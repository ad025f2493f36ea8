/*
 * Keeps the state shared by hand weapons: the shot timer, the trigger and ready flags, and the
 * holder's IK. Up and Down switch the arm IK and the ready flag together, then run the caller's
 * action last, so it sees the finished state.
 */
#include "gameplay/combat/Weapon.h"

#include "engine/core/Time.h"
#include "gameplay/actors/Human.h"
#include "gameplay/actors/RotaComponent.h"

void Weapon::DeclareFields(engine::FieldList<Weapon>& f)
{
    f.Add<&Weapon::weaponName>("weaponName");
    f.Add<&Weapon::damage>("damage");
    f.Add<&Weapon::fireInterval>("fireInterval");
    f.Add<&Weapon::aimTarget>("aimTarget");
}

void Weapon::EntityOnUpdate()
{
    _curFireTime += engine::Time::DeltaTime();
}

void Weapon::Init()
{
    isFire = false;
    _canFire = false;
}

namespace
{
// The weight goes to 0 in both cases, so a raised weapon's IK starts from no influence. A missing
// holder or rotation component is skipped, and the weapon's own flags still change.
void SetIK(Human* holder, bool canIK)
{
    if (!holder || !holder->rotaComponent)
        return;
    holder->rotaComponent->weightIK = 0;
    holder->rotaComponent->canIK = canIK;
}
} // namespace

void Weapon::Up(OnVoid<> action)
{
    SetIK(_character.Get(), false);
    _canFire = false;
    if (action)
        action();
}

void Weapon::Down(OnVoid<> action)
{
    SetIK(_character.Get(), true);
    _canFire = true;
    if (action)
        action();
}

void Weapon::SetIKTrue()
{
    if (Human* h = _character.Get())
    {
        if (h->ikAim)
            h->ikAim->SetEnabled(true);
        if (h->ikFullBodyBiped)
            h->ikFullBodyBiped->SetEnabled(true);
    }
}

void Weapon::SetIKFalse()
{
    if (Human* h = _character.Get())
    {
        if (h->ikAim)
            h->ikAim->SetEnabled(false);
        if (h->ikFullBodyBiped)
            h->ikFullBodyBiped->SetEnabled(false);
    }
}
