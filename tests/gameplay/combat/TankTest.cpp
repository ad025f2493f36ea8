/*
 * Puts tanks copied from templates into a running scene and checks seats, guns, driving, damage,
 * tracks and what the HUD shows of them. Most tests spawn a tank, put the player or a crew member
 * in a seat, let frames pass and then read the tank, the player and the UI singletons. Time moves
 * only through the harness, so a check made without a frame in between tests what the call itself
 * did. Values such as curBullet or addOverheating are often set by hand first, which makes the
 * expected result independent of the template. The kill feed test needs a different scene and
 * therefore stands outside the fixture.
 */
#include "gameplay/ArenaHarness.h"
#include "gameplay/RunHarness.h"
#include "gameplay/combat/Spawn.h"

#include "engine/core/Assets.h"
#include "engine/core/Find.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "gameplay/actors/PlayerInteractionComponent.h"
#include "gameplay/actors/PlayerMoveComponent.h"
#include "gameplay/actors/PlayerTankMoveComponent.h"
#include "gameplay/actors/PlayerTankRotaComponent.h"
#include "gameplay/combat/A7V.h"
#include "gameplay/combat/FT17.h"
#include "gameplay/combat/MountedPlayer.h"
#include "ui/hud/UIArmor.h"
#include "ui/hud/UIFalling.h"
#include "ui/hud/UIKill.h"
#include "ui/hud/UIWeapon.h"

#include <gtest/gtest.h>

using gameplaytest::ArenaHarness;

namespace
{
/// The arena with tanks copied from their templates, standing on the ground and settled on their springs.
class Tanks : public ::testing::Test
{
protected:
    // Hides the free function of the same name, hence the qualified call inside. The kind is the
    // name below the Armor folder, so "A7V" loads "Armor/A7V". Init runs after the tank has been
    // placed and physics synchronised. T must be a class the template really carries, because the
    // result of the cast is used without a check.
    template <class T>
    T* Spawn(const std::string& kind, engine::Vector3 at, float yaw = 0)
    {
        T* tank = gameplaytest::Spawn<T>("Armor/" + kind, at, yaw);
        tank->Init();
        return tank;
    }
    /// A human who only sits in seats.
    static Human* Crew(const std::string& name) { return engine::SceneObject::Create(name)->AddComponent<Human>(); }
    // Goes straight to PlayerUse, with no aiming, key press or bar; the last test takes that
    // longer way. The item is therefore set by hand, and later checks depend on it: it is still
    // the tank after a shot and null once the player has died.
    void Board(Tank* tank)
    {
        h.player().interactionItem = tank;
        tank->PlayerUse(&h.player());
    }
    // The panel's children stand in the order of armorWeapons, so the index of a seat is also the
    // index of its image. The index must not be negative, since the cast would turn it into a huge
    // one.
    static engine::Color SeatColour(int index)
    {
        engine::Transform* seats = UIArmor::Instance()->transPos.Get();
        return seats->Child(static_cast<std::size_t>(index))
            ->GetSceneObject()
            ->GetComponent<engine::Image>()
            ->GetColor();
    }
    // Presses the on-screen button by touch, so the shot takes the same way as a player's. Begin
    // and end must use the same finger number, or the touch stays down. The closing frame lets the
    // release be seen: HoldFire(4) lasts five frames.
    void HoldFire(int frames)
    {
        const engine::Vector2 at = ArenaHarness::ScreenCentre("Canvas/Operation/RightFire");
        engine::Input::BeginTouch(5, at);
        h.Frames(frames);
        engine::Input::EndTouch(5);
        h.Frame();
    }

    ArenaHarness h;
};
} // namespace

