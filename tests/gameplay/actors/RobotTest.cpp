// Soldiers in the test arena (its wall and open floor) and on the run scene's navigation mesh: the gun they make and
// draw, damage and death, the target check with real ray casts, the decision table, stances, the firing window, the
// reload and the route.
#include "gameplay/ArenaHarness.h"
#include "gameplay/RunHarness.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Assets.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavAgent.h"
#include "framework/util/TransformExtend.h"
#include "gameplay/actors/PlayerControlComponent.h"
#include "gameplay/actors/Robot.h"
#include "gameplay/actors/RobotFsmComponent.h"
#include "gameplay/actors/RobotMoveComponent.h"
#include "gameplay/actors/RobotRotaComponent.h"
#include "gameplay/actors/RobotUtilityAIComponent.h"
#include "gameplay/combat/Gun.h"
#include "gameplay/combat/InteractionItem.h"
#include "ui/popups/UIHint.h"

#include <gtest/gtest.h>

using gameplaytest::ArenaHarness;
using gameplaytest::RunHarness;

namespace
{
/// A soldier made from its template at `at`, facing `yaw` degrees.
Robot& Spawn(engine::Vector3 at, float yaw = 0)
{
    // The template is loaded by path and cloned, so each call gives an independent soldier and a
    // test may place several. Callers get a reference, so nothing in these tests has to own or
    // free him.
    engine::SceneObject* original = engine::Assets::Load<engine::SceneObject>("Robot/Robot");
    EXPECT_NE(original, nullptr);
    auto* robot = dynamic_cast<Robot*>(WorldEntity::EntityInstantiate(original));
    EXPECT_NE(robot, nullptr);
    robot->GetTransform()->SetPose(at, engine::Quaternion::FromEuler(0, yaw, 0));
    // The pose was written to the transform directly, so physics is synced here; a ray cast made
    // before the next frame would otherwise still meet his colliders at their old place.
    engine::Physics::SyncTransforms();
    return *robot;
}

// The state is compared by its name, so the tests read as "Idle", "Advance" or "Die" and a failed
// comparison prints both names.
std::string State(const Robot& r)
{
    return r.fsmComponent->Current();
}

/// Until the soldier's gun is in hand and armed (the weapon switch takes about 1.1 s).
void Armed(gameplaytest::GameBoot& game, const Robot& r)
{
    // The null test comes first because the hands are empty until the switch has put the gun
    // there. After 200 frames the loop gives up without failing, so it is the caller's own
    // expectations that report a gun that was not drawn.
    for (int i = 0; i < 200 && !(r.curWeapon && r.curWeapon->_canFire); ++i)
        game.Frame();
}
} // namespace

TEST(Robot, makes_its_gun_with_a_full_magazine_and_a_reserve_and_draws_it_through_the_weapon_switch)
{
    // The harness comes first in each test, since it boots the scene that soldiers are spawned
    // into and holds it until the end of the scope.
    ArenaHarness arena;
    Robot& r = Spawn({0, 16, 10}, 180);
    Gun* gun = r.gun1Weapon.Get();
    ASSERT_NE(gun, nullptr);
    ASSERT_NE(gun->gunItem, nullptr);
    EXPECT_EQ(gun->gunItem->key, "ak");
    EXPECT_NE(gun->Module(ModuleType::Magazine), nullptr);
    // A full magazine means that the capacity and the rounds loaded agree at 30. The 90 in reserve
    // are counted apart from them.
    EXPECT_EQ(gun->fillBullet, 30);
    EXPECT_EQ(gun->gunItem->cartridgeBullet, 30);
    EXPECT_EQ(gun->GetSurpluBullet(), 90);
    EXPECT_EQ(r.curWeapon.Get(), nullptr) << "the gun is on the back until the switch brings it to the hands";
    Armed(arena, r);
    EXPECT_EQ(r.curWeapon.Get(), gun);
    EXPECT_TRUE(gun->IsHeld());
    EXPECT_TRUE(gun->_canFire);
    EXPECT_FALSE(gun->_isPlayer);
    EXPECT_EQ(State(r), "Idle");
    EXPECT_GT(r.attackDis, 0) << "a reach of 0 would drop every target at once";
    EXPECT_EQ(r.Character::rotaComponent, nullptr)
        << "his look component is his own; the gun's switch skips the base's";
    EXPECT_EQ(ArenaHarness::Errors(), 0);
}

