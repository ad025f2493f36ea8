/*
 * Takes a human from one gun to another in two animated halves, and manages worn looks, needs,
 * throwables and arm IK beside it. A slot request ends in SetCurWeapon, which starts the raise;
 * UpReached then moves the guns between holster and hand, Draw starts the second half, and
 * DownReached lights the gun and points the IK at it. `_weaponIndex` changes at the moment of the
 * request but `curWeapon` only in UpReached, so the two can disagree in between. The look setters
 * rely on `humanData` holding the index shown now.
 */
#include "gameplay/actors/Human.h"

#include "engine/physics/Physics.h"
#include "framework/components/AnimaComponent.h"
#include "gameplay/actors/RotaComponent.h"
#include "gameplay/combat/Gun.h"
#include "gameplay/combat/Item.h"
#include "ui/hud/UIHP.h"
#include "ui/hud/UIReticle.h"
#include "ui/hud/UIWeapon.h"

#include <algorithm>

Human::Human()
{
    noise = 1;
}

void Human::DeclareFields(engine::FieldList<Human>& f)
{
    f.Add<&Human::transLookAt>("transLookAt");
    f.Add<&Human::transLookDir>("transLookDir");
    f.Add<&Human::transHeadHint>("transHeadHint");
    f.Add<&Human::transCurWeapon>("transCurWeapon");
    f.Add<&Human::transGun1Weapon>("transGun1Weapon");
    f.Add<&Human::transGun2Weapon>("transGun2Weapon");
    f.Add<&Human::hairTypes>("hairTypes");
    f.Add<&Human::faceTypes>("faceTypes");
    f.Add<&Human::helmetTypes>("helmetTypes");
    f.Add<&Human::defCharacterTypes>("defCharacterTypes");
    f.Add<&Human::bodyCharacterTypes>("bodyCharacterTypes");
}

void Human::EntityOnAwake()
{
    Character::EntityOnAwake();
    engine::SceneObject* object = GetSceneObject();
    overrideAnimator = object->FindBelow<OverrideAnimator>(true);
    ikAim = object->FindBelow<engine::AimSolver>(true);
    ikLookAt = object->FindBelow<engine::LookAtSolver>(true);
    ikFullBodyBiped = object->FindBelow<engine::FullBodySolver>(true);
    recoil = object->FindBelow<engine::RecoilModifier>(true);
    // One empty slot: CreateItem refuses any index outside this vector, so before this line it
    // would store nothing.
    items.assign(1, nullptr);
}

namespace
{
float Need(float current, float value)
{
    // `value` is a change, not a new level: 97 with +5 gives 100, and 3 with -5 gives 0.
    return std::clamp(current + value, 0.0f, 100.0f);
}
} // namespace

void Human::SetVigor(float value)
{
    vigor = Need(vigor, value);
    if (UIHP* hp = UIHP::Instance())
        hp->SetVigor(vigor, 100);
}

void Human::SetFood(float value)
{
    food = Need(food, value);
    if (UIHP* hp = UIHP::Instance())
        hp->SetFood(food, 100);
}

void Human::SetWater(float value)
{
    water = Need(water, value);
    if (UIHP* hp = UIHP::Instance())
        hp->SetWater(water, 100);
}

// Touches two children at most, so `hide` must be the one really visible, or the old model stays
// on beside the new. An index outside the group is skipped. Hiding comes before showing, so equal
// indices leave the model visible.
void Human::ShowOnly(engine::Transform* group, int hide, int show)
{
    if (!group)
        return;
    const auto count = static_cast<int>(group->ChildCount());
    if (hide >= 0 && hide < count)
        group->Child(static_cast<std::size_t>(hide))->GetSceneObject()->SetActive(false);
    if (show >= 0 && show < count)
        group->Child(static_cast<std::size_t>(show))->GetSceneObject()->SetActive(true);
}