// Only the Model child is switched off, not the player object, because the cameras must stay
// active in the tree. Control passes over in pairs: the walking component and the character
// controller go off while the tank's move component comes on.
TEST_F(Tanks, boarding_hides_the_body_not_the_cameras_and_seats_the_player_in_the_first_free_seat)
{
    A7V* tank = Spawn<A7V>("A7V", {-5, 15.3f, 0});
    h.Seconds(1);
    Board(tank);
    h.Frame();
    Player& p = h.player();
    EXPECT_EQ(tank->armorWeapons[0].character.Get(), &p);
    EXPECT_TRUE(tank->armorWeapons[0].isPlayer);
    EXPECT_FALSE(p.GetTransform()->Find("Model")->GetSceneObject()->OwnActive());
    EXPECT_FALSE(p.characterController->Enabled());
    EXPECT_TRUE(p.playerCamera->GetSceneObject()->ActiveInTree());
    EXPECT_TRUE(p.virtualCamera->GetSceneObject()->ActiveInTree());
    // As a child of the tank's body the player is carried along when the tank drives or tilts.
    EXPECT_EQ(p.GetTransform()->Parent(), tank->armorBody.Get());
    MountedPlayer::Components c = MountedPlayer::Of(&p);
    EXPECT_TRUE(c.tankMove->active);
    EXPECT_EQ(c.tankRota->cameraTrans.Get(), tank->armorWeapons[0].cameraDef.Get());
    EXPECT_FALSE(p.moveComponent->active);
    // The seat panel opens and shows the seats as they are from the first frame: the player's white, the others
    // grey.
    EXPECT_TRUE(UIArmor::Instance()->GetSceneObject()->ActiveInTree());
    EXPECT_EQ(SeatColour(0), (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(SeatColour(1), (engine::Color{0.5f, 0.5f, 0.5f, 1}));
}

TEST_F(Tanks, the_players_stick_drives_the_tank_on_its_wheels_and_tracks_and_leaving_stands_at_the_exit)
{
    A7V* tank = Spawn<A7V>("A7V", {-5, 15.3f, 0});
    h.Seconds(1);
    Board(tank);
    const engine::Vector3 start = tank->GetTransform()->Position();
    // The link's position is taken in local space, so the tank's own movement cannot change it. A
    // difference later proves that the track itself has run.
    const engine::Vector3 link = tank->leftCaterpillarInfos[0].transSelfCaterpillar->LocalPosition();
    h.HoldStick({0, 100});
    h.Seconds(2);
    // With yaw 0 the tank faces along positive z, so pushing the stick forward has to show as a
    // growing z.
    EXPECT_GT(tank->GetTransform()->Position().z, start.z + 1);
    EXPECT_NE(tank->leftCaterpillarInfos[0].transSelfCaterpillar->LocalPosition(), link);
    h.ReleaseStick();
    h.Seconds(2);
    // With the stick released the wheels brake with a torque equal to moveSpeed; the speed check
    // after the loop shows that this really brings the tank to a halt.
    for (const auto& wheel : tank->leftWheels)
        EXPECT_EQ(wheel->BrakeTorque(), tank->moveSpeed);
    EXPECT_LT(tank->tankRigidbody->Velocity().Length(), 0.5f);
    // Leaving: on foot at the seat's exit point, the stick moving the player again.
    const engine::Vector3 exit = tank->armorWeapons[0].outPos->Position();
    // The exit point was read before this call, while the player still sat in the tank, so the
    // later distance is measured from a position that leaving cannot have changed.
    tank->PlayerOut(&h.player());
    h.Frame();
    EXPECT_EQ(h.player().GetTransform()->Parent(), nullptr);
    EXPECT_LT(engine::Vector3::Distance(h.player().GetTransform()->Position(), exit), 0.5f);
    EXPECT_EQ(tank->armorWeapons[0].character.Get(), nullptr);
    EXPECT_TRUE(h.player().moveComponent->active);
    EXPECT_TRUE(h.player().characterController->Enabled());
    const engine::Vector3 before = h.player().GetTransform()->Position();
    h.HoldStick({0, 100});
    h.Seconds(1);
    h.ReleaseStick();
    EXPECT_GT(engine::Vector3::Distance(h.player().GetTransform()->Position(), before), 1.0f);
}

TEST_F(Tanks, the_fire_button_fires_the_cannon_seat_whose_shell_hurts_the_tank_ahead)
{
    A7V* tank = Spawn<A7V>("A7V", {-5, 15.3f, 0});
    // The target stands 14 units further along z with the same x, which is straight ahead of a
    // tank with yaw 0.
    A7V* target = Spawn<A7V>("A7V", {-5, 15.3f, 14});
    h.Seconds(1);
    Board(tank);
    h.Frames(3);
    ArmorWeapon& cannon = tank->armorWeapons[0];
    const int shells = cannon.curBullet;
    ASSERT_GT(shells, 0);
    const int hp = target->hp;
    // The button stays down for several frames, yet exactly one shell may go, and the seat must no
    // longer be firing afterwards.
    HoldFire(4);
    // Gives the shot time to land before the target's hit points are read. The loss must equal one
    // cannon damage, so a second hit would fail the test as well.
    h.Frames(10);
    EXPECT_EQ(cannon.curBullet, shells - 1);
    EXPECT_FALSE(cannon.isFire);
    EXPECT_EQ(target->hp, hp - cannon.damage);
    // Without the hand-over the button would have fired the hidden hand gun.
    EXPECT_EQ(h.player().interactionItem.Get(), tank);
}

TEST_F(Tanks, the_cannon_loads_a_shell_at_its_rate_and_shows_it_only_for_the_players_seat)
{
    A7V* tank = Spawn<A7V>("A7V", {-5, 15.3f, 0});
    ArmorWeapon& cannon = tank->armorWeapons[0];
    cannon.curBullet = 0;
    // For the cannon curOverheating serves as loading progress. At 1 per second it stands near 0.5
    // after the first half second with no shell yet, and by 1.1 seconds one shell has been added.
    cannon.addOverheating = 1;
    h.Seconds(0.5f);
    EXPECT_EQ(cannon.curBullet, 0);
    EXPECT_GT(cannon.curOverheating, 0.4f);
    h.Seconds(0.6f);
    EXPECT_EQ(cannon.curBullet, 1);
    // With the magazine full the progress must stand still, which is why 0.5 is compared exactly
    // and not within a tolerance.
    cannon.curBullet = cannon.maxBullet;
    cannon.curOverheating = 0.5f;
    h.Seconds(0.5f);
    EXPECT_EQ(cannon.curOverheating, 0.5f);
}

TEST_F(Tanks, a_machine_gun_heats_while_held_stops_itself_at_the_maximum_and_cools)
{
    A7V* tank = Spawn<A7V>("A7V", {-5, 15.3f, 0});
    ArmorWeapon& mg = tank->armorWeapons[1];
    mg.addOverheating = 2;
    mg.onFireStart(&mg);
    // 2 per second: at the maximum after half a second; the next shot due stops the trigger.
    bool reached = false;
    // The limit of 48 frames ends the loop even if the gun never stops, so a broken cut-off shows
    // as a failed check and not as a hang. The maximum is remembered in a flag because the heat
    // may already have dropped again when the loop ends.
    for (int i = 0; i < 48 && mg.isFire; ++i)
    {
        mg.onFire(&mg);
        h.Frame();
        reached = reached || mg.curOverheating >= mg.maxOverheating;
    }
    EXPECT_TRUE(reached);
    EXPECT_FALSE(mg.isFire);
    const float hot = mg.curOverheating;
    h.Seconds(0.25f);
    // Cooling runs at the same rate as heating: 2 per second for a quarter of a second takes off
    // 0.5.
    EXPECT_NEAR(mg.curOverheating, hot - 0.5f, 0.05f);
}

// On an A7V the bar follows only the player's own seat; on an FT17 with the player aboard it follows the crew's
// seats too.
TEST_F(Tanks, the_loading_bar_follows_the_players_seat_on_an_a7v_and_every_seat_on_an_ft17)
{
    engine::Image* bar = UIWeapon::Instance()->imgArmorWeapon1Filling.Get();
    ASSERT_NE(bar, nullptr);
    A7V* a7v = Spawn<A7V>("A7V", {-5, 15.3f, 0});
    a7v->armorWeapons[0].curBullet = 0;
    bar->SetFillAmount(0);
    h.Seconds(1);
    EXPECT_EQ(bar->FillAmount(), 0);

    FT17* ft17 = Spawn<FT17>("FT17", {5, 15.3f, 0});
    Board(ft17);
    // The player has to leave the first seat before the crew member asks for it, since a taken
    // seat is not handed over.
    ft17->PlayerChangeWeapon(&h.player(), &ft17->armorWeapons[1]);
    ft17->RobotChangeWeapon(Crew("Crew"), &ft17->armorWeapons[0]);
    ft17->armorWeapons[0].curBullet = 0;
    h.Seconds(1);
    // The rate is left as the template has it; one second of loading in the crew's seat fills
    // about a tenth of the bar.
    EXPECT_NEAR(bar->FillAmount(), 0.1f, 0.02f);
}

TEST_F(Tanks, a_seat_change_frees_the_seat_held_before)
{
    FT17* tank = Spawn<FT17>("FT17", {-5, 15.3f, 0});
    Human* crew = Crew("Crew");
    tank->RobotChangeWeapon(crew, &tank->armorWeapons[0]);
    tank->RobotChangeWeapon(crew, &tank->armorWeapons[1]);
    EXPECT_EQ(tank->armorWeapons[0].character.Get(), nullptr);
    EXPECT_EQ(tank->armorWeapons[1].character.Get(), crew);
    // The first seat is free again, yet the tank cannot be used: one crew member in the other seat
    // is enough to close an FT17.
    EXPECT_FALSE(tank->CanUse());

    A7V* a7v = Spawn<A7V>("A7V", {5, 15.3f, 0});
    Board(a7v);
    Player* p = &h.player();
    // No frame passes between this call and the colour checks, so the seat change itself has to
    // repaint the panel.
    a7v->PlayerChangeWeapon(p, &a7v->armorWeapons[2]);
    EXPECT_EQ(a7v->armorWeapons[0].character.Get(), nullptr);
    EXPECT_FALSE(a7v->armorWeapons[0].isPlayer);
    EXPECT_EQ(a7v->armorWeapons[2].character.Get(), p);
    EXPECT_EQ(SeatColour(0), (engine::Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(SeatColour(2), (engine::Color{1, 1, 1, 1}));
    // A taken seat is not handed over.
    Human* other = Crew("Other");
    a7v->RobotChangeWeapon(other, &a7v->armorWeapons[1]);
    // The refusal must come before the old seat is given up; otherwise the player would end in no
    // seat, and the check on the third seat would fail.
    a7v->PlayerChangeWeapon(p, &a7v->armorWeapons[1]);
    EXPECT_EQ(a7v->armorWeapons[1].character.Get(), other);
    EXPECT_EQ(a7v->armorWeapons[2].character.Get(), p);
}

TEST_F(Tanks, a_destroyed_tank_reports_the_kill_hurts_its_crew_and_neither_drives_nor_fires)
{
    A7V* tank = Spawn<A7V>("A7V", {-5, 15.3f, 0});
    h.Seconds(1);
    Board(tank);
    h.Frame();
    // Leaves 10 hit points, so the next hit of 50 goes beyond zero. The result must stop at 0 and
    // not reach -40, and a further hit on the wreck must leave it there.
    tank->InjuredHP(tank->hp - 10, true, nullptr);
    EXPECT_EQ(tank->hp, 10);
    tank->InjuredHP(50, true, nullptr);
    EXPECT_EQ(tank->hp, 0);
    EXPECT_TRUE(tank->dieObj->OwnActive());
    EXPECT_FALSE(tank->CanUse());
    // The crew took 100: the player died, and left the tank first.
    EXPECT_LE(h.player().hp, 0);
    EXPECT_EQ(h.player().interactionItem.Get(), nullptr);
    tank->InjuredHP(50, true, nullptr);
    EXPECT_EQ(tank->hp, 0);

    ArmorWeapon& cannon = tank->armorWeapons[0];
    // The gun is given a shell by hand so that an empty magazine cannot be the reason why nothing
    // is fired.
    cannon.curBullet = 1;
    cannon.curFireTime = 100;
    cannon.onFireStart(&cannon);
    cannon.onFire(&cannon);
    EXPECT_EQ(cannon.curBullet, 1);
    const float z = tank->GetTransform()->Position().z;
    for (int i = 0; i < 64; ++i)
    {
        // The drive order is given anew in each of the 64 frames; the small allowance covers a
        // wreck that still settles.
        tank->SetWheel(engine::Vector3{0, 0, 1});
        h.Frame();
    }
    EXPECT_LT(std::abs(tank->GetTransform()->Position().z - z), 0.2f);
}

// The player's hits report their damage, the remaining hit points only for the last one, then the kill's 300;
// damage without the player reports nothing. The run scene holds the kill feed.
TEST(TankKillFeed, the_players_damage_to_a_tank_goes_to_the_kill_feed)
{
    gameplaytest::RunHarness run;
    UIKill* feed = UIKill::Instance();
    ASSERT_NE(feed, nullptr);
    auto* tank = gameplaytest::Spawn<A7V>("Armor/A7V", gameplaytest::RunHarness::Quiet + engine::Vector3{0, 0, 20});
    tank->Init();
    // Starts from an empty feed so that the indices below count only the hits of this test.
    feed->_scoreInfos.clear();
    tank->InjuredHP(40, false, nullptr);
    EXPECT_TRUE(feed->_scoreInfos.empty());
    // Here hp is read after the first 40 were taken off, so 10 remain. The hit of 100 is then
    // reported as 10, followed by a separate entry of 300 for the kill: three entries in all.
    tank->InjuredHP(tank->hp - 10, true, nullptr);
    tank->InjuredHP(100, true, nullptr);
    ASSERT_EQ(feed->_scoreInfos.size(), 3u);
    EXPECT_EQ(feed->_scoreInfos[1].score, 10);
    EXPECT_EQ(feed->_scoreInfos[1].isKill, 0);
    EXPECT_EQ(feed->_scoreInfos[2].score, 300);
    EXPECT_EQ(feed->_scoreInfos[2].isKill, 1);
}

TEST_F(Tanks, a_track_of_fewer_than_two_links_is_refused_and_a_ring_steps_on_together)
{
    engine::SceneObject* one = engine::SceneObject::Create("One");
    engine::SceneObject::Create("L0")->SetParent(one);
    std::vector<Tank::CaterpillarNode> nodes;
    std::vector<Tank::CaterpillarInfo> infos;
    EXPECT_FALSE(Tank::SetCaterillar(one->GetTransform(), nodes, infos));
    EXPECT_TRUE(infos.empty());

    engine::SceneObject* ring = engine::SceneObject::Create("Ring");
    for (int i = 0; i < 3; ++i)
    {
        engine::SceneObject* link = engine::SceneObject::Create("L" + std::to_string(i));
        link->SetParent(ring);
        link->GetTransform()->SetLocalPosition({0, 0, static_cast<float>(i)});
    }
    // The links form a closed ring: with three of them, the one in front of link 0 is link 2, and
    // the one behind link 2 is link 0. The same vectors can be used again because the refusal left
    // infos empty.
    ASSERT_TRUE(Tank::SetCaterillar(ring->GetTransform(), nodes, infos));
    EXPECT_EQ(nodes[0].front, 2);
    EXPECT_EQ(nodes[0].back, 1);
    EXPECT_EQ(nodes[2].back, 0);
    // Speed 0 moves nothing; a positive speed carries each link to the slot ahead, then all step on at once.
    infos[1].OnUpdate(0);
    EXPECT_EQ(infos[1].transSelfCaterpillar->LocalPosition(), (engine::Vector3{0, 0, 1}));
    h.Frame();
    // The 200 rounds run within one frame and are far more than the links need. A link that has
    // arrived marks itself with reach 1 and waits there for the others.
    for (int i = 0; i < 200; ++i)
        for (auto& info : infos)
            info.OnUpdate(1);
    for (const auto& info : infos)
        EXPECT_EQ(info.reach, 1);
    // Stepping on only after the whole ring has arrived keeps one link in each slot: link 1 takes
    // slot 0, link 0 takes slot 2 and link 2 takes slot 1.
    for (auto& info : infos)
        info.Reach();
    EXPECT_EQ(infos[1].cur, 0);
    EXPECT_EQ(infos[0].cur, 2);
    EXPECT_EQ(infos[1].transSelfCaterpillar->LocalPosition(), (engine::Vector3{0, 0, 0}));
}

TEST_F(Tanks, boarding_refuses_cleanly_when_the_last_seat_was_taken_during_the_bar)
{
    h.Frames(2);
    FT17* tank = Spawn<FT17>("FT17", {0, 0, 0});
    // Under the crosshair, about a unit from the player's body, as the interaction test places its objects.
    engine::Transform* eye = h.player().virtualCamera->GetTransform();
    const engine::Vector3 body = h.player().transBody->Position();
    // Depth of the player's body along the line of sight. If the body is 3 units ahead of the eye,
    // the tank's origin goes 5 units along that line, and then 1.4 down so that its hull and not
    // its origin meets the crosshair.
    const float along = engine::Vector3::Dot(body - eye->Position(), eye->Forward());
    tank->GetTransform()->SetPosition(eye->Position() + eye->Forward() * (along + 2) - engine::Vector3{0, 1.4f, 0});
    // The tank hangs where it was put; without this, gravity would pull it away from the crosshair
    // while the bar runs.
    tank->tankRigidbody->SetKinematic(true);
    engine::Physics::SyncTransforms();
    h.Frames(2);
    engine::Input::PressKey(engine::Key::E);
    h.Frame();
    engine::Input::ReleaseKey(engine::Key::E);
    ASSERT_TRUE(UIFalling::Instance()->GetSceneObject()->OwnActive());
    // The seat is taken after the bar has started but before it ends, so the tank was usable at
    // the key press and is not when boarding is due. The other seat stays empty and must not be
    // given to the player instead.
    tank->RobotChangeWeapon(Crew("Crew"), &tank->armorWeapons[0]);
    h.Seconds(1.5f);
    EXPECT_EQ(h.player().interactionItem.Get(), nullptr);
    EXPECT_EQ(tank->armorWeapons[1].character.Get(), nullptr);
    EXPECT_TRUE(h.player().moveComponent->active);
    EXPECT_EQ(ArenaHarness::Errors(), 0);
}