// A blow of 25 on 10 hit points must leave 0, not -15, and a second blow on the dead soldier must
// change nothing. The test then waits through the revival delay and checks that everything death
// switched off or cleared is as it should be for a living soldier.
TEST(Robot, damage_never_takes_hit_points_below_0_and_the_hit_that_reaches_0_kills_until_the_revival)
{
    ArenaHarness arena;
    Robot& r = Spawn({0, 16, 10}, 180);
    Armed(arena, r);
    // He gets a living target before he dies, so the unchanged round count during the delay means
    // something, and the null target after the revival shows that the old one was cleared.
    r.targetCharacter = &ArenaHarness::player();
    r.hp = 10;
    r.InjuredHP(25, true, &ArenaHarness::player());
    EXPECT_EQ(r.hp, 0);
    EXPECT_EQ(State(r), "Die");
    r.InjuredHP(25, true, nullptr);
    EXPECT_EQ(r.hp, 0);
    EXPECT_FALSE(r.utilityAIComponent->active);
    EXPECT_FALSE(r.moveComponent->active);
    EXPECT_FALSE(r.rotaComponent->active);
    EXPECT_FALSE(r.ikAim->Enabled());
    // Dead, the soldier neither fights nor fires for the rest of the delay.
    const int rounds = r.curWeapon->gunItem->cartridgeBullet;
    // The two waits bracket the revival: the first ends 0.5 s before it is due, the second 0.5 s
    // after. A soldier who rises too early fails the first checks, one who rises too late fails
    // the next.
    arena.Seconds(r.reviveTime - 0.5f);
    EXPECT_EQ(r.hp, 0);
    EXPECT_EQ(r.curWeapon->gunItem->cartridgeBullet, rounds);
    arena.Seconds(1);
    EXPECT_EQ(r.hp, r.maxHP);
    EXPECT_EQ(State(r), "Idle");
    EXPECT_EQ(r.targetCharacter.Get(), nullptr);
    EXPECT_TRUE(r.utilityAIComponent->active);
    EXPECT_TRUE(r.ikAim->Enabled());
    EXPECT_EQ(r.curWeapon->gunItem->cartridgeBullet, 30);
}

TEST(Robot, a_zombies_blow_hurts_but_gives_no_target_and_a_bullet_makes_the_shooter_the_target)
{
    ArenaHarness arena;
    Robot& r = Spawn({0, 16, 10}, 180);
    Character& zombie = *engine::FindByPath("Target", true)->GetComponent<Character>();
    // The blow is passed in with its attacker, and 100 - 15 leaves 85, yet no target may follow
    // from it. Becoming a target goes through SetEnemy, called directly below; the last test
    // covers the same path with a real shot.
    r.InjuredHP(15, false, &zombie);
    EXPECT_EQ(r.hp, 85);
    EXPECT_EQ(r.targetCharacter.Get(), nullptr);
    r.SetEnemy(&ArenaHarness::player());
    EXPECT_EQ(r.targetCharacter.Get(), &ArenaHarness::player());
}