namespace
{
void SetGroup(const engine::Ref<engine::Transform>& group, bool active)
{
    if (engine::Transform* t = group.Get())
        t->GetSceneObject()->SetActive(active);
}
} // namespace

void Human::SetHelmetType(int index, const DefenesItem* defenes)
{
    if (defenes)
    {
        SetGroup(helmetTypes, true);
        SetGroup(hairTypes, false);
        // The stored index still names the old helmet here and is overwritten only afterwards;
        // storing first would hide the new model and leave the old one on.
        ShowOnly(helmetTypes.Get(), humanData->helmetType, index);
        humanData->helmetType = index;
        headDefense = defenes->value;
        return;
    }
    SetGroup(helmetTypes, false);
    SetGroup(hairTypes, true);
    // Without a helmet item `index` is a hair index, and `helmetType` keeps its value, so the next
    // helmet knows which child to hide.
    ShowOnly(hairTypes.Get(), humanData->hairType, index);
    humanData->hairType = index;
    headDefense = 0;
}

void Human::SetBodyCharacterType(int index, const DefenesItem* defenes)
{
    if (defenes)
    {
        SetGroup(defCharacterTypes, false);
        SetGroup(bodyCharacterTypes, true);
        ShowOnly(bodyCharacterTypes.Get(), humanData->clothCharacterType, defenes->index);
        humanData->clothCharacterType = index;
        bodyDefense = defenes->value;
        return;
    }
    SetGroup(defCharacterTypes, true);
    SetGroup(bodyCharacterTypes, false);
    ShowOnly(defCharacterTypes.Get(), humanData->defCharacterType, index);
    humanData->defCharacterType = index;
    // The default body has no armour value, so the fraction left by the last armour has to be
    // cleared.
    bodyDefense = 0;
}

void Human::SetFaceType(int type)
{
    ShowOnly(faceTypes.Get(), humanData->faceType, type);
}

bool Human::IsPlayerTagged() const
{
    // A substring test, so a longer tag that contains "Player" counts too. SwitchSlot and
    // SetNotGun use it to keep other humans from changing the weapon bar and reticle.
    return GetSceneObject()->Tag().find("Player") != std::string::npos;
}

void Human::SwitchSlot(int slot, const engine::Ref<Gun>& gun)
{
    if (!gun)
        return;
    // Asking for the slot already selected works as a toggle and puts the gun away.
    if (_weaponIndex == slot)
    {
        SetNotGun();
        return;
    }
    _weaponIndex = slot;
    // Slots count from 1 and records from 0, so slot 2 reads record 1. `gunItems` must be set and
    // hold that many entries. A record that is not a GunItem becomes null.
    auto entry = (*humanData->gunItems)[static_cast<std::size_t>(slot - 1)];
    SetCurWeapon(gun.Get(), std::dynamic_pointer_cast<GunItem>(entry));
    if (IsPlayerTagged())
        if (UIWeapon* bar = UIWeapon::Instance())
            bar->SetWeaponState(slot);
}

void Human::SetGun1()
{
    SwitchSlot(1, gun1Weapon);
}

void Human::SetGun2()
{
    SwitchSlot(2, gun2Weapon);
}

void Human::SetNotGun()
{
    // Already unarmed or on the way there: a repeated call must not start another raise.
    if (_weaponIndex == 0)
        return;
    if (engine::Animator* a = animator.Get())
        a->SetBool("Gun", false);
    _weaponIndex = 0;
    SetAimIK(nullptr);
    SetLeftHandIK(nullptr);
    // A draw still under way is put away too: only the last request completes.
    if (curWeapon || SwitchPending())
        SetCurWeapon(nullptr, nullptr);
    if (IsPlayerTagged())
    {
        if (UIWeapon* bar = UIWeapon::Instance())
            bar->SetWeaponState(0);
        if (UIReticle* reticle = UIReticle::Instance())
            reticle->SetState(0, 90);
    }
}

