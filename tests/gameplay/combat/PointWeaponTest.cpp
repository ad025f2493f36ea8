/*
 * Puts the player on emplaced guns and in a tank seat, and throws and detonates grenades, checking
 * that control passes over and comes back whole. PlayerUse hands the player's body, camera and
 * fire button to the weapon; PlayerOut returns them, after which the tests let time pass before
 * looking at the hand weapon. Some tests go through touches on the canvas, others call FireStart,
 * Fire, AimStep or Boom directly to reach one state exactly. Grenades come from a shared pool, so
 * their tests also cover what a reused object carries over and whether it is returned.
 */
#include "engine/core/Find.h"
#include "gameplay/ArenaHarness.h"
#include "gameplay/combat/Spawn.h"

#include "engine/core/Assets.h"
#include "engine/physics/Physics.h"
#include "framework/managers/PoolManager.h"
#include "gameplay/actors/PlayerMoveComponent.h"
#include "gameplay/actors/PlayerPointWeaponRotaComponent.h"
#include "gameplay/actors/PlayerTankRotaComponent.h"
#include "gameplay/actors/Zombie.h"
#include "gameplay/combat/Antitank.h"
#include "gameplay/combat/AntitankItem.h"
#include "gameplay/combat/Gun.h"
#include "gameplay/combat/KF96.h"
#include "gameplay/combat/MountedPlayer.h"
#include "gameplay/combat/Tank.h"
#include "gameplay/combat/Vickers.h"
#include "ui/hud/UIWeapon.h"

#include <gtest/gtest.h>

using gameplaytest::ArenaHarness;
using gameplaytest::Spawn;

namespace
{
class Mounted : public ::testing::Test
{
protected:
    // Presses the on-screen fire button for the given number of frames. The extra frame after the
    // touch ends lets the release be handled, so callers can expect the trigger to be up on
    // return.
    void HoldFire(int frames)
    {
        engine::Input::BeginTouch(5, ArenaHarness::ScreenCentre("Canvas/Operation/RightFire"));
        h.Frames(frames);
        engine::Input::EndTouch(5);
        h.Frame();
    }
    /// Draws the first gun and waits for the switch to end.
    void DrawGun()
    {
        h.player().SetGun1();
        h.Seconds(1.5f);
    }

    ArenaHarness h;
};
} // namespace

TEST_F(Mounted, the_player_mans_an_emplaced_gun_fires_it_by_touch_and_leaves_with_the_gun_back_in_hand)
{
    DrawGun();
    Gun* gun = h.player().curWeapon.Get();
    ASSERT_NE(gun, nullptr);
    Vickers* mg = Spawn<Vickers>("Armor/Vickers", {4, 15, 4});
    h.Frame();
    ASSERT_TRUE(mg->CanUse());
    h.player().interactionItem = mg;
    mg->PlayerUse(&h.player());
    EXPECT_FALSE(mg->CanUse());
    EXPECT_TRUE(mg->_isPlayer);
    EXPECT_FALSE(gun->active);
    EXPECT_EQ(h.player().ikFullBodyBiped->Effector(engine::BodyEffector::Body).target, mg->bodyIK.Get());
    MountedPlayer::Components c = MountedPlayer::Of(&h.player());
    EXPECT_TRUE(c.pointRota->active);
    EXPECT_EQ(c.pointRota->cameraTrans.Get(), mg->cameraDef.Get());
    // Taken before the touch, to show afterwards that the press did not reach the hand gun as
    // well.
    const int bullets = gun->gunItem->cartridgeBullet;
    HoldFire(30);
    EXPECT_GT(mg->curOverheating, 0);
    EXPECT_FALSE(mg->isFire);
    // The hand gun stayed silent: the fire button worked the emplaced gun's trigger.
    EXPECT_EQ(gun->gunItem->cartridgeBullet, bullets);
    EXPECT_LT(engine::Vector3::Distance(h.player().GetTransform()->Position(), mg->bodyIK->Position()), 0.01f);

    mg->PlayerOut(&h.player());
    // The same wait DrawGun uses, since leaving the mount brings the hand gun out again.
    h.Seconds(1.5f);
    EXPECT_TRUE(mg->CanUse());
    EXPECT_TRUE(gun->active);
    EXPECT_EQ(h.player().curWeapon.Get(), gun);
    EXPECT_EQ(h.player().ikFullBodyBiped->Effector(engine::BodyEffector::Body).target, nullptr);
    EXPECT_EQ(h.player().ikFullBodyBiped->Effector(engine::BodyEffector::LeftFoot).positionWeight, 0);
    EXPECT_TRUE(h.player().moveComponent->active);
}