// The player stands at the origin; the arena's wall spans x -10..10 at z 25, 4 high.
TEST(Robot, the_target_check_casts_real_rays_and_steps_over_the_soldiers_own_colliders)
{
    ArenaHarness arena;
    Player& player = ArenaHarness::player();
    // All stand on the line x = 0 and face the player at yaw 180. This soldier is at z 20, 5 in
    // front of the wall; the other is at z 32, 7 behind it, so the wall at z 25 cuts the second
    // line alone.
    Robot& near = Spawn({0, 16, 20}, 180);
    Robot& behindWall = Spawn({0, 16, 32}, 180);
    arena.Frame();
    EXPECT_TRUE(near.VerifyEnemy(near.transHead.Get(), &player, 70)) << "a clear line";
    EXPECT_FALSE(behindWall.VerifyEnemy(behindWall.transHead.Get(), &player, 70)) << "the wall between";

    // An eye behind the soldier's back: the line toward the player crosses his own capsule and hit zones first,
    // then meets the wall. Counting his own collider as "a character" would see through the wall.
    engine::SceneObject* eye = engine::SceneObject::Create("Eye", behindWall.GetSceneObject());
    // The offset is local and he is turned by 180 degrees, so -0.8 along his own forward axis puts
    // the eye on the side away from the player, and the ray has to pass through his body.
    eye->GetTransform()->SetLocalPosition({0, 0.5f, -0.8f});
    engine::Physics::SyncTransforms();
    EXPECT_FALSE(behindWall.VerifyEnemy(eye->GetTransform(), &player, 70));

    // Another character in the line of fire satisfies the check, wall or not.
    Robot& between = Spawn({0, 16, 28}, 0);
    // At z 28 the third soldier stands before the wall as seen from z 32, so the ray meets a
    // character first and does not get as far as z 25.
    arena.Frame();
    EXPECT_TRUE(behindWall.VerifyEnemy(behindWall.transHead.Get(), &player, 70));
    // He is moved 5 to the side so that the line is blocked by the wall again. Left in place, he
    // would satisfy the check made by SearchEnemy further down, and the target expected to be
    // dropped would be kept.
    between.GetTransform()->SetPosition({5, 16, 28});
    engine::Physics::SyncTransforms();

    // The player is 20 away, so a reach of 15 fails on distance although the line is clear. The
    // reach then goes back up to 50 so that the next refusal can come from the player's 0 hit
    // points alone.
    near.attackDis = 15;
    EXPECT_FALSE(near.VerifyEnemy(near.transHead.Get(), &player, 70)) << "beyond reach";
    near.attackDis = 50;
    player.hp = 0;
    EXPECT_FALSE(near.VerifyEnemy(near.transHead.Get(), &player, 70)) << "a dead enemy";
    player.hp = 100;

    // The per-frame check drops a target that is lost and never picks one.
    behindWall.targetCharacter = &player;
    near.targetCharacter = &player;
    // The check is called directly, so exactly one pass decides: the blocked soldier loses the
    // target he was given, the one with a clear line keeps his. The third soldier was given none
    // and must still have none.
    behindWall.SearchEnemy(behindWall.transHead.Get(), 70);
    near.SearchEnemy(near.transHead.Get(), 70);
    EXPECT_EQ(behindWall.targetCharacter.Get(), nullptr);
    EXPECT_EQ(near.targetCharacter.Get(), &player);
    EXPECT_EQ(between.targetCharacter.Get(), nullptr);
}

namespace
{
/// An interactable whose use the test decides, counting the soldiers' uses.
class UseProbe : public InteractionItem
{
    ENGINE_COMPONENT(UseProbe, InteractionItem)
public:
    bool usable = true;
    int used = 0;
    bool CanUse() override { return usable; }
    void RobotUse(Robot* robot) override
    {
        (void)robot;
        ++used;
    }
};

// One row of the decision table: the situation to set up and the name of the node that must win
// it. The text in the first field is printed when the row fails.
struct DecisionCase
{
    const char* what;
    bool target;
    bool armed;
    bool emptyMagazine;
    /// 0 reached, 1 far, 2 no route.
    int route;
    /// 0 none, 1 usable, 2 not usable.
    int item;
    const char* winner;
};
} // namespace