void Human::SetCurWeapon(Gun* weapon, std::shared_ptr<GunItem> gunItem)
{
    if (Gun* held = curWeapon.Get())
    {
        // The outgoing gun loses its light and stops filling at once, not when the raise reaches
        // its event.
        held->SetLight(false);
        held->CancelFilling();
    }
    SetAimIK(nullptr);
    SetLeftHandIK(nullptr);
    if (engine::Animator* a = animator.Get())
    {
        // A draw not begun yet would cut this raise short before its event.
        a->ClearTrigger("Down");
        a->RaiseTrigger("Up");
    }
    if (!animaComponent)
        return;
    // Dropping the earlier event is what makes the last request win: slot 1 followed by slot 2
    // before 0.7 leaves one event, for gun 2.
    animaComponent->RemoveEvent("Up");
    // The event holds a handle instead of the raw pointer, so a gun destroyed during the raise
    // reads as none when the event arrives, and UpReached ends unarmed.
    engine::Ref<Gun> target = weapon;
    animaComponent->AddEvent(
        "Up", 1, 0.7f, 0.7f, [this, target, gunItem] { UpReached(target, gunItem); }, nullptr, nullptr, true);
}

void Human::EndUnarmed()
{
    if (engine::Animator* a = animator.Get())
        a->SetBool("Gun", false);
    curGunItem = nullptr;
    curWeapon = nullptr;
}

bool Human::SwitchPending() const
{
    if (!animaComponent)
        return false;
    for (const auto& e : animaComponent->_animaEvents)
        if (e->animaName == "Up")
            return true;
    return false;
}

void Human::UpReached(engine::Ref<Gun> weapon, std::shared_ptr<GunItem> gunItem)
{
    // Requests made during this raise are folded into this event; a raise they left pending would cut the draw
    // short before it arms the gun.
    if (engine::Animator* a = animator.Get())
        a->ClearTrigger("Up");
    Gun* held = curWeapon.Get();
    // Happens when, for example, gun 1 is put away and slot 1 is asked for again before 0.7: the
    // gun has not left the hand, so no parent changes.
    if (held && held == weapon.Get() && gunItem)
    {
        // The last request is a slot's, for the gun still in hand: it is drawn again, not put away.
        curGunItem = gunItem;
        Draw();
        return;
    }
    if (held)
    {
        engine::Transform* holder = transGun1Weapon.Get();
        // The gun in hand is no child of a holster, so a filled first holster belongs to the other
        // gun: with gun 1 stowed and gun 2 in hand, gun 2 goes to the second.
        if (!holder || holder->ChildCount() > 0)
            holder = transGun2Weapon.Get();
        engine::Transform* t = held->GetTransform();
        t->SetParent(holder, false);
        t->SetLocalPosition(engine::Vector3::Zero());
        t->SetLocalRotation(engine::Quaternion::Identity());
        held->Down(nullptr);
        // Nothing to draw next. Asking for the held gun without its record also ends here, since
        // the case with a record returned above.
        if (!weapon || weapon.Get() == held)
        {
            EndUnarmed();
            return;
        }
    }
    else if (!weapon)
    {
        EndUnarmed();
        SetAimIK(nullptr);
        SetLeftHandIK(nullptr);
        return;
    }
    // Reached with empty hands or with the old gun just stowed; either way a different gun now
    // takes its place.
    Gun* gun = weapon.Get();
    curGunItem = gunItem;
    curWeapon = gun;
    engine::Transform* t = gun->GetTransform();
    t->SetParent(transCurWeapon.Get(), false);
    // The grip offsets belong to the gun and are relative to the hand, so they must be applied
    // after the parent is set.
    t->SetLocalPosition(gun->handPos);
    t->SetLocalEulerAngles(gun->handRota);
    Draw();
}

