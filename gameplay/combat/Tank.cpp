/*
 * Runs a tank as a list of seats, each with its own gun, occupant and trigger callbacks. Those
 * callbacks lead to Weapon1Fire or Weapon2Fire and on to Shoot, which launches a pooled bullet.
 * Boarding swaps a person's on-foot components for the tank ones, and leaving swaps them back. A
 * seat's character and isPlayer record who sits where, so they must change together, and a held
 * trigger is let go before a seat is given up.
 */
#include "gameplay/combat/Tank.h"

#include "engine/physics/Collider.h"
#include "framework/managers/AudioManager.h"
#include "framework/managers/PoolManager.h"
#include "gameplay/actors/Player.h"
#include "gameplay/actors/PlayerRotaComponent.h"
#include "gameplay/actors/PlayerTankControlComponent.h"
#include "gameplay/actors/PlayerTankMoveComponent.h"
#include "gameplay/actors/PlayerTankRotaComponent.h"
#include "gameplay/actors/Robot.h"
#include "gameplay/actors/RobotFsmComponent.h"
#include "gameplay/actors/RobotMoveComponent.h"
#include "gameplay/actors/RobotRotaComponent.h"
#include "gameplay/actors/RobotTankMoveComponent.h"
#include "gameplay/actors/RobotTankRotaComponent.h"
#include "gameplay/actors/RobotTankUtilityAIComponent.h"
#include "gameplay/actors/RobotUtilityAIComponent.h"
#include "gameplay/combat/Bullet.h"
#include "gameplay/combat/MountedPlayer.h"
#include "ui/hud/UIArmor.h"
#include "ui/hud/UIOperation.h"

void Tank::DeclareFields(engine::FieldList<Tank>& f)
{
    f.Add<&Tank::transLeftCaterpillar>("transLeftCaterpillar");
    f.Add<&Tank::transRightCaterpillar>("transRightCaterpillar");
    f.Add<&Tank::transLeftWheel>("transLeftWheel");
    f.Add<&Tank::transRightWheel>("transRightWheel");
    f.Add<&Tank::transCenterOfMass>("transCenterOfMass");
    f.Add<&Tank::defClip>("defClip");
    f.Add<&Tank::moveClip>("moveClip");
}

void Tank::EntityOnAwake()
{
    // The base class wakes first, before this class sets up the drive and binds the seats on top
    // of it.
    Armor::EntityOnAwake();
    SetupDrive();
    StartRoutine(GuideRobot());
    BindSeats();
}

engine::Routine Tank::GuideRobot()
{
    // The wake carries no work; one routine looping stands for the copy that restarts itself.
    for (;;)
        co_await engine::Wait(5);
}

void Tank::BindCannon(ArmorWeapon& seat)
{
    // The handlers receive the seat as an argument and capture just the tank, so the same function
    // serves any seat bound to it.
    seat.onFireStart = [this](ArmorWeapon* s) { FireStart(s); };
    seat.onFire = [this](ArmorWeapon* s) { Weapon1Fire(s); };
    seat.onFireStop = [this](ArmorWeapon* s) { FireStop(s); };
}

void Tank::BindMachineGun(ArmorWeapon& seat)
{
    seat.onFireStart = [this](ArmorWeapon* s) { FireStart(s); };
    seat.onFire = [this](ArmorWeapon* s) { Weapon2Fire(s); };
    // Differs from the cannon in its stop handler too: this gun has a looping sound that must be
    // ended.
    seat.onFireStop = [this](ArmorWeapon* s) { Weapon2FireStop(s); };
}

ArmorWeapon* Tank::GetNotWeapon()
{
    // Takes the first empty seat in list order: with seat 0 taken and 1 and 2 free, seat 1 is
    // returned. The pointer leads into armorWeapons, so it holds only while that list keeps its
    // elements in place.
    for (ArmorWeapon& seat : armorWeapons)
        if (!seat.character)
            return &seat;
    return nullptr;
}

