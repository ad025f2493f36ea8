/*
 * Hands an emplaced gun to one gunner at a time and takes it back. PlayerUse and RobotUse both go
 * through Man, which records the gunner, poses the body and puts the carried gun away; PlayerOut
 * and RobotOut both go through Release, which undoes this. Around those shared steps each path
 * switches its own on-foot and mounted components. The _character reference is the lock: a use is
 * refused while it is set, and an exit is accepted from that same gunner alone.
 */
#include "gameplay/combat/PointWeapon.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Sprite.h"
#include "gameplay/actors/Player.h"
#include "gameplay/actors/PlayerPointWeaponControlComponent.h"
#include "gameplay/actors/PlayerPointWeaponRotaComponent.h"
#include "gameplay/actors/PlayerRotaComponent.h"
#include "gameplay/actors/Robot.h"
#include "gameplay/actors/RobotFsmComponent.h"
#include "gameplay/actors/RobotMoveComponent.h"
#include "gameplay/actors/RobotPointWeaponRotaComponent.h"
#include "gameplay/actors/RobotPointWeaponUtilityAIComponent.h"
#include "gameplay/actors/RobotRotaComponent.h"
#include "gameplay/actors/RobotUtilityAIComponent.h"
#include "gameplay/combat/Gun.h"
#include "gameplay/combat/MountedPlayer.h"
#include "ui/hud/UIOperation.h"
#include "ui/hud/UIWeapon.h"

namespace
{
/// The weapon bar's emplaced-gun gauge.
constexpr int PointGunIndex = 8;
} // namespace

PointWeapon::PointWeapon()
{
    openTime = 1;
}

void PointWeapon::DeclareFields(engine::FieldList<PointWeapon>& f)
{
    // The gunner and the trigger state are flagged as runtime values, unlike the tuning fields
    // around them.
    f.Add<&PointWeapon::_character>("_character", engine::FieldFlags::RuntimeOnly);
    f.Add<&PointWeapon::curFireTime>("curFireTime");
    f.Add<&PointWeapon::viewX>("viewX");
    f.Add<&PointWeapon::viewY>("viewY");
    f.Add<&PointWeapon::isFire>("isFire", engine::FieldFlags::RuntimeOnly);
    f.Add<&PointWeapon::cameraLookAt>("cameraLookAt");
    f.Add<&PointWeapon::cameraDef>("cameraDef");
    f.Add<&PointWeapon::cameraAim>("cameraAim");
    f.Add<&PointWeapon::bodyIK>("bodyIK");
    f.Add<&PointWeapon::leftHandIK>("leftHandIK");
    f.Add<&PointWeapon::rightHandIK>("rightHandIK");
    f.Add<&PointWeapon::leftLegIK>("leftLegIK");
    f.Add<&PointWeapon::rightLegIK>("rightLegIK");
    f.Add<&PointWeapon::weaponBodyX>("weaponBodyX");
    f.Add<&PointWeapon::weaponBodyY>("weaponBodyY");
    f.Add<&PointWeapon::limitX>("limitX");
    f.Add<&PointWeapon::limitY>("limitY");
    f.Add<&PointWeapon::fireInterval>("fireInterval").AtLeast(0);
    f.Add<&PointWeapon::curOverheating>("curOverheating");
    f.Add<&PointWeapon::addOverheating>("addOverheating");
    f.Add<&PointWeapon::maxOverheating>("maxOverheating");
    f.Add<&PointWeapon::fireClip>("fireClip");
    f.Add<&PointWeapon::icon1>("icon1");
    f.Add<&PointWeapon::icon2>("icon2");
    f.Add<&PointWeapon::damage>("damage");
    f.Add<&PointWeapon::shellEff>("shellEff");
    f.Add<&PointWeapon::fireEff>("fireEff");
}

void PointWeapon::EntityOnAwake()
{
    audioSource = GetSceneObject()->GetComponent<engine::AudioSource>();
    _shakePos = {0.1f, 0.1f, 0};
    StartRoutine(GuideRobot());
}

engine::Routine PointWeapon::GuideRobot()
{
    for (;;)
        co_await engine::Wait(5);
}

Character* PointWeapon::FindCharacter(engine::Transform* trans)
{
    // A null transform gives null, so a raw hit result can be passed in unchecked.
    return trans ? trans->GetSceneObject()->FindAbove<Character>(true) : nullptr;
}