TEST(Robot, the_decision_table_scores_idle_advance_interaction_fire_and_filling)
{
    ArenaHarness arena;
    // The probe type exists in this test file alone, so it is registered here before AddComponent
    // asks for one. The other test that uses it registers it too, because either may be run on its
    // own.
    engine::TypeRegistry::Register<UseProbe>();
    Robot& r = Spawn({0, 16, 10}, 180);
    Armed(arena, r);
    auto* probe = engine::SceneObject::Create("Probe")->AddComponent<UseProbe>();
    Gun* gun = r.curWeapon.Get();
    RobotUtilityAIComponent& ai = *r.utilityAIComponent;
    // The decision comes back as a node pointer, so this list turns it into a name by comparing
    // addresses. The toolFire node wins no row, but it is listed so that an unexpected win is
    // reported by name and not as "?".
    const std::pair<const char*, const void*> nodes[] = {
        {"idle", ai._idleNode},       {"advance", ai._advanceNode},   {"interaction", ai._interactionNode},
        {"gunFire", ai._gunFireNode}, {"toolFire", ai._toolFireNode}, {"filling", ai._fillingNode}};
    const DecisionCase cases[] = {
        {"at the route point, nothing else", false, true, false, 0, 0, "idle"},
        {"no route at all", false, true, false, 2, 0, "idle"},
        {"route point 3 or more away", false, true, false, 1, 0, "advance"},
        {"a usable interactable beats advancing", false, true, false, 1, 1, "interaction"},
        {"an unusable one scores nothing: advance", false, true, false, 1, 2, "advance"},
        {"an unusable one at the route point: the idle tie", false, true, false, 0, 2, "idle"},
        {"a target and a gun beat everything but filling", true, true, false, 1, 1, "gunFire"},
        {"an empty magazine: filling", true, true, true, 1, 1, "filling"},
        {"a target but no gun in hand", true, false, false, 0, 0, "idle"},
    };
    for (const DecisionCase& c : cases)
    {
        r.targetCharacter = c.target ? &ArenaHarness::player() : nullptr;
        r.curWeapon = c.armed ? gun : nullptr;
        // The gun's record is shared by all rows, so the rounds are written each time; otherwise
        // the empty magazine of one row would still be empty in the next.
        gun->gunItem->cartridgeBullet = c.emptyMagazine ? 0 : 30;
        const engine::Vector3 at = r.GetTransform()->Position();
        // The single route point is placed from where he stands now, on either side of the limit
        // of 3: at 3.05 it is still to be walked to, at 2.9 it counts as reached. An empty list
        // stands for no route.
        r.advancePos = c.route == 2   ? std::vector<engine::Vector3>{}
                       : c.route == 1 ? std::vector<engine::Vector3>{at + engine::Vector3{0, 0, -3.05f}}
                                      : std::vector<engine::Vector3>{at + engine::Vector3{0, 0, -2.9f}};
        r.advancePosIndex = 0;
        probe->usable = c.item == 1;
        // Code 0 gives no interactable at all, while code 2 gives the probe with its use refused.
        // The two must be told apart, because the second has to be asked before it can be ruled
        // out.
        r.targetInteractionItem = c.item ? probe : nullptr;
        // Scores are reset, computed and compared without a frame between, so the soldier's own
        // update cannot change the fields set above before the verdict is read.
        ai.RestarScore();
        ai.ComputeScore();
        const void* won = ai.DecisionNode();
        const char* name = "?";
        for (const auto& [n, node] : nodes)
            if (node == won)
                name = n;
        EXPECT_STREQ(name, c.winner) << c.what;
    }
    // A gun that has lost its item record is still a gun in hand; the empty-magazine test needs the record.
    r.targetCharacter = &ArenaHarness::player();
    // The last row of the table left his hands empty, so the gun is put back before the case
    // without a record is tried.
    r.curWeapon = gun;
    auto item = gun->gunItem;
    gun->gunItem = nullptr;
    ai.RestarScore();
    ai.ComputeScore();
    EXPECT_EQ(ai.DecisionNode(), ai._gunFireNode);
    gun->gunItem = item;
}

TEST(Robot, heads_for_a_usable_interactable_and_uses_it_once_closer_than_3)
{
    ArenaHarness arena;
    engine::TypeRegistry::Register<UseProbe>();
    Robot& r = Spawn({0, 16, 10}, 180);
    Armed(arena, r);
    // Without a route, advancing has nothing to score, so the probe is what draws him.
    r.advancePos.clear();
    engine::SceneObject* at = engine::SceneObject::Create("Probe");
    // The probe lies 2 from the soldier at z 10, already inside the limit of 3, so he can use it
    // without a walk first.
    at->GetTransform()->SetPosition({0, 16, 12});
    auto* probe = at->AddComponent<UseProbe>();
    r.targetInteractionItem = probe;
    arena.Seconds(0.5f);
    // The count is not pinned to a number, because the decision is taken again and again during
    // the half second. What matters below is that it stands still once use is refused.
    EXPECT_GT(probe->used, 0);
    EXPECT_EQ(r.targetPos, probe->GetTransform()->Position());
    probe->usable = false;
    const int used = probe->used;
    arena.Seconds(0.5f);
    EXPECT_EQ(probe->used, used) << "one that cannot be used scores nothing and is not used";
}

