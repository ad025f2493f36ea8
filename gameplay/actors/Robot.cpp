/*
 * Builds a soldier from components and handles its life cycle, route and target checks. Awake
 * attaches everything, leaves the mounted components off and arms the gun. A fatal hit takes the
 * soldier out of any seat, forces the Die state and starts the timed death; DieCallback then runs
 * Init, which restores him and forces Idle. New routes are stored in advancePos and passed at once
 * to whichever mover is in use, while SearchEnemy only confirms or drops a target set elsewhere.
 */
#include "gameplay/actors/Robot.h"

#include "engine/core/SceneObject.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/Collider.h"
#include "gameplay/actors/RobotFsmComponent.h"
#include "gameplay/actors/RobotMoveComponent.h"
#include "gameplay/actors/RobotPointWeaponRotaComponent.h"
#include "gameplay/actors/RobotPointWeaponUtilityAIComponent.h"
#include "gameplay/actors/RobotRotaComponent.h"
#include "gameplay/actors/RobotTankMoveComponent.h"
#include "gameplay/actors/RobotTankRotaComponent.h"
#include "gameplay/actors/RobotTankUtilityAIComponent.h"
#include "gameplay/actors/RobotUtilityAIComponent.h"
#include "gameplay/combat/Gun.h"
#include "gameplay/combat/InteractionItem.h"
#include "gameplay/combat/Tank.h"
#include "gameplay/world/Map.h"

void Robot::DeclareFields(engine::FieldList<Robot>& f)
{
    f.Add<&Robot::advancePos>("advancePos");
    f.Add<&Robot::advancePosIndex>("advancePosIndex");
    f.Add<&Robot::targetInteractionItem>("targetInteractionItem");
    f.Add<&Robot::gunName>("gunName");
    f.Add<&Robot::magazineName>("magazineName");
    f.Add<&Robot::reserveBullet>("reserveBullet").AtLeast(0);
    f.Add<&Robot::reviveTime>("reviveTime").AtLeast(0);
    f.Add<&Robot::magazine>("magazine", engine::FieldFlags::RuntimeOnly);
}

void Robot::EntityOnAwake()
{
    Human::EntityOnAwake();
    moveComponent = EntityAddComponent<RobotMoveComponent>();
    rotaComponent = EntityAddComponent<RobotRotaComponent>();
    fsmComponent = EntityAddComponent<RobotFsmComponent>();
    utilityAIComponent = EntityAddComponent<RobotUtilityAIComponent>();
    robotTankMoveComponent = EntityAddComponent<RobotTankMoveComponent>();
    robotTankRotaComponent = EntityAddComponent<RobotTankRotaComponent>();
    robotTankUtilityAIComponent = EntityAddComponent<RobotTankUtilityAIComponent>();
    robotPointWeaponRotaComponent = EntityAddComponent<RobotPointWeaponRotaComponent>();
    robotPointWeaponUtilityAIComponent = EntityAddComponent<RobotPointWeaponUtilityAIComponent>();
    // The mounted components start off so that they don't compete with the ones on foot for the
    // same soldier.
    for (ComponentBase* c :
         {static_cast<ComponentBase*>(robotTankMoveComponent), static_cast<ComponentBase*>(robotTankRotaComponent),
          static_cast<ComponentBase*>(robotTankUtilityAIComponent),
          static_cast<ComponentBase*>(robotPointWeaponRotaComponent),
          static_cast<ComponentBase*>(robotPointWeaponUtilityAIComponent)})
        c->active = false;
    ArmGun();
}

void Robot::EntityOnLateUpdate()
{
    const Gun* gun = gun1Weapon.Get();
    // Copied in the late update, so the listed number follows the frame's shots and reloads;
    // without a gun it reads 0.
    magazine = gun && gun->gunItem ? gun->gunItem->cartridgeBullet : 0;
}

void Robot::ArmGun()
{
    if (ArmSlot(0, gunName, magazineName, reserveBullet, 0))
        SetGun1();
}

void Robot::Rearm()
{
    Refill(gun1Weapon.Get(), reserveBullet, 0);
}

void Robot::InjuredHP(int value, bool isPlayer, Character* character)
{
    (void)isPlayer;
    (void)character;
    // A dead soldier ignores further hits, so one death cannot start twice; zero and negative
    // values never heal.
    if (hp <= 0 || value <= 0)
        return;
    // With 30 points left, a hit of 50 gives 0 and a hit of 10 gives 20.
    hp = value < hp ? hp - value : 0;
    if (hp > 0)
        return;
    // A dead soldier leaves his seat or gun: he revives on foot, and a gun or tank is not worked by the dead.
    if (InteractionItem* item = interactionItem.Get())
        item->RobotOut(this);
    if (fsmComponent)
        fsmComponent->ForceChange("Die");
    StartDie(reviveTime);
}