void PointWeapon::StandAt(engine::Transform* who) const
{
    const engine::Transform* turn = weaponBodyY.Get();
    if (!who || !turn)
        return;
    // Just the heading is copied, so the gunner stays upright when the mount is tilted: a turning
    // part at (10, 90, 5) gives (0, 90, 0). Without a body hold the gunner turns but stays in
    // place.
    who->SetRotation(engine::Quaternion::FromEuler(0, turn->EulerAngles().y, 0));
    if (const engine::Transform* body = bodyIK.Get())
        who->SetPosition(body->Position());
}

void PointWeapon::SetIK()
{
    // Reads the gunner from _character, so Man has to set that first. A gunner without a solver is
    // left unposed and can still use the gun.
    Human* gunner = _character.Get();
    engine::FullBodySolver* solver = gunner ? gunner->ikFullBodyBiped.Get() : nullptr;
    if (!solver)
        return;
    engine::IkEffector& body = solver->Effector(engine::BodyEffector::Body);
    body.target = bodyIK.Get();
    // The body is pinned by position alone, while the hands and feet below also take the rotation
    // of their holds.
    body.positionWeight = 1;
    const std::pair<engine::BodyEffector, engine::Transform*> limbs[] = {
        {engine::BodyEffector::LeftHand, leftHandIK.Get()},
        {engine::BodyEffector::RightHand, rightHandIK.Get()},
        {engine::BodyEffector::LeftFoot, leftLegIK.Get()},
        {engine::BodyEffector::RightFoot, rightLegIK.Get()},
    };
    for (const auto& [which, target] : limbs)
    {
        engine::IkEffector& e = solver->Effector(which);
        e.target = target;
        e.positionWeight = 1;
        e.rotationWeight = 1;
    }
}

void PointWeapon::ResetIK()
{
    Human* gunner = _character.Get();
    engine::FullBodySolver* solver = gunner ? gunner->ikFullBodyBiped.Get() : nullptr;
    if (!solver)
        return;
    // Clears both weights and the target on all five effectors, so the solver keeps no pull
    // towards this mount and no reference to its transforms once the gunner walks off.
    for (engine::BodyEffector which :
         {engine::BodyEffector::Body, engine::BodyEffector::LeftHand, engine::BodyEffector::RightHand,
          engine::BodyEffector::LeftFoot, engine::BodyEffector::RightFoot})
    {
        engine::IkEffector& e = solver->Effector(which);
        e.target = nullptr;
        e.positionWeight = 0;
        e.rotationWeight = 0;
    }
}

void PointWeapon::Man(Human* human, bool isPlayer)
{
    // The caller must have checked that human is not null and the gun is free; neither is tested
    // here. The gunner is stored before anything else because SetIK looks it up there.
    _character = human;
    _isPlayer = isPlayer;
    StandAt(human->GetTransform());
    // The aim solver goes off while the full-body solver holds the pose; Release turns it back on.
    if (human->ikAim)
        human->ikAim->SetEnabled(false);
    human->interactionItem = this;
    // A gunner with nothing in hand has no gun to put away.
    if (Gun* gun = human->curWeapon.Get())
    {
        // The trigger is let go before the gun is disabled, so it does not come back still firing.
        // curWeapon is left as it is, which is how Release finds the gun to bring back.
        gun->FireStop();
        gun->EntityDisable();
    }
    SetIK();
}

void PointWeapon::Release()
{
    // Must run before _character is cleared, since ResetIK finds the solver through it; the other
    // way round the gunner would stay bent to the mount.
    ResetIK();
    isFire = false;
    Human* gunner = _character.Get();
    _character = nullptr;
    _isPlayer = false;
    // With no gunner the call just lowers the trigger and clears the flags, so a repeated release
    // does no harm.
    if (!gunner)
        return;
    if (gunner->ikAim)
        gunner->ikAim->SetEnabled(true);
    gunner->interactionItem = nullptr;
    // The gun put away at the mount is still the one in hand: it comes back enabled, aimed and gripped (a weapon
    // switch to the same gun would holster it instead).
    if (Gun* gun = gunner->curWeapon.Get())
    {
        gun->EntityEnable();
        gunner->SetAimIK(gun->fireEff ? gun->fireEff->GetTransform() : nullptr);
        gunner->SetLeftHandIK(gun->leftHandIK.Get());
    }
}