TEST(Robot, stances_set_the_speed_and_the_pose_and_a_lying_soldier_never_repositions)
{
    ArenaHarness arena;
    Robot& r = Spawn({0, 16, 10}, 180);
    Armed(arena, r);
    RobotUtilityAIComponent& ai = *r.utilityAIComponent;
    engine::Animator& a = *r.animator;
    engine::NavAgent& agent = *r.GetSceneObject()->GetComponent<engine::NavAgent>();
    struct Stance
    {
        int pose;
        float speed;
        bool def, squat, prone;
    };
    // The order covers each kind of change: between two upright poses, down to lying, and up from
    // lying. Only the last two may take the aiming weight to 0; crouching to standing must leave
    // it at 0.7.
    for (const Stance& s : {Stance{1, 3, false, true, false}, Stance{0, 5, true, false, false},
                            Stance{2, 1, false, false, true}, Stance{1, 3, false, true, false}})
    {
        // The weight is set again for each row, since the lying row takes it to 0 and the row
        // after it could not show that getting up does so too.
        r.ikAim->SetPositionWeight(0.7f);
        // This has to be read before SetStrategy, which overwrites the stored pose. In the fourth
        // row it is true, so 0 is expected there although the new pose is 1.
        const bool wasLying = ai._poseStrategy == 2;
        ai.SetStrategy(0, s.pose);
        EXPECT_FLOAT_EQ(agent.Speed(), s.speed) << s.pose;
        EXPECT_EQ(a.GetBool("Def"), s.def) << s.pose;
        EXPECT_EQ(a.GetBool("Squat"), s.squat) << s.pose;
        EXPECT_EQ(a.GetBool("Prone"), s.prone) << s.pose;
        EXPECT_FLOAT_EQ(r.ikAim->PositionWeight(), s.pose == 2 || wasLying ? 0.0f : 0.7f) << s.pose;
        EXPECT_EQ(ai._poseStrategy, s.pose);
    }
    const engine::Vector3 at = r.GetTransform()->Position();
    // A first argument of 1 asks for a new place as well as a pose. Crouching, he gets one more
    // than 0 and at most 10 away, and the Move state is switched on to take him there.
    ai.SetStrategy(1, 1);
    EXPECT_GT(engine::Vector3::Distance(r.targetPos, at), 0) << "crouching, a soldier repositions";
    EXPECT_LE(engine::Vector3::Distance(r.targetPos, at), 10);
    EXPECT_TRUE(r.fsmComponent->GetState("Move")->active);
    ai.SetStrategy(0, 2);
    // Move is switched off by hand after the crouching step had switched it on, so the last checks
    // show that the same request made while lying does not start it.
    r.fsmComponent->GetState("Move")->active = false;
    ai.SetStrategy(1, 2);
    EXPECT_EQ(r.targetPos, r.GetTransform()->Position()) << "lying, he holds his place";
    EXPECT_FALSE(r.fsmComponent->GetState("Move")->active);
    EXPECT_TRUE(r.fsmComponent->GetState("Idle")->active);
}

TEST(Robot, fires_only_while_the_gun_points_strictly_within_10_degrees_of_the_targets_head)
{
    ArenaHarness arena;
    Player& player = ArenaHarness::player();
    Robot& r = Spawn({0, 16, 20}, 180);
    Armed(arena, r);
    r.targetCharacter = &player;
    Gun& gun = *r.curWeapon;
    // The head position can be taken once, because the player stands still and no frame runs
    // inside the loop below.
    const engine::Vector3 head = player.transHead->Position();
    // Turns the soldier until the gun's forward lies `off` degrees off the head (the gun sits to the side of the
    // body's axis, so the turn converges in a few steps).
    auto aimOff = [&](float off)
    {
        // Each pass turns him by the error that is left: with 9.5 wanted and 2 measured he turns
        // 7.5. That also shifts the gun a little, so the angle is measured anew and the remainder
        // corrected.
        for (int i = 0; i < 6; ++i)
            r.GetTransform()->Rotate({0, off - TransformExtend::Angle180(gun.GetTransform(), head), 0});
        return TransformExtend::Angle180(gun.GetTransform(), head);
    };
    for (const float off : {9.5f, -9.5f, 10.5f, -10.5f})
    {
        // Firing is stopped first, so a row that fired does not carry its burst into the next one.
        gun.FireStop();
        const float angle = aimOff(off);
        // A miss of at most 0.05 keeps each row clearly on its side of 10, so the result cannot
        // depend on rounding at the limit.
        ASSERT_NEAR(angle, off, 0.05f);
        const int before = gun.gunItem->cartridgeBullet;
        gun._curFireTime = 10;
        r.utilityAIComponent->GunFire();
        const bool fired = gun.gunItem->cartridgeBullet < before;
        // The limit holds to both sides: 9.5 and -9.5 cost a round, 10.5 and -10.5 do not. The
        // angle actually measured is used, not the one asked for.
        EXPECT_EQ(fired, std::abs(angle) < 10) << "angle " << angle;
    }
}