ArmorWeapon* Tank::SeatOf(const Human* human)
{
    // Without this test a null human would match the first empty seat, whose character is null as
    // well. RobotOut relies on it, as it looks up the seat before checking its robot.
    if (!human)
        return nullptr;
    for (ArmorWeapon& seat : armorWeapons)
        if (seat.character.Get() == human)
            return &seat;
    return nullptr;
}

engine::Transform* Tank::RaySource(const ArmorWeapon& seat) const
{
    Human* gunner = seat.character.Get();
    // The player aims from its own firing transform, so shots go where the view points; a soldier,
    // or a player without that transform, aims from the muzzle.
    if (seat.isPlayer && gunner)
        if (engine::Transform* eye = gunner->FireTrans())
            return eye;
    return seat.fireEff ? seat.fireEff->GetTransform() : nullptr;
}

void Tank::Shoot(ArmorWeapon& seat, int type)
{
    engine::Transform* muzzle = seat.fireEff ? seat.fireEff->GetTransform() : nullptr;
    if (!muzzle)
        return;
    seat.fireEff->Play();
    engine::Transform* source = RaySource(seat);
    Human* gunner = seat.character.Get();
    // Both branches give a point in the world, which LookAt needs below. With no gunner or source
    // it lies 1000 units straight ahead of the muzzle.
    const engine::Vector3 aim =
        gunner && source ? gunner->FireRayDir(source) : muzzle->Position() + muzzle->Forward() * 1000.0f;
    engine::SceneObject* object = PoolManager::Instance()->Get("Bullet").Pop();
    if (!object)
        return;
    engine::Transform* t = object->GetTransform();
    // The position is set before LookAt, because the direction to the aim point depends on where
    // the bullet stands. The bullet is activated after both, so it does not show up at its last
    // pooled pose.
    t->SetPosition(muzzle->Position());
    t->LookAt(aim);
    object->SetActive(true);
    Bullet* bullet = object->GetComponent<Bullet>();
    if (!bullet)
        return;
    // The type comes from the caller, 1 for the cannon and 0 for the machine gun. The gunner, the
    // tank and the seat's damage are then attached to this bullet, replacing what an earlier use
    // of the pooled object left.
    bullet->Init(type, seat.isPlayer, 500, 1, true);
    bullet->SetCharacter(gunner);
    bullet->SetArmor(this);
    bullet->SetDamage(seat.damage);
}

void Tank::Weapon1Fire(ArmorWeapon* seat)
{
    // A wreck's guns are dead, whoever still sits at them.
    if (!seat || IsDestroyed() || seat->curFireTime < seat->fireInterval || !seat->isFire || seat->curBullet <= 0)
        return;
    // The interval restarts and a round is spent only after every test has passed, so a refused
    // shot costs nothing. With a fireInterval of 2, a call at 1.9 is refused and one at 2 fires.
    seat->curFireTime = 0;
    seat->curBullet -= 1;
    if (audioSource && seat->fireClip)
        audioSource->PlayOverlay(seat->fireClip);
    if (engine::Transform* main = seat->mainBody.Get())
        Shake(-main->Forward());
    Shoot(*seat, 1);
}

void Tank::Weapon2Fire(ArmorWeapon* seat)
{
    if (!seat || IsDestroyed() || seat->curFireTime < seat->fireInterval || !seat->isFire)
        return;
    // Reaching the limit already counts: with a maximum of 100, a heat of 100 stops the gun. The
    // bound stop handler clears isFire and ends the sound, so later calls return at the test above
    // until the trigger is started again.
    if (seat->curOverheating >= seat->maxOverheating)
    {
        if (seat->onFireStop)
            CallCopy(seat->onFireStop, seat);
        return;
    }
    seat->curFireTime = 0;
    Shoot(*seat, 0);
    // The loop is tied to the seat's main body, and Weapon2FireStop ends it by that same
    // transform.
    if (engine::Transform* main = seat->mainBody.Get())
        AudioManager::Instance()->PlayLoop3D(seat->fireClip, main);
}

void Tank::Weapon2FireStop(ArmorWeapon* seat)
{
    if (!seat)
        return;
    seat->isFire = false;
    if (engine::Transform* main = seat->mainBody.Get())
        AudioManager::Instance()->StopLoop(main);
}

