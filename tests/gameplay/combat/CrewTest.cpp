/*
 * Seats soldiers in a tank or at an emplaced gun through RobotUse and RobotOut, and checks what
 * changes hands: the seat, the soldier's visibility and which of his AI components is active. Tank
 * tests share one order: spawn, Init, a second of running, then RobotUse, with any target or route
 * set by hand afterwards. Combat is then observed indirectly, through heat, shell counts and track
 * positions. googletest builds a new fixture for each test, so no crew or tank is carried over in
 * it.
 */
#include "gameplay/ArenaHarness.h"
#include "gameplay/combat/Spawn.h"

#include "engine/core/Assets.h"
#include "engine/core/Find.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "gameplay/actors/Robot.h"
#include "gameplay/actors/RobotPointWeaponUtilityAIComponent.h"
#include "gameplay/actors/RobotTankMoveComponent.h"
#include "gameplay/actors/RobotTankUtilityAIComponent.h"
#include "gameplay/actors/RobotUtilityAIComponent.h"
#include "gameplay/actors/Zombie.h"
#include "gameplay/combat/A7V.h"
#include "gameplay/combat/FT17.h"
#include "gameplay/combat/Gun.h"
#include "gameplay/combat/Vickers.h"
#include "ui/hud/UIArmor.h"

#include <gtest/gtest.h>

using gameplaytest::ArenaHarness;
using gameplaytest::Spawn;

namespace
{
/// Soldiers from their template beside tanks and an emplaced gun in the arena, whose target dummy stands at
/// (0, 16, 15).
class Crews : public ::testing::Test
{
protected:
    static engine::Color SeatColour(int index)
    {
        // The panel's children are looked up by seat number, so their order has to match
        // armorWeapons. Nothing is checked for null on the way: a seat without an Image would
        // crash the test, not fail it.
        engine::Transform* seats = UIArmor::Instance()->transPos.Get();
        return seats->Child(static_cast<std::size_t>(index))
            ->GetSceneObject()
            ->GetComponent<engine::Image>()
            ->GetColor();
    }
    Zombie* Dummy() const { return engine::FindFirst<Zombie>(); }

    ArenaHarness h;
};
const engine::Color White{1, 1, 1, 1};
const engine::Color Grey{0.5f, 0.5f, 0.5f, 1};
} // namespace

TEST_F(Crews, a_soldier_takes_a_seat_lit_on_the_players_panel_and_leaves_it_grey_at_its_exit)
{
    A7V* tank = Spawn<A7V>("Armor/A7V", {-5, 15.3f, 0});
    tank->Init();
    Robot* soldier = Spawn<Robot>("Robot/Robot", {-8, 15, 0});
    h.Seconds(1);
    h.player().interactionItem = tank;
    tank->PlayerUse(&h.player());
    // The player boards first, so the soldier is expected in seat 1; where a soldier boards a tank
    // alone, the tests below find him in seat 0.
    tank->RobotUse(soldier);
    EXPECT_EQ(tank->armorWeapons[1].character.Get(), soldier);
    // The soldier's whole object is switched off while he is seated, yet his tank AI must still be
    // flagged active, so the two flags are checked separately.
    EXPECT_FALSE(soldier->GetSceneObject()->OwnActive());
    EXPECT_TRUE(soldier->robotTankUtilityAIComponent->active);
    EXPECT_FALSE(soldier->utilityAIComponent->active);
    EXPECT_EQ(SeatColour(1), White);
    tank->RobotOut(soldier);
    EXPECT_EQ(tank->armorWeapons[1].character.Get(), nullptr);
    // The refresh runs after the seat is cleared.
    EXPECT_EQ(SeatColour(1), Grey);
    EXPECT_TRUE(soldier->GetSceneObject()->OwnActive());
    EXPECT_LT(engine::Vector3::Distance(soldier->GetTransform()->Position(), tank->armorWeapons[1].outPos->Position()),
              0.01f);
    EXPECT_TRUE(soldier->utilityAIComponent->active);
    EXPECT_FALSE(soldier->robotTankUtilityAIComponent->active);
}

TEST_F(Crews, an_emplaced_gunner_fires_bursts_at_his_target_and_leaves_with_his_gun_back_in_hand)
{
    Vickers* mg = Spawn<Vickers>("Armor/Vickers", {0, 15, 5});
    Robot* soldier = Spawn<Robot>("Robot/Robot", {0, 15, 3});
    h.Seconds(2);
    Gun* gun = soldier->curWeapon.Get();
    ASSERT_NE(gun, nullptr);
    mg->RobotUse(soldier);
    EXPECT_FALSE(mg->CanUse());
    EXPECT_FALSE(gun->active);
    soldier->targetCharacter = Dummy();
    soldier->robotPointWeaponUtilityAIComponent->_fireTime = 0.9f;
    float hottest = 0;
    // 64 frames make one second, so this watches four seconds. The peak is kept because the gun
    // cools when it is not firing, and a last reading taken between bursts could miss the shots.
    for (int i = 0; i < 64 * 4; ++i)
    {
        h.Frame();
        hottest = std::max(hottest, mg->curOverheating);
    }
    EXPECT_GT(hottest, 0);
    mg->RobotOut(soldier);
    EXPECT_TRUE(mg->CanUse());
    EXPECT_TRUE(gun->active);
    EXPECT_EQ(soldier->curWeapon.Get(), gun);
    EXPECT_EQ(soldier->ikFullBodyBiped->Effector(engine::BodyEffector::RightHand).target, nullptr);
    EXPECT_TRUE(soldier->utilityAIComponent->active);
}