void Human::Draw()
{
    if (Gun* gun = curWeapon.Get())
        gun->ShowBulletUI();
    if (engine::Animator* a = animator.Get())
    {
        a->SetBool("Gun", true);
        a->RaiseTrigger("Down");
    }
    // `animaComponent` needs no check, because Draw runs only from UpReached, itself an event of
    // that component. Removing the earlier "Down" keeps a quick second draw from arming the gun
    // twice.
    animaComponent->RemoveEvent("Down");
    animaComponent->AddEvent(
        "Down", 1, 0.9f, 0.9f, [this] { DownReached(); }, nullptr, nullptr, true);
}

void Human::DownReached()
{
    // The "Down" event outlives a later switch that ended unarmed (only "Up" is replaced), so the gun it was
    // made for may be gone.
    Gun* gun = curWeapon.Get();
    if (!gun)
        return;
    gun->Down(nullptr);
    gun->SetLight(true);
    // A gun without a fire effect passes null, which makes SetAimIK fall back to `transLookAt`.
    SetAimIK(gun->fireEff ? gun->fireEff->GetTransform() : nullptr);
    SetLeftHandIK(gun->leftHandIK.Get());
}

void Human::SetAimIK(engine::Transform* target)
{
    if (engine::AimSolver* aim = ikAim.Get())
        aim->SetTarget(target ? target : transLookAt.Get());
}

void Human::SetLeftHandIK(engine::Transform* left)
{
    engine::FullBodySolver* body = ikFullBodyBiped.Get();
    if (!body)
        return;
    // The weights are all or nothing: 1 pins the hand and elbow bend to the gun's grip, 0 returns
    // the arm to the animation.
    const float w = left ? 1.0f : 0.0f;
    engine::IkEffector& hand = body->Effector(engine::BodyEffector::LeftHand);
    hand.target = left;
    hand.positionWeight = w;
    hand.rotationWeight = w;
    body->Limb(engine::BodyEffector::LeftHand).bendGoalWeight = w;
}

void Human::CreateWeapon(const engine::SceneObject* original, engine::Transform* trans, int index,
                         std::shared_ptr<GunItem> gunItem, engine::Ref<Gun>& weapon)
{
    // The old gun goes before the new one is made, and `weapon` is then overwritten even when the
    // result is not a Gun, leaving the slot empty.
    if (Gun* old = weapon.Get())
        WorldEntity::EntityDestroy(old, true);
    WorldEntity* made = WorldEntity::EntityInstantiate(original, trans ? trans->GetSceneObject() : nullptr);
    Gun* gun = dynamic_cast<Gun*>(made);
    weapon = gun;
    if (!gun)
        return;
    gun->SetCharacter(this);
    gun->gunIndex = index;
    gun->SetData(std::move(gunItem));
}

void Human::CreateItem(int index, std::shared_ptr<Item> item, bool isPlayer)
{
    // A null item or an index outside the slots changes nothing. With one slot only index 0 is
    // accepted, and a new item replaces the one there.
    if (!item || index < 0 || static_cast<std::size_t>(index) >= items.size())
        return;
    item->Init();
    item->character = this;
    item->isPlayer = isPlayer;
    items[static_cast<std::size_t>(index)] = std::move(item);
}

void Human::SetThrow()
{
    if (!items.empty())
        UseItem(items[0].get());
}

void Human::UseItem(Item* item)
{
    if (item && item->CanUse())
        item->Use();
}

std::uint32_t Human::AimMask() const
{
    return engine::Physics::DefaultMask();
}

engine::Vector3 Human::FireRayDir(const engine::Transform* transform) const
{
    engine::RayHit hit;
    if (engine::Physics::Raycast(transform->Position(), transform->Forward(), hit, engine::Scalar::Infinity, AimMask()))
        return hit.point;
    // Like the hit case this is a world point, not a direction: from the origin facing +z, a miss
    // gives (0, 0, 1000).
    return transform->Position() + transform->Forward() * 1000.0f;
}