TEST(Robot, an_empty_magazine_reloads_from_his_own_reserve_after_the_fill_time_and_leaves_the_players_backpack_alone)
{
    ArenaHarness arena;
    Player& player = ArenaHarness::player();
    Robot& r = Spawn({0, 16, 20}, 180);
    // The reserve is set before Init runs again, because the gun gets its spare rounds there. With
    // 45, one reload of 30 leaves 15, a remainder that neither the usual 90 nor an untouched
    // reserve could give.
    r.reserveBullet = 45;
    r.Init();
    Armed(arena, r);
    Gun& gun = *r.curWeapon;
    ASSERT_EQ(gun.GetSurpluBullet(), 45);
    UIBackpack& screen = *UIBackpack::Instance();
    engine::Text* box0 = screen.backpackParent->Child(0)->Child(1)->GetSceneObject()->GetComponent<engine::Text>();
    ASSERT_NE(box0, nullptr);
    const std::string shown = box0->GetText();
    // This copies the list but not the stacks behind its pointers, so comparing it later shows
    // whether the same stacks are in the same slots. Rounds taken out of a stack would not show,
    // which is why the number is kept separately.
    const auto playerStacks = *player.humanData->backpackItems;
    const int playerRounds = std::dynamic_pointer_cast<BulletItem>(playerStacks[1])->curNum;

    r.targetCharacter = &player;
    // Runs frames until the condition holds or the time is up. Before each frame the player is
    // healed and made the target again, so neither his death nor a lost line of sight can end the
    // fight early. The condition is asked once more at the end, so one met in the last frame still
    // counts.
    auto fight = [&](auto done, float seconds)
    {
        for (float t = 0; t < seconds && !done(); t += ArenaHarness::Step)
        {
            player.hp = player.maxHP;
            r.targetCharacter = &player;
            arena.Frame();
        }
        return done();
    };
    ASSERT_TRUE(fight([&] { return gun.gunItem->cartridgeBullet == 0; }, 15)) << "a magazine fired off";
    ASSERT_TRUE(fight([&] { return gun.isFilling; }, 1)) << "the filling node reloads";
    // The clock starts when the reload is first seen, which may be a frame after it began; the
    // tolerance of 0.3 s below absorbs that.
    const float started = static_cast<float>(engine::Time::GameTime());
    ASSERT_TRUE(fight([&] { return gun.gunItem->cartridgeBullet > 0; }, gun.fillTime + 1));
    EXPECT_NEAR(static_cast<float>(engine::Time::GameTime()) - started, gun.fillTime, 0.3f);
    EXPECT_EQ(gun.gunItem->cartridgeBullet, 30);
    // 45 - 30 = 15: the rounds came out of his own reserve.
    EXPECT_EQ(gun.GetSurpluBullet(), 15);
    EXPECT_FALSE(gun.isFilling);
    // The player's backpack, its screen and its stacks are not the soldier's.
    EXPECT_EQ(box0->GetText(), shown);
    EXPECT_EQ(*player.humanData->backpackItems, playerStacks);
    EXPECT_EQ(std::dynamic_pointer_cast<BulletItem>(playerStacks[1])->curNum, playerRounds);
    // The second magazine goes too: the soldier fights on.
    EXPECT_TRUE(fight([&] { return gun.gunItem->cartridgeBullet < 30; }, 5));
}