void Tank::Shake(engine::Vector3 dir)
{
    // Applied as a change of velocity, so the kick is 3 units whatever the tank weighs.
    if (engine::RigidBody* body = tankRigidbody.Get())
        body->AddForce(dir * 3.0f, engine::ForceKind::DeltaV);
}

void Tank::PlayClip(engine::AudioClip* clip)
{
    engine::AudioSource* source = audioSource.Get();
    // Asking for the clip already set changes nothing, so repeated calls do not restart the engine
    // sound from its beginning.
    if (!source || source->Clip() == clip)
        return;
    source->SetClip(clip);
    source->Play();
}

// ---- boarding by the player ----

void Tank::PlayerUse(Player* player)
{
    if (!player)
        return;
    // Board makes this tank the player's interactable, which PlayerChangeWeapon requires; seating
    // the player first would be refused.
    MountedPlayer::Board(player, armorBody.Get(), this);
    if (player->playerRotaComponent)
        player->playerRotaComponent->active = false;
    // A named functor type is used here instead of a lambda so that PlayerOut can find these
    // entries again by type.
    _onShowListen.push_back(PanelRefresh{this});
    _onHiddenListen.push_back(PanelRefresh{this});
    if (UIArmor* panel = UIArmor::Instance())
        panel->SetArmor(player, this);
    if (UIWeapon* bar = UIWeapon::Instance())
        bar->SetState(false, {0, 1, 2, 3});
    PlayerChangeWeapon(player, GetNotWeapon());
    // The panel shows the seats as they are from the first frame, not from the next soldier's change.
    ShowArmorIcon();
    HiddenArmorIcon();
}

void Tank::PlayerOut(Player* player)
{
    if (!player)
        return;
    if (audioSource)
    {
        audioSource->SetClip(defClip);
        audioSource->Play();
    }
    ArmorWeapon* seat = SeatOf(player);
    // Worked out while the seat is still known. A seat without an exit point, or a player without
    // a seat, falls back to the hull's transform.
    engine::Transform* exit = seat && seat->outPos ? seat->outPos.Get() : armorBody.Get();
    if (seat)
    {
        // The stop handler runs while the seat still has its occupant, so a looping gun does not
        // go on sounding after the player has left.
        if (seat->isFire && seat->onFireStop)
            CallCopy(seat->onFireStop, seat);
        SetUIWeaponState(seat, false);
        seat->character = nullptr;
        seat->isPlayer = false;
    }
    DetachPlayer(player);
    MountedPlayer::Leave(player, exit);
    // Stored callables cannot be compared with each other, so the panel's entries are recognised
    // by the type they hold; other listeners stay.
    std::erase_if(_onShowListen, [](const OnVoid<>& f) { return f.target<PanelRefresh>() != nullptr; });
    std::erase_if(_onHiddenListen, [](const OnVoid<>& f) { return f.target<PanelRefresh>() != nullptr; });
    if (UIArmor* panel = UIArmor::Instance())
        panel->EntityDisable();
    if (UIWeapon* bar = UIWeapon::Instance())
        bar->SetState(true, {0, 1, 2, 3});
}

void Tank::PlayerChangeWeapon(Player* player, ArmorWeapon* armorWeapon)
{
    // Refuses a taken seat, which includes the player's own, a seat that is not on this tank, and
    // a player who has not boarded it. These tests precede any change, so a refused switch leaves
    // the old seat and its trigger untouched.
    if (!player || !armorWeapon || armorWeapon->character || SeatOf(armorWeapon) < 0 ||
        player->interactionItem.Get() != this)
        return;
    if (ArmorWeapon* old = SeatOf(player))
    {
        if (old->isFire && old->onFireStop)
            CallCopy(old->onFireStop, old);
        SetUIWeaponState(old, false);
        old->character = nullptr;
        old->isPlayer = false;
    }
    // The new seat is filled before AttachPlayer, which finds the seat by looking for the player.
    // The old one was emptied above; otherwise that search could return it instead.
    armorWeapon->character = player;
    armorWeapon->isPlayer = true;
    SetUIWeaponState(armorWeapon, true);
    AttachPlayer(player);
    ShowArmorIcon();
    HiddenArmorIcon();
}