void PointWeapon::PlayerUse(Player* player)
{
    if (!player || _character)
        return;
    // No parent is passed, so the player keeps its place in the hierarchy and StandAt, called from
    // Man, does the positioning.
    MountedPlayer::Board(player, nullptr, this);
    if (player->playerRotaComponent)
        player->playerRotaComponent->active = false;
    Man(player, true);
    MountedPlayer::Components c = MountedPlayer::Of(player);
    if (c.pointRota)
    {
        // The gun is handed over before the component is activated and before SetAim, so neither
        // runs without its weapon.
        c.pointRota->pointWeapon = this;
        c.pointRota->active = true;
        c.pointRota->SetAim(false);
    }
    if (c.pointControl)
    {
        c.pointControl->pointWeapon = this;
        c.pointControl->active = true;
    }
    if (UIWeapon* bar = UIWeapon::Instance())
    {
        // The four carried-weapon gauges make way for gauge 8; PlayerOut swaps them back.
        bar->SetState(false, {0, 1, 2, 3});
        bar->SetState(true, {PointGunIndex});
    }
    UIOperation* controls = UIOperation::Instance();
    if (!controls || !c.pointRota)
        return;
    // The controls keep these callbacks after this method returns, so they hold a reference that
    // is checked at each press instead of a bare pointer to the gun. Calling through the member
    // pointer still dispatches virtually, so a derived gun's Fire is the one that runs.
    engine::Ref<PointWeapon> self = this;
    auto call = [self](void (PointWeapon::*op)())
    {
        return [self, op]
        {
            if (PointWeapon* gun = self.Get())
                (gun->*op)();
        };
    };
    PlayerPointWeaponRotaComponent* look = c.pointRota;
    // The first argument, where a tank passes its move component, is null because this mount
    // cannot be driven.
    controls->EnableMounted(
        nullptr, look, [look] { look->Aim(); }, call(&PointWeapon::FireStart), call(&PointWeapon::Fire),
        call(&PointWeapon::FireStop));
}

void PointWeapon::PlayerOut(Player* player)
{
    if (!player || _character.Get() != player)
        return;
    MountedPlayer::Components c = MountedPlayer::Of(player);
    if (c.pointRota)
    {
        // Aiming is ended while the component still has its gun and is active; the two lines after
        // take both away.
        if (c.pointRota->isAim)
            c.pointRota->SetAim(false);
        c.pointRota->active = false;
        c.pointRota->pointWeapon = nullptr;
    }
    if (c.pointControl)
    {
        c.pointControl->active = false;
        c.pointControl->pointWeapon = nullptr;
    }
    // Comes before Leave, so the solver has let go of the body and the carried gun is enabled
    // again by the time the player is put back on foot.
    Release();
    MountedPlayer::Leave(player, nullptr);
    if (UIWeapon* bar = UIWeapon::Instance())
    {
        bar->SetState(false, {PointGunIndex});
        bar->SetState(true, {0, 1, 2, 3});
    }
}

namespace
{
// Switches a soldier between on-foot and mounted behaviour in one call: a gun turns the mounted
// pair on and the rest off, null does the reverse. The on-foot components may be absent, but the
// two mounted ones are used unchecked and must exist.
void Mount(Robot* robot, PointWeapon* gun)
{
    const bool on = gun != nullptr;
    for (ComponentBase* c :
         {static_cast<ComponentBase*>(robot->moveComponent), static_cast<ComponentBase*>(robot->rotaComponent),
          static_cast<ComponentBase*>(robot->utilityAIComponent)})
        if (c)
            c->active = !on;
    robot->robotPointWeaponRotaComponent->active = on;
    robot->robotPointWeaponRotaComponent->pointWeapon = gun;
    robot->robotPointWeaponUtilityAIComponent->active = on;
    robot->robotPointWeaponUtilityAIComponent->pointWeapon = gun;
}
} // namespace

void PointWeapon::RobotUse(Robot* robot)
{
    if (!robot || _character)
        return;
    Man(robot, false);
    Mount(robot, this);
    // Asked for once the on-foot components are off, so the soldier does not keep a walking or
    // fighting state while seated.
    if (robot->fsmComponent)
        robot->fsmComponent->Request("Idle");
}

void PointWeapon::RobotOut(Robot* robot)
{
    if (!robot || _character.Get() != robot)
        return;
    // Release clears _character, so the test above has to come first; a second call then finds no
    // match and returns.
    Release();
    Mount(robot, nullptr);
}