TEST(Robot, the_missing_magazine_toast_is_the_players_alone)
{
    ArenaHarness arena;
    Robot& r = Spawn({0, 16, 20}, 180);
    Armed(arena, r);
    UIHint& hint = *UIHint::Instance();
    // The soldier goes first because the toast is shared: once the player's gun has shown it, an
    // inactive toast could no longer prove that the soldier's gun stayed silent. The player's half
    // then shows that the same empty slot does raise it.
    r.curWeapon->gunItem->moduleItems[static_cast<std::size_t>(ModuleType::Magazine)] = nullptr;
    r.curWeapon->FireStart();
    EXPECT_FALSE(hint.show2->OwnActive());
    EXPECT_FALSE(r.curWeapon->isFire);
    Gun& own = *ArenaHarness::player().gun2Weapon; // the ak: the ump has no magazine slot
    own.gunItem->moduleItems[static_cast<std::size_t>(ModuleType::Magazine)] = nullptr;
    own.FireStart();
    EXPECT_TRUE(hint.show2->OwnActive());
    EXPECT_EQ(hint.content2->GetText(), "未装备弹夹");
}

TEST(Robot, walks_his_route_to_its_last_point_on_the_run_scenes_navigation_mesh)
{
    RunHarness run;
    // The map is hilly: he stands 1 above the ground, his route on it.
    const engine::Vector3 start = RunHarness::Ground(RunHarness::Quiet + engine::Vector3{6, 0, 0});
    Robot& r = Spawn(start + engine::Vector3{0, 1, 0}, 0);
    // Three legs of 8, 8 and 12, about 28 on the flat, with two right-angle turns. Each point is
    // dropped to the ground separately, since the height changes along the way.
    r.advancePos = {RunHarness::Ground(start + engine::Vector3{0, 0, 8}),
                    RunHarness::Ground(start + engine::Vector3{8, 0, 8}),
                    RunHarness::Ground(start + engine::Vector3{8, 0, 20})};
    r.advancePosIndex = 0;
    // Both are passing conditions that may be over when the walk ends, so they are latched while
    // the frames run.
    bool advanced = false, stance = false;
    const bool done = run.Until(
        [&]
        {
            advanced = advanced || State(r) == "Advance";
            stance = stance || r.animator->GetFloat("MoveBlend") == 3;
            // Neither half is enough alone: the index is already 2 while he still walks the last
            // leg, and he may be idle before he sets out.
            return r.advancePosIndex == 2 && State(r) == "Idle";
        },
        20);
    EXPECT_TRUE(done) << "index " << r.advancePosIndex << " state " << State(r);
    EXPECT_TRUE(advanced);
    EXPECT_TRUE(stance) << "the advancing stance once the path is there";
    EXPECT_LT(engine::Vector3::Distance(r.GetTransform()->Position(), r.advancePos[2]), Robot::ArriveDistance);
    // At the last point he stays: the index stays on it.
    run.Seconds(2);
    // The route has three points, so 2 is the last valid index; one step further would point past
    // the end of the list.
    EXPECT_EQ(r.advancePosIndex, 2);
    EXPECT_EQ(State(r), "Idle");
    EXPECT_EQ(RunHarness::Errors(), 0);
}

TEST(Robot, the_advancing_stance_comes_at_the_first_half_second_since_searches_finish_at_once)
{
    RunHarness run;
    const engine::Vector3 start = RunHarness::Ground(RunHarness::Quiet + engine::Vector3{6, 0, 0});
    Robot& r = Spawn(start + engine::Vector3{0, 1, 0}, 0);
    // A single point 30 away keeps him walking for the whole test, so arrival cannot change his
    // stance.
    r.advancePos = {RunHarness::Ground(start + engine::Vector3{0, 0, 30})};
    ASSERT_TRUE(run.Until([&] { return State(r) == "Advance"; }, 2));
    EXPECT_FALSE(r.moveComponent->GetAstatAI()->PathPending());
    // Counted from the frame in which Advance was seen, 0.4 s is still too early and 0.6 s is past
    // the half second, which brackets the moment of the change.
    run.Seconds(0.4f);
    EXPECT_NE(r.animator->GetFloat("MoveBlend"), 3);
    run.Seconds(0.2f);
    EXPECT_EQ(r.animator->GetFloat("MoveBlend"), 3);
    EXPECT_TRUE(r.animator->GetBool("Def"));
}