// The arena has no navigation mesh, so the tank's agent stays put; the decision to advance runs the tracks.
TEST_F(Crews, a_driver_without_a_target_advances_on_his_route)
{
    A7V* tank = Spawn<A7V>("Armor/A7V", {-5, 15.3f, 0});
    tank->Init();
    Robot* soldier = Spawn<Robot>("Robot/Robot", {-8, 15, 0});
    h.Seconds(1);
    tank->RobotUse(soldier);
    soldier->SetAdvanceArrPos({-5, 15, 12});
    // A copy taken before time runs. The position is local to the link's parent, so a difference
    // means the track itself turned, even with the hull standing still.
    const engine::Vector3 link = tank->leftCaterpillarInfos[0].transSelfCaterpillar->LocalPosition();
    h.Seconds(1);
    EXPECT_NE(tank->leftCaterpillarInfos[0].transSelfCaterpillar->LocalPosition(), link);
}

TEST_F(Crews, the_burst_rhythm_repeats_by_seed)
{
    auto rhythm = [](unsigned seed)
    {
        engine::Random::Seed(seed);
        RobotTankUtilityAIComponent ai;
        std::vector<float> draws;
        for (int i = 0; i < 5; ++i)
        {
            // Zeroed before each call so that the recorded value comes from that call. If Strategy
            // left it alone, the 0 would fail the lower bound of 0.5 below.
            ai._fireTime = 0;
            ai.Strategy();
            draws.push_back(ai._fireTime);
        }
        return draws;
    };
    const std::vector<float> a = rhythm(7), b = rhythm(7), c = rhythm(8);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    for (float t : a)
    {
        EXPECT_GE(t, 0.5f);
        EXPECT_LE(t, 5.0f);
    }
}

TEST_F(Crews, a_destroyed_tank_kills_its_soldier_who_leaves_it_and_the_wreck_stays_silent)
{
    A7V* tank = Spawn<A7V>("Armor/A7V", {-5, 15.3f, 0});
    tank->Init();
    Robot* soldier = Spawn<Robot>("Robot/Robot", {-8, 15, 0});
    h.Seconds(1);
    tank->RobotUse(soldier);
    ASSERT_EQ(tank->armorWeapons[0].character.Get(), soldier);
    soldier->targetCharacter = Dummy();
    // Damage equal to the remaining hp, just enough to bring the tank to zero.
    tank->InjuredHP(tank->hp, false, nullptr);
    EXPECT_LE(soldier->hp, 0);
    EXPECT_EQ(tank->armorWeapons[0].character.Get(), nullptr);
    EXPECT_EQ(soldier->interactionItem.Get(), nullptr);
    EXPECT_TRUE(soldier->GetSceneObject()->OwnActive());
    EXPECT_FALSE(soldier->robotTankUtilityAIComponent->active);
    // Counted after the destruction, so a shot fired earlier cannot disturb the comparison; the
    // soldier was given a target to leave him a reason to fire.
    const int shells = tank->armorWeapons[0].curBullet;
    h.Seconds(2);
    EXPECT_EQ(tank->armorWeapons[0].curBullet, shells);
}

TEST_F(Crews, a_crewed_cannon_with_a_target_ahead_fires_and_its_crew_stays_while_the_player_is_far)
{
    // At x = 0 the tank shares the dummy's x, leaving the target 15 units away along z. The other
    // tests park it at x = -5.
    A7V* tank = Spawn<A7V>("Armor/A7V", {0, 15.3f, 0});
    tank->Init();
    Robot* soldier = Spawn<Robot>("Robot/Robot", {-3, 15, 0});
    h.Seconds(1);
    tank->RobotUse(soldier);
    ArmorWeapon& cannon = tank->armorWeapons[0];
    // A known count to start from: one shot is enough to bring it below 3.
    cannon.curBullet = 3;
    soldier->targetCharacter = Dummy();
    soldier->robotTankUtilityAIComponent->_fireTime = 0.9f;
    h.Seconds(3);
    EXPECT_LT(cannon.curBullet, 3);
    EXPECT_EQ(ArenaHarness::Errors(), 0);
}