TEST_F(Mounted, manning_with_nothing_in_hand_and_leaving_again_is_safe)
{
    h.Frame();
    // The premise of the test: with no weapon in hand, both mounting and leaving have to cope with
    // a null curWeapon.
    ASSERT_EQ(h.player().curWeapon.Get(), nullptr);
    KF96* mg = Spawn<KF96>("Armor/KF96", {4, 15, 4});
    h.Frame();
    mg->PlayerUse(&h.player());
    mg->FireStart();
    mg->Fire();
    EXPECT_TRUE(mg->isFire);
    mg->PlayerOut(&h.player());
    h.Seconds(1);
    EXPECT_EQ(h.player().curWeapon.Get(), nullptr);
    EXPECT_EQ(ArenaHarness::Errors(), 0);
}

TEST_F(Mounted, an_overheated_vickers_holds_its_trigger_fires_nothing_and_cools_only_after_release)
{
    Vickers* mg = Spawn<Vickers>("Armor/Vickers", {4, 15, 4});
    h.Frame();
    // Raised so that 32 frames, half a second of fire, are enough to reach the maximum, where the
    // heat must stop climbing.
    mg->addOverheating = 4;
    mg->FireStart();
    for (int i = 0; i < 32; ++i)
    {
        mg->Fire();
        h.Frame();
    }
    EXPECT_FLOAT_EQ(mg->curOverheating, mg->maxOverheating);
    EXPECT_TRUE(mg->isFire);
    // A marker value planted in the timer. Fire must leave it untouched, which shows that the
    // overheated gun handled no shot although its trigger is still held.
    mg->curFireTime = 100;
    mg->Fire();
    EXPECT_EQ(mg->curFireTime, 100);
    mg->FireStop();
    h.Frames(4);
    EXPECT_LT(mg->curOverheating, mg->maxOverheating);
}

TEST_F(Mounted, the_players_throw_button_throws_two_grenades_and_then_none)
{
    h.Frame();
    auto* item = dynamic_cast<AntitankItem*>(h.player().items[0].get());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->_count, 2);
    h.Tap("Canvas/Weapon/Throw");
    EXPECT_EQ(item->_count, 1);
    h.Seconds(0.6f);
    h.Tap("Canvas/Weapon/Throw");
    h.Seconds(0.6f);
    // A tap with nothing left: the count goes 2, 1, 0 and must then stay at 0, not fall to -1.
    h.Tap("Canvas/Weapon/Throw");
    EXPECT_EQ(item->_count, 0);
    EXPECT_EQ(UIWeapon::Instance()->txtThrowItemNum->GetText(), "0");
    EXPECT_EQ(ArenaHarness::Errors(), 0);
}

TEST_F(Mounted, a_grenade_is_inert_in_the_hand_and_its_thrower_gets_the_solvers_back_after_an_early_explosion)
{
    h.Frame();
    engine::SceneObject* object = PoolManager::Instance()->Get("antitank").Pop();
    Antitank* grenade = object->GetComponent<Antitank>();
    grenade->character = &h.player();
    grenade->exploded = true; // as a pooled grenade left by its last explosion
    grenade->Use();
    EXPECT_FALSE(grenade->exploded);
    // Kinematic while held, so physics does not pull the grenade out of the hand; 0.55 s later it
    // must have been released to the simulation.
    EXPECT_TRUE(grenade->_rigidbody->IsKinematic());
    EXPECT_FALSE(h.player().ikAim->Enabled());
    h.Seconds(0.55f);
    EXPECT_FALSE(grenade->_rigidbody->IsKinematic());
    // An explosion on a vehicle puts the grenade away before the solvers' second.
    object->SetActive(false);
    // 0.55 + 0.6 = 1.15 s since Use, just past the second. The grenade's object is already
    // inactive by then, so the solvers' return must not depend on the grenade still being updated.
    h.Seconds(0.6f);
    EXPECT_TRUE(h.player().ikAim->Enabled());
    EXPECT_TRUE(h.player().ikFullBodyBiped->Enabled());
}