void Tank::AttachPlayer(Player* player)
{
    ArmorWeapon* seat = SeatOf(player);
    MountedPlayer::Components c = MountedPlayer::Of(player);
    if (!seat || !c.tankMove || !c.tankRota || !c.tankControl)
        return;
    // Runs on boarding and again on each seat change, so every component is pointed at the new
    // seat. The view angles return to zero before the look component is activated, so angles from
    // the last seat do not carry over.
    c.tankMove->tank = this;
    c.tankMove->armorWeapon = seat;
    c.tankMove->active = true;
    c.tankControl->tank = this;
    c.tankControl->armorWeapon = seat;
    c.tankControl->active = true;
    c.tankRota->tank = this;
    c.tankRota->armorWeapon = seat;
    c.tankRota->_viewX = c.tankRota->_viewY = 0;
    c.tankRota->active = true;
    c.tankRota->SetAim(false);
    if (player->virtualCamera && seat->cameraLookAt)
        player->virtualCamera->SetLookAt(seat->cameraLookAt.Get());
    UIOperation* controls = UIOperation::Instance();
    if (!controls)
        return;
    engine::Ref<Tank> self = this;
    // The callbacks keep a seat index and a checked reference to the tank instead of a seat
    // pointer, so they stay harmless if the tank is gone or has fewer seats.
    const int index = SeatOf(seat);
    auto call = [self, index](OnVoid<ArmorWeapon*> ArmorWeapon::*which)
    {
        return [self, index, which]
        {
            Tank* tank = self.Get();
            if (!tank || index >= static_cast<int>(tank->armorWeapons.size()))
                return;
            ArmorWeapon& s = tank->armorWeapons[static_cast<std::size_t>(index)];
            // The seat must still be the player's: after a move from seat 0 to seat 1, a late call
            // bound to seat 0 does nothing.
            if (s.isPlayer && s.*which)
                CallCopy(s.*which, &s);
        };
    };
    PlayerTankRotaComponent* look = c.tankRota;
    controls->EnableMounted(
        c.tankMove, look, [look] { look->Aim(); }, call(&ArmorWeapon::onFireStart), call(&ArmorWeapon::onFire),
        call(&ArmorWeapon::onFireStop));
}

void Tank::DetachPlayer(Player* player)
{
    MountedPlayer::Components c = MountedPlayer::Of(player);
    // Each component is switched off before its tank and seat are cleared, and each is tested on
    // its own, so a partly equipped player is still detached.
    if (c.tankMove)
    {
        c.tankMove->active = false;
        c.tankMove->tank = nullptr;
        c.tankMove->armorWeapon = nullptr;
    }
    if (c.tankControl)
    {
        c.tankControl->active = false;
        c.tankControl->tank = nullptr;
        c.tankControl->armorWeapon = nullptr;
    }
    if (c.tankRota)
    {
        c.tankRota->active = false;
        c.tankRota->tank = nullptr;
        c.tankRota->armorWeapon = nullptr;
        c.tankRota->cameraTrans = nullptr;
    }
}

// ---- seats of soldiers ----

bool Tank::HasCrew() const
{
    for (const ArmorWeapon& seat : armorWeapons)
        if (seat.character && !seat.isPlayer)
            return true;
    return false;
}

namespace
{
void OnFoot(Robot* robot, bool on)
{
    // The casts give the three different component types one common type for the list; a component
    // the soldier lacks is skipped.
    for (ComponentBase* c :
         {static_cast<ComponentBase*>(robot->rotaComponent), static_cast<ComponentBase*>(robot->moveComponent),
          static_cast<ComponentBase*>(robot->utilityAIComponent)})
        if (c)
            c->active = on;
}
} // namespace

