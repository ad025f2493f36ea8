/*
 * Holds what vehicles share: hit points and destruction, the seat list with its gunners and icons,
 * and the angle and ray helpers. Damage goes through InjuredHP to the kill display and, when it
 * destroys the vehicle, on to the other vehicles' lists and at last to the crew. Zero `hp` marks
 * the destroyed state, which later hits leave alone and Init undoes. Seats are handed around as
 * pointers into `armorWeapons`, so such a pointer holds only while that list is not resized.
 */
#include "gameplay/combat/Armor.h"

#include "engine/core/Time.h"
#include "engine/math/Scalar.h"
#include "engine/ui/Sprite.h"
#include "gameplay/actors/Human.h"
#include "ui/hud/UIArmor.h"
#include "ui/hud/UIKill.h"
#include "ui/hud/UIWeapon.h"

#include <algorithm>
#include <cmath>

void ArmorWeapon::DeclareFields(engine::FieldList<ArmorWeapon>& f)
{
    // Gunner, trigger and player flag are marked run-time, as they follow from who sits in the
    // seat during play.
    f.Add<&ArmorWeapon::character>("character", engine::FieldFlags::RuntimeOnly);
    f.Add<&ArmorWeapon::index>("index");
    f.Add<&ArmorWeapon::damage>("damage");
    f.Add<&ArmorWeapon::curFireTime>("curFireTime");
    f.Add<&ArmorWeapon::fireInterval>("fireInterval").AtLeast(0);
    f.Add<&ArmorWeapon::curBullet>("curBullet");
    f.Add<&ArmorWeapon::maxBullet>("maxBullet");
    f.Add<&ArmorWeapon::curOverheating>("curOverheating");
    f.Add<&ArmorWeapon::addOverheating>("addOverheating");
    f.Add<&ArmorWeapon::maxOverheating>("maxOverheating");
    f.Add<&ArmorWeapon::isFire>("isFire", engine::FieldFlags::RuntimeOnly);
    f.Add<&ArmorWeapon::isPlayer>("isPlayer", engine::FieldFlags::RuntimeOnly);
    f.Add<&ArmorWeapon::canControl>("canControl");
    f.Add<&ArmorWeapon::iconPos>("iconPos");
    f.Add<&ArmorWeapon::limitX>("limitX");
    f.Add<&ArmorWeapon::limitY>("limitY");
    f.Add<&ArmorWeapon::cameraLookAt>("cameraLookAt");
    f.Add<&ArmorWeapon::cameraDef>("cameraDef");
    f.Add<&ArmorWeapon::cameraAim>("cameraAim");
    f.Add<&ArmorWeapon::mainBody>("mainBody");
    f.Add<&ArmorWeapon::viceBody>("viceBody");
    f.Add<&ArmorWeapon::outPos>("outPos");
    f.Add<&ArmorWeapon::fireClip>("fireClip");
    f.Add<&ArmorWeapon::fireEff>("fireEff");
    f.Add<&ArmorWeapon::uiIndexs>("uiIndexs");
}

void Armor::DeclareFields(engine::FieldList<Armor>& f)
{
    f.Add<&Armor::hp>("hp");
    f.Add<&Armor::maxHP>("maxHP");
    f.Add<&Armor::attackDistance>("attackDistance");
    f.Add<&Armor::moveSpeed>("moveSpeed");
    f.Add<&Armor::rotaSpeed>("rotaSpeed");
    f.Add<&Armor::armorIcon>("armorIcon");
    f.Add<&Armor::armorBody>("armorBody");
    f.Add<&Armor::tankLight>("tankLight");
    f.Add<&Armor::dieObj>("dieObj");
    f.Add<&Armor::armorWeapons>("armorWeapons");
    f.Add<&Armor::armors>("armors");
}

void Armor::EntityOnAwake()
{
    audioSource = GetSceneObject()->GetComponent<engine::AudioSource>();
}

void Armor::EntityOnUpdate()
{
    for (ArmorWeapon& seat : armorWeapons)
        seat.curFireTime += engine::Time::DeltaTime();
}

void Armor::Init()
{
    hp = maxHP;
    if (engine::SceneObject* die = dieObj.Get())
        die->SetActive(false);
}