TEST_F(Mounted, a_blast_hurts_a_character_once_by_its_first_collider_and_the_fuse_returns_the_grenade)
{
    h.Frame();
    Zombie* target = engine::FindFirst<Zombie>();
    ASSERT_NE(target, nullptr);
    // Far more health than one blast can take, so the target survives and the drop in hp is the
    // whole damage.
    target->hp = target->maxHP = 1000;
    engine::SceneObject* object = PoolManager::Instance()->Get("antitank").Pop();
    Antitank* grenade = object->GetComponent<Antitank>();
    object->SetActive(true);
    object->GetTransform()->SetPosition(target->GetTransform()->Position() + engine::Vector3{0, 1, -1});
    // No frame runs between the move and the blast, so the new positions are pushed to physics by
    // hand; otherwise the blast could be tested against old ones.
    engine::Physics::SyncTransforms();
    grenade->character = &h.player();
    grenade->Boom();
    const int taken = 1000 - target->hp;
    EXPECT_GE(taken, 70);
    // The upper bound is what exposes double counting: two hits of even the lowest expected damage
    // would take 140.
    EXPECT_LE(taken, 100);
    EXPECT_TRUE(grenade->exploded);
    EXPECT_FALSE(object->OwnActive());
    // The exploded flag must make a second call harmless, or one grenade could hurt the same
    // target twice.
    grenade->Boom();
    EXPECT_EQ(1000 - target->hp, taken);
    engine::SceneObject* effect = engine::FindByPath("Explosion1", true);
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->OwnActive());
    h.Seconds(3.2f);
    // Getting the same object back from Pop proves it was returned. Pop also takes it out again,
    // so this check can be made once per return.
    EXPECT_EQ(PoolManager::Instance()->Get("antitank").Pop(), object);
    // The fuse's effect went back to its pool too.
    EXPECT_FALSE(effect->OwnActive());
    EXPECT_EQ(PoolManager::Instance()->Get("Explosion1").Pop(), effect);
}

TEST_F(Mounted, the_touch_look_clamps_a_gun_by_limitX_and_a_tank_seat_by_limitY)
{
    Vickers* mg = Spawn<Vickers>("Armor/Vickers", {4, 15, 4});
    h.Frame();
    mg->PlayerUse(&h.player());
    MountedPlayer::Components c = MountedPlayer::Of(&h.player());
    // Far beyond any limit, with opposite signs, so one step tests the upper end of limitX and the
    // lower end of limitY. AimStep is called directly, with no frame in between that could replace
    // the planted value.
    c.pointRota->_rota = {1000, -1000, 0};
    c.pointRota->AimStep();
    EXPECT_EQ(mg->viewX, mg->limitX.y);
    EXPECT_EQ(mg->viewY, mg->limitY.x);
    EXPECT_NEAR(mg->weaponBodyY->LocalEulerAngles().y, mg->limitX.y, 0.01f);
    // A player's shot shakes the camera's look-at point for the shot interval.
    const engine::Vector3 rest = mg->cameraLookAt->LocalPosition();
    mg->FireStart();
    mg->Fire();
    h.Frames(2);
    EXPECT_NE(mg->cameraLookAt->LocalPosition(), rest);
    mg->FireStop();
    mg->PlayerOut(&h.player());

    auto* tank = Spawn<Tank>("Armor/A7V", {-5, 15.3f, 0});
    h.player().interactionItem = tank;
    tank->PlayerUse(&h.player());
    ArmorWeapon& seat = tank->armorWeapons[0];
    // The same components serve the tank, as they belong to the player. The limits swap axes here:
    // _viewX stops at limitY and _viewY at limitX, the reverse of the emplaced gun, so the two
    // clamps cannot be merged as they stand.
    c.tankRota->_rota = {1000, 1000, 0};
    c.tankRota->AimStep();
    EXPECT_EQ(c.tankRota->_viewX, seat.limitY.y);
    EXPECT_EQ(c.tankRota->_viewY, seat.limitX.y);
    EXPECT_NEAR(seat.mainBody->LocalEulerAngles().y, seat.limitY.y, 0.01f);
}