void Tank::RobotUse(Robot* robot)
{
    // The seat is picked before anything is touched, so a full tank turns the soldier away
    // unchanged.
    ArmorWeapon* seat = GetNotWeapon();
    if (!robot || !seat)
        return;
    engine::SceneObject* object = robot->GetSceneObject();
    // The soldier's whole object is hidden, unlike the player's, and then placed at the hull's
    // origin as its child so that it travels with the tank.
    object->SetActive(false);
    object->GetTransform()->SetParent(armorBody.Get(), false);
    object->GetTransform()->SetLocalPosition(engine::Vector3::Zero());
    if (robot->ikAim)
        robot->ikAim->SetEnabled(false);
    robot->interactionItem = this;
    OnFoot(robot, false);
    robot->robotTankRotaComponent->active = true;
    robot->robotTankRotaComponent->tank = this;
    robot->robotTankUtilityAIComponent->active = true;
    robot->robotTankUtilityAIComponent->tank = this;
    robot->robotTankMoveComponent->SetTank(this);
    if (robot->fsmComponent)
        robot->fsmComponent->Request("Idle");
    RobotChangeWeapon(robot, seat);
    // Told last, once the seat change has been made, so a listener sees the new occupant.
    RunListeners(_onShowListen);
}

void Tank::RobotOut(Robot* robot)
{
    ArmorWeapon* seat = SeatOf(robot);
    if (!robot || robot->interactionItem.Get() != this)
        return;
    // With the clip cleared, the next PlayClip call sees a different clip and starts it.
    if (audioSource)
        audioSource->SetClip(nullptr);
    if (robot->ikAim)
        robot->ikAim->SetEnabled(true);
    robot->interactionItem = nullptr;
    engine::Transform* t = robot->GetTransform();
    // Read before the soldier is detached and the seat emptied. Without an exit point the soldier
    // gets out where it sits.
    const engine::Vector3 at = seat && seat->outPos ? seat->outPos->Position() : t->Position();
    t->SetParent(nullptr, true);
    t->SetPosition(at);
    // Drops the tilt taken over from the hull and keeps the heading: (15, 90, 5) becomes (0, 90,
    // 0). The object is shown again after this, so it appears already upright at the exit.
    t->SetRotation(engine::Quaternion::FromEuler(0, t->EulerAngles().y, 0));
    robot->GetSceneObject()->SetActive(true);
    OnFoot(robot, true);
    for (ComponentBase* c : {static_cast<ComponentBase*>(robot->robotTankRotaComponent),
                             static_cast<ComponentBase*>(robot->robotTankUtilityAIComponent)})
        c->active = false;
    robot->robotTankRotaComponent->tank = nullptr;
    robot->robotTankRotaComponent->armorWeapon = nullptr;
    robot->robotTankUtilityAIComponent->tank = nullptr;
    robot->robotTankUtilityAIComponent->armorWeapon = nullptr;
    robot->robotTankMoveComponent->SetTank(nullptr);
    // The seat is free before the panel refreshes, so the panel shows it grey.
    if (seat)
    {
        if (seat->isFire && seat->onFireStop)
            CallCopy(seat->onFireStop, seat);
        seat->character = nullptr;
        seat->isPlayer = false;
    }
    RunListeners(_onHiddenListen);
}

void Tank::RobotChangeWeapon(Human* robot, ArmorWeapon* armorWeapon)
{
    if (!robot || !armorWeapon || SeatOf(armorWeapon) < 0)
        return;
    // The old seat is emptied before the new one is assigned, so a soldier never holds two. Asking
    // for the seat already held skips this, which keeps its trigger state.
    if (ArmorWeapon* old = SeatOf(robot); old && old != armorWeapon)
    {
        if (old->isFire && old->onFireStop)
            CallCopy(old->onFireStop, old);
        old->character = nullptr;
        old->isPlayer = false;
    }
    Armor::RobotChangeWeapon(robot, armorWeapon);
    // The parameter is any human, but the tank components belong to a Robot, so the cast decides
    // whether there are seat pointers to update.
    if (auto* soldier = dynamic_cast<Robot*>(robot))
    {
        soldier->robotTankRotaComponent->armorWeapon = armorWeapon;
        soldier->robotTankUtilityAIComponent->armorWeapon = armorWeapon;
    }
}