void Robot::Init()
{
    // The old target and seat are cleared before the behaviour is switched on again, so the
    // revived soldier does not act on what he had before death. The Idle state is forced only
    // after the components and the magazine are ready.
    interactionItem = nullptr;
    targetInteractionItem = nullptr;
    targetCharacter = nullptr;
    hp = maxHP;
    for (ComponentBase* c : {static_cast<ComponentBase*>(utilityAIComponent),
                             static_cast<ComponentBase*>(rotaComponent), static_cast<ComponentBase*>(moveComponent)})
        if (c)
            c->active = true;
    if (ikAim)
        ikAim->SetEnabled(true);
    if (recoil)
        recoil->SetEnabled(true);
    if (ikFullBodyBiped)
        ikFullBodyBiped->SetEnabled(true);
    if (engine::Animator* a = animator.Get())
    {
        a->Play("Not", 4, 1);
        a->Play("Def", 0, 1);
    }
    Rearm();
    if (fsmComponent)
        fsmComponent->ForceChange("Idle");
    if (moveComponent)
        moveComponent->SetSpeed(5);
}

// Casts from 1000 above the point, so ground higher than the point is found too. Getting the
// raised point back unchanged counts as no ground: a height of 2 is cast from 1002, and an answer
// equal to that start returns the original 2.
engine::Vector3 Robot::Ground(engine::Vector3 pos)
{
    Map* map = Map::Instance();
    const engine::Vector3 raised = pos + engine::Vector3{0, 1000, 0};
    if (!map)
        return pos;
    const engine::Vector3 ground = map->RayPos(raised);
    return ground == raised ? pos : ground;
}

void Robot::Advance()
{
    // Every new route starts at its first point, whatever progress the old one had made.
    advancePosIndex = 0;
    if (moveComponent && moveComponent->active && !advancePos.empty())
        moveComponent->Move(advancePos[0]);
    // In a tank the new route is the tank's.
    if (robotTankMoveComponent && robotTankMoveComponent->_tank && !advancePos.empty())
        robotTankMoveComponent->SetPath(advancePos[0]);
}

void Robot::SetAdvancePos(engine::Vector3 pos)
{
    advancePos.assign(1, Ground(pos));
    Advance();
}

void Robot::SetAdvanceArrPos(engine::Vector3 pos)
{
    // The second point keeps its given height, unlike the first, which is dropped to the ground.
    advancePos = {Ground(pos), pos};
    Advance();
}

const engine::Vector3* Robot::CurrentAdvancePos() const
{
    // The negative test must come first: cast to size_t, -1 would become a huge number. Running
    // past the last point also yields null, so callers have to check.
    if (advancePosIndex < 0 || static_cast<std::size_t>(advancePosIndex) >= advancePos.size())
        return nullptr;
    return &advancePos[static_cast<std::size_t>(advancePosIndex)];
}

void Robot::SearchEnemy(const engine::Transform* eye, float viewX)
{
    if (targetCharacter && !VerifyEnemy(eye, targetCharacter.Get(), viewX))
        targetCharacter = nullptr;
}

// Cheap tests come first: life, then distance, then the ray. The distance is measured from the
// soldier's position, but the ray starts at the eye and aims at the head, or at the enemy's
// position when it has no head transform.
bool Robot::VerifyEnemy(const engine::Transform* eye, const Character* enemy, float viewX)
{
    (void)viewX;
    if (!eye || !enemy || enemy->hp <= 0)
        return false;
    const engine::Vector3 enemyAt = enemy->GetTransform()->Position();
    if (engine::Vector3::Distance(GetTransform()->Position(), enemyAt) >= attackDis)
        return false;
    const engine::Vector3 head = enemy->transHead ? enemy->transHead->Position() : enemyAt;
    engine::Vector3 from = eye->Position();
    const engine::Vector3 dir = (head - from).Normalized();
    // An eye exactly at the aim point leaves no direction to cast along.
    if (dir == engine::Vector3::Zero())
        return false;
    // One collider at a time: a ray that starts just inside a collider passes through it, so the soldier's own
    // hit zones and capsule are stepped over without collecting every hit of the line.
    constexpr float Past = 1e-3f;
    float left = attackDis;
    // The loop ends after 16 of the soldier's own colliders or when the range is used up, and both
    // count as not seen.
    for (int i = 0; i < 16 && left > 0; ++i)
    {
        if (!engine::Physics::Raycast(from, dir, _hit, left, engine::Physics::AllLayers))
            return false;
        const Character* owner = _hit.collider ? _hit.collider->GetSceneObject()->FindAbove<Character>(true) : nullptr;
        // The first collider that is not his own decides: a wall has no character above it and
        // blocks the view, while any other character passes.
        if (owner != this)
            return owner != nullptr;
        from = _hit.point + dir * Past;
        // The range shrinks by what was travelled, so the steps together never exceed attackDis:
        // from 50, an own collider met at 0.3 leaves 49.699.
        left -= _hit.distance + Past;
    }
    return false;
}