void Armor::InjuredHP(int value, bool isPlayer, Character* character)
{
    // Also stops a second destruction: `hp` is already zero when the crew is hurt below, so a hit
    // that comes back here ends at once.
    if (hp <= 0)
        return;
    // The clamp keeps `hp` from going below zero and turns a negative value into no damage. With
    // 40 left, a hit of 100 takes 40, and 40 is also the number passed to the kill display.
    value = std::clamp(value, 0, hp);
    hp -= value;
    UIKill* kill = UIKill::Instance();
    if (isPlayer && kill)
        kill->Show(0, 0, 1, value);
    if (hp > 0)
        return;
    if (isPlayer && kill)
        kill->Show(1, 0, 1, 300);
    // Takes this vehicle out of the others' lists. An entry for itself is skipped here, because
    // erasing from `armors` while the loop walks it would break the iteration; the statement after
    // the loop removes it.
    for (const engine::Ref<Armor>& other : armors)
        if (Armor* list = other.Get(); list && list != this)
            std::erase_if(list->armors, [this](const engine::Ref<Armor>& a) { return a.Get() == this; });
    std::erase_if(armors, [this](const engine::Ref<Armor>& a) { return a.Get() == this; });
    if (engine::SceneObject* die = dieObj.Get())
        die->SetActive(true);
    // A crew member's death may change the seats (a soldier leaving): walk by index, re-reading each seat.
    for (std::size_t i = 0; i < armorWeapons.size(); ++i)
        if (Human* crew = armorWeapons[i].character.Get())
            crew->InjuredHP(100, isPlayer, character);
}

void Armor::FireStart(ArmorWeapon* armorWeapon)
{
    if (armorWeapon)
        armorWeapon->isFire = true;
}

void Armor::FireStop(ArmorWeapon* armorWeapon)
{
    if (armorWeapon)
        armorWeapon->isFire = false;
}

void Armor::RobotChangeWeapon(Human* robot, ArmorWeapon* armorWeapon)
{
    if (!armorWeapon)
        return;
    // Only the gunner and the player flag change; shells, heat and trigger state pass to the new
    // gunner as they are.
    armorWeapon->character = robot;
    armorWeapon->isPlayer = false;
}

void Armor::SetLight(int weatherType)
{
    // Other weather kinds leave the lamp as it is; they do not switch it off.
    if (weatherType == 3)
        if (engine::SceneObject* lamp = tankLight.Get())
            lamp->SetActive(true);
}

void Armor::ShowArmorIcon()
{
    UIArmor* panel = UIArmor::Instance();
    if (!panel)
        return;
    // Touches taken seats only; the free ones are left to HiddenArmorIcon, so a full refresh needs
    // both calls.
    for (const ArmorWeapon& seat : armorWeapons)
        if (seat.character)
            panel->SetIconState(seat.index, true);
}

void Armor::HiddenArmorIcon()
{
    UIArmor* panel = UIArmor::Instance();
    if (!panel)
        return;
    for (const ArmorWeapon& seat : armorWeapons)
        if (!seat.character)
            panel->SetIconState(seat.index, false);
}

void Armor::SetUIWeaponState(const ArmorWeapon* armorWeapon, bool state)
{
    if (!armorWeapon)
        return;
    if (UIWeapon* bar = UIWeapon::Instance())
        bar->SetState(state, armorWeapon->uiIndexs);
}

int Armor::SeatOf(const ArmorWeapon* armorWeapon) const
{
    // Compares addresses, so a copy of a seat gives -1 even when its contents are equal.
    for (std::size_t i = 0; i < armorWeapons.size(); ++i)
        if (&armorWeapons[i] == armorWeapon)
            return static_cast<int>(i);
    return -1;
}

Character* Armor::FindCharacter(engine::Transform* trans)
{
    return trans ? trans->GetSceneObject()->FindAbove<Character>(true) : nullptr;
}

float Armor::EnemyAngle(const engine::Transform* self, const engine::Transform* target)
{
    return target ? EnemyAngle(self, target->Position()) : 0.0f;
}

float Armor::EnemyAngle(const engine::Transform* self, engine::Vector3 target)
{
    if (!self)
        return 0;
    const engine::Vector3 to = target - self->Position();
    const engine::Vector3 forward = self->Forward();
    // A target on the vehicle's own spot has no direction; leaving here avoids a division by zero.
    const float lengths = to.Length() * forward.Length();
    if (lengths < 1e-15f)
        return 0;
    // Rounding can push the cosine just past 1, where acos gives NaN, hence the clamp. A target
    // straight to the right has cosine 0 and 90 degrees, returned as -90; one straight to the left
    // gives 90.
    const float cosine = std::clamp(engine::Vector3::Dot(forward, to) / lengths, -1.0f, 1.0f);
    const float angle = std::acos(cosine) * engine::Scalar::RadToDeg;
    return engine::Vector3::Dot(self->Right(), to) > 0 ? -angle : angle;
}

engine::Vector3 Armor::CameraTarger(float forwardDis)
{
    const engine::Transform* t = GetTransform();
    const engine::Vector3 from = t->Position() + t->Forward() * forwardDis;
    if (engine::Physics::Raycast(from, t->Forward(), _hit))
        return _hit.point;
    return t->Position() + t->Forward() * 1000.0f;
}

void Armor::RunListeners(const std::vector<OnVoid<>>& listeners)
{
    // Walks a copy, so a listener may add or remove entries in the original list without breaking
    // the loop; such changes count from the next run.
    const std::vector<OnVoid<>> copy = listeners;
    for (const OnVoid<>& listener : copy)
        if (listener)
            listener();
}
