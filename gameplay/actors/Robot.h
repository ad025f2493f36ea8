#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"
#include "gameplay/actors/Human.h"

#include <string>
#include <vector>

class RobotMoveComponent;
class RobotRotaComponent;
class RobotFsmComponent;
class RobotUtilityAIComponent;
class RobotTankMoveComponent;
class RobotTankRotaComponent;
class RobotTankUtilityAIComponent;
class RobotPointWeaponRotaComponent;
class RobotPointWeaponUtilityAIComponent;

/// A friendly soldier controlled by the program, placed in a scene with its route and settings. It makes its gun
/// from the gun's template and its item row at awake (a magazine module, a full magazine, a reserve stack in its
/// backpack) and draws it through the animated weapon switch. It gets a target only from a shot that hits it,
/// keeps it while the target stays alive, within `attackDis` and in sight, and dies at 0 hit points, to come back
/// at full strength `reviveTime` seconds later.
class Robot : public Human
{
    ENGINE_COMPONENT(Robot, Human)
public:
    /// A route point closer than this is reached: the decision stops advancing and the Advance state moves on to
    /// the next point at the same distance, so that a route is walked to its end.
    static constexpr float ArriveDistance = 3;
    /// Scratch storage of VerifyEnemy.
    engine::RayHit _hit;
    RobotMoveComponent* moveComponent = nullptr;
    /// The soldier's look component: a field of its own; Character::rotaComponent stays unset.
    RobotRotaComponent* rotaComponent = nullptr;
    RobotFsmComponent* fsmComponent = nullptr;
    RobotUtilityAIComponent* utilityAIComponent = nullptr;
    /// The mounted components, attached switched off; a seat or a gun switches its pair on.
    RobotTankMoveComponent* robotTankMoveComponent = nullptr;
    RobotTankRotaComponent* robotTankRotaComponent = nullptr;
    RobotTankUtilityAIComponent* robotTankUtilityAIComponent = nullptr;
    RobotPointWeaponRotaComponent* robotPointWeaponRotaComponent = nullptr;
    RobotPointWeaponUtilityAIComponent* robotPointWeaponUtilityAIComponent = nullptr;
    /// The route, walked in order by the Advance state.
    std::vector<engine::Vector3> advancePos;
    /// The route point now aimed at.
    int advancePosIndex = 0;
    /// Where the Move state walks to.
    engine::Vector3 targetPos;
    /// The gun's table row and template name ("ak"); none gives an unarmed soldier.
    std::string gunName = "ak";
    /// The magazine module fitted to a gun that has the slot.
    std::string magazineName = "Magazine30";
    /// Rounds of the gun's kind in the soldier's backpack, restored at each revival.
    int reserveBullet = 90;
    /// Seconds from the death to the revival.
    float reviveTime = 10;
    /// The gun's magazine count, as of the end of the last frame; listed for inspection only.
    int magazine = 0;

    static void DeclareFields(engine::FieldList<Robot>& f);

    /// Human's awake, the move, look, state-machine and decision components, then the gun.
    void EntityOnAwake() override;
    void EntityOnStart() override {}
    void EntityOnLateUpdate() override;
    /// Hit points fall by `value`, never below 0; the hit that reaches 0 starts the death. Nothing else.
    void InjuredHP(int value, bool isPlayer, Character* character) override;
    /// Back to full strength: no target or interactable, full hit points, behaviour and solvers on, a full magazine
    /// and reserve, "Idle".
    void Init() override;
    void DieCallback() override { Init(); }
    /// A one-point route on the ground below `pos`, walked at once when the soldier is on foot.
    void SetAdvancePos(engine::Vector3 pos) override;
    /// A two-point route: the ground below `pos`, then `pos` itself.
    void SetAdvanceArrPos(engine::Vector3 pos) override;
    engine::Transform* FireTrans() override { return transLookAt.Get(); }

    /// Drops the target when VerifyEnemy fails for it; never picks a new one.
    void SearchEnemy(const engine::Transform* eye, float viewX);
    /// The enemy is alive, closer than `attackDis`, and a ray from `eye` toward its head, of length `attackDis`,
    /// meets a character (not necessarily the enemy) before anything else; the soldier's own colliders are passed
    /// through. `viewX` takes no part.
    bool VerifyEnemy(const engine::Transform* eye, const Character* enemy, float viewX);
    /// The route point now aimed at, or null for an empty route.
    const engine::Vector3* CurrentAdvancePos() const;

private:
    /// The ground point below `pos` raised by 1000; `pos` itself without a map or without ground there.
    static engine::Vector3 Ground(engine::Vector3 pos);
    void ArmGun();
    /// A full magazine and the reserve stack.
    void Rearm();
    void Advance();
};