TEST(Robot, a_route_point_takes_the_ground_below_and_keeps_its_own_place_where_there_is_none)
{
    {
        RunHarness run;
        Robot& r =
            Spawn(RunHarness::Ground(RunHarness::Quiet + engine::Vector3{6, 0, 0}) + engine::Vector3{0, 1, 0}, 0);
        // Movement is off so that he does not walk the route while the test rewrites and reads it.
        r.moveComponent->active = false;
        r.SetAdvancePos({610, 40, -1190});
        ASSERT_EQ(r.advancePos.size(), 1u);
        EXPECT_NEAR(r.advancePos[0].y, RunHarness::Ground({610, 0, -1190}).y, 0.01f) << "the ground";
        // SetAdvancePos replaces the whole route and lowers its point to the ground, while this
        // call appends and keeps the height as given: y stays 40.
        r.SetAdvanceArrPos({610, 40, -1190});
        ASSERT_EQ(r.advancePos.size(), 2u);
        EXPECT_EQ(r.advancePos[1], (engine::Vector3{610, 40, -1190}));
        // Off the ground's edge nothing lies below: the point stays where it was given.
        r.SetAdvancePos({5000, 20, 5000});
        EXPECT_EQ(r.advancePos[0], (engine::Vector3{5000, 20, 5000}));
        EXPECT_EQ(r.advancePosIndex, 0);
    }
    {
        ArenaHarness arena; // no map
        Robot& r = Spawn({0, 16, 10}, 0);
        r.SetAdvancePos({3, 15, 3});
        EXPECT_EQ(r.advancePos, (std::vector<engine::Vector3>{{3, 15, 3}}));
        // No route: the Advance state and the decision leave it alone.
        r.advancePos.clear();
        // The state is forced because with an empty route he would not choose it. For 30 frames it
        // must neither read a point from the empty list nor move the index.
        r.fsmComponent->ForceChange("Advance");
        arena.Frames(30);
        EXPECT_EQ(r.advancePosIndex, 0);
        EXPECT_EQ(ArenaHarness::Errors(), 0);
    }
}

TEST(Robot, the_players_shot_makes_him_the_soldiers_target_and_the_soldier_fires_back_while_the_player_is_in_sight)
{
    ArenaHarness arena;
    GameData::setData->auxiliaryAim = 0;
    Player& player = ArenaHarness::player();
    // With his back turned and no target of his own, the target checked below can come only from
    // being hit.
    Robot& r = Spawn({0, 16, 8}, 0); // between the player and the arena's target, his back to the player
    Armed(arena, r);
    player.SetGun1();
    arena.Seconds(1.5f);
    ASSERT_TRUE(player.curWeapon && player.curWeapon->_canFire);
    PlayerControlComponent& control = *player.controlComponent;
    control.FireStart();
    // Fire is held for at most 8 frames and released as soon as the hit has made the player his
    // target, so the soldier is left alive to answer.
    for (int i = 0; i < 8 && !r.targetCharacter; ++i)
    {
        control.Fire();
        arena.Frame();
    }
    control.FireStop();
    ASSERT_EQ(r.targetCharacter.Get(), &player) << "friendly fire";
    EXPECT_LT(r.hp, 100);
    for (float t = 0; t < 3 && player.hp == 100; t += ArenaHarness::Step)
        arena.Frame();
    EXPECT_LT(player.hp, 100) << "his return fire";
    // The rule works both ways: his return fire makes him the player's target too.
    EXPECT_EQ(player.targetCharacter.Get(), &r);
    EXPECT_LT(r.curWeapon->gunItem->cartridgeBullet, 30);
    // Out of sight behind the arena's wall (and off the line through its target), the target is dropped.
    player.hp = 100;
    // From his starting place at (0, 8) the line to (5, 40) crosses z 25 at x of about 2.7, well
    // within the wall's -10..10. The player was healed just before, so the target is dropped for
    // the blocked line and not for a death.
    player.GetTransform()->SetPosition({5, 16, 40});
    arena.Frames(3);
    EXPECT_EQ(r.targetCharacter.Get(), nullptr);
}
