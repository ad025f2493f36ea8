// The player's commands and body states in the arena, through the touch controls: the walk or run request, the
// jump's vigour cost, the jump's landing lock, fall damage by height and skill, and the bare-handed blow.
#include "gameplay/ArenaHarness.h"

#include "engine/audio/AudioSystem.h"
#include "gameplay/actors/PlayerControlComponent.h"
#include "gameplay/actors/PlayerFsmComponent.h"
#include "gameplay/actors/PlayerMoveComponent.h"
#include "gameplay/actors/PlayerRotaComponent.h"
#include "gameplay/actors/Zombie.h"
#include "gameplay/combat/Gun.h"
#include "ui/hud/UIOperation.h"
#include "ui/popups/UIHint.h"

#include <gtest/gtest.h>

using gameplaytest::ArenaHarness;

namespace
{
/// The clips the player's own source started since the last clear.
std::vector<std::string> PlayerSounds()
{
    std::vector<std::string> names;
    // The log holds the sounds of every object, so the path picks out the player's own. rfind with
    // start position 0 can match only at index 0, which makes it a prefix test: clips beginning
    // with "Walk" or "Run" are dropped, so footsteps don't disturb the exact lists compared below.
    for (const engine::AudioPlayRecord& r : engine::AudioSystem::Recent())
        if (r.objectPath == "Player" && r.clipName.rfind("Walk", 0) != 0 && r.clipName.rfind("Run", 0) != 0)
            names.push_back(r.clipName);
    return names;
}

// Each test gets a fresh arena with the aim assist off and the player settled on the ground. Tests
// then drive the control component or the touch controls and read the resulting state through
// State().
class PlayerControl : public testing::Test
{
protected:
    void SetUp() override
    {
        // With the assist on, a target ahead turns the view by itself, which would add movement
        // that no test here asked for.
        GameData::setData->auxiliaryAim = 0;
        arena.Seconds(0.5f); // settled on the ground
    }
    std::string State() const { return p.fsmComponent->GetCur()->key; }
    /// Puts the player at `at` (its controller's centre) facing +z, standing.
    void Place(engine::Vector3 at)
    {
        // The position is written while the controller is off and the controller is switched on
        // again at the new place, so the leap is not treated as a walked movement.
        p.characterController->SetEnabled(false);
        p.GetTransform()->SetPosition(at);
        p.characterController->SetEnabled(true);
        // A fall speed left from the previous round would otherwise carry on at the new place.
        p.moveComponent->groundVelocity = {};
        arena.Seconds(0.5f);
    }
    Zombie& Target() const { return *engine::FindFirst<Zombie>(true); }

    ArenaHarness arena;
    // Members are initialised in declaration order, so the harness exists before its player is
    // looked up. Keep arena above this line.
    Player& p = ArenaHarness::player();
};
} // namespace

// One row meets all three conditions and each other row breaks exactly one of them, so a failure
// names the condition at fault.
TEST_F(PlayerControl, the_run_request_needs_the_toggle_10_vigour_and_movement)
{
    struct Case
    {
        const char* title;
        bool run;
        float vigor;
        bool moving;
        const char* state;
    };
    const Case cases[] = {
        {"toggle, vigour and movement", true, 50, true, "Run"},
        {"too tired", true, 9.9f, true, "Walk"},
        {"toggle off", false, 50, true, "Walk"},
        {"standing", true, 50, false, "Walk"},
    };
    for (const Case& c : cases)
    {
        if (c.moving)
            arena.HoldStick({0, 90});
        // Set just before the request, because the running row before it has already spent some
        // vigour. 9.9 lies just under the limit of 10.
        p.vigor = c.vigor;
        p.controlComponent->Run(c.run);
        arena.Frames(4);
        EXPECT_EQ(State(), c.state) << c.title;
        // The expected speed follows from the state actually reached: 4 for "Run", 1.5 otherwise.
        EXPECT_FLOAT_EQ(p.moveComponent->moveSpeed, State() == "Run" ? 4 : 1.5f) << c.title;
        if (c.moving)
            arena.ReleaseStick();
        // Clears the request so that the run of one row can't carry over into the next.
        p.controlComponent->Run(false);
        arena.Frames(2);
    }
    // Walking switches the toggle off, button look included.
    EXPECT_FALSE(p.moveComponent->isRun);
}

TEST_F(PlayerControl, a_jump_costs_vigour_by_skill_and_needs_10)
{
    struct Case
    {
        float vigor;
        int zhenNanRenLv;
        float after;
        bool jumps;
    };
    // Level 10 halves the cost: 50 − 10 = 40 without the skill, 50 − 5 = 45 with it. At 9.9 the
    // jump is refused and nothing is taken.
    for (const Case& c : {Case{50, 0, 40, true}, Case{50, 10, 45, true}, Case{9.9f, 0, 9.9f, false}})
    {
        p.vigor = c.vigor;
        p.skillData->zhenNanRenLv = c.zhenNanRenLv;
        p.fsmComponent->_vigorTime = 0; // no regeneration during the tap
        const float y = p.GetTransform()->Position().y;
        arena.Tap("Canvas/Operation/Jump");
        EXPECT_FLOAT_EQ(p.vigor, c.after) << c.vigor << " " << c.zhenNanRenLv;
        arena.Frames(6);
        // The comparison is itself a bool, so one line checks both that a paid jump rises and that
        // a refused one stays down.
        EXPECT_EQ(p.GetTransform()->Position().y > y + 0.2f, c.jumps) << c.vigor << " " << c.zhenNanRenLv;
        EXPECT_EQ(State(), c.jumps ? "Jump" : "Walk");
        // The next row must start on the ground, since a press in the air takes vigour without
        // jumping.
        arena.Seconds(1.5f); // landed
    }
}

TEST_F(PlayerControl, a_jump_in_the_air_costs_vigour_but_does_not_jump_again)
{
    p.vigor = 50;
    p.fsmComponent->_vigorTime = 0;
    p.controlComponent->Jump();
    arena.Frames(5);
    // Read directly before the second call with no frame in between, so gravity can't change it:
    // an equal value afterwards means that Jump left the speed alone.
    const float rising = p.moveComponent->groundVelocity.y;
    p.controlComponent->Jump();
    // Both calls are paid: 50 − 10 − 10.
    EXPECT_FLOAT_EQ(p.vigor, 30);
    EXPECT_FLOAT_EQ(p.moveComponent->groundVelocity.y, rising);
}

TEST_F(PlayerControl, the_jump_holds_until_landing_and_flat_ground_does_no_harm)
{
    // Running when the jump starts: "Run" is requested every frame in the air, and the locked state ignores it.
    arena.HoldStick({0, 90});
    p.controlComponent->Run(true);
    arena.Frames(4);
    ASSERT_EQ(State(), "Run");
    arena.Tap("Canvas/Operation/Jump", 5);
    arena.Frame();
    ASSERT_EQ(State(), "Jump");
    EXPECT_FALSE(p.fsmComponent->_jumpState->canChange);
    EXPECT_TRUE(p.animator->GetBool("Jumping"));
    // 20 frames at 1/64 s are about 0.3 s, which still lies within the flight.
    for (int i = 0; i < 20; ++i)
    {
        arena.Frame();
        ASSERT_EQ(State(), "Jump") << "frame " << i;
        // The run state stays requested while "Jump" remains current, which shows that the lock
        // holds against a live request and not just because nobody asked.
        ASSERT_TRUE(p.fsmComponent->_runState->active);
    }
    arena.Seconds(0.5f);
    // The stick is still held and the toggle still on, so once the lock ends the waiting request
    // takes effect without a new press.
    EXPECT_EQ(State(), "Run") << "landed: the request is taken";
    EXPECT_TRUE(p.moveComponent->isRun);
    EXPECT_FALSE(p.animator->GetBool("Jumping"));
    EXPECT_EQ(p.hp, 100);
    arena.ReleaseStick();
}

TEST_F(PlayerControl, fall_damage_counts_from_3_units_and_the_skill_raises_only_the_threshold)
{
    struct Case
    {
        float drop;
        int level;
        int damage;
    };
    // Damage is (drop − 3) × 10, but only when the drop exceeds 3 plus the skill level. At level 2
    // the limit is 5: a drop of 5 does nothing, while 5.5 costs 25 and not 5. At level 4 the limit
    // is 7, and a drop of 10 costs the full 70.
    for (const Case& c :
         {Case{0, 0, 0}, Case{3, 0, 0}, Case{5, 0, 20}, Case{5, 2, 0}, Case{5.5f, 2, 25}, Case{10, 4, 70}})
        EXPECT_EQ(PlayerFsmComponent::FallDamage(c.drop, c.level), c.damage) << c.drop << " " << c.level;
}

TEST_F(PlayerControl, running_up_the_ramp_and_off_the_step_hurts_by_the_drop_from_where_the_fall_began)
{
    // The drop counts from the height at which the jump state began (0.1 s off the edge, the capsule sliding
    // over it first), so the 6-unit step gives a little over 5.
    int damage[3] = {};
    float drop[3] = {};
    // These levels give limits of 3, 5 and 6. A drop between 5 and 6 therefore hurts at the first
    // two and not at the third.
    const int levels[3] = {0, 2, 3};
    for (int i = 0; i < 3; ++i)
    {
        // The damage is read below as 100 minus the hit points left, so every round has to start
        // at full health or the losses would add up.
        p.Init();
        p.skillData->kuaiQiangShouLv = levels[i];
        Place({10, 15.95f, -7}); // before the ramp's foot; it rises along +z to the step's top (21)
        ASSERT_EQ(State(), "Walk");
        arena.HoldStick({0, 90});
        p.controlComponent->Run(true);
        float highest = 0;
        bool jumped = false;
        // Ends at the first frame after landing, that is once "Jump" has been seen and left again.
        // 600 frames, a little over 9 seconds, bound the loop if the player never falls.
        for (int f = 0; f < 600 && !(jumped && State() != "Jump"); ++f)
        {
            arena.Frame();
            highest = std::max(highest, p.GetTransform()->Position().y);
            jumped |= State() == "Jump";
        }
        arena.ReleaseStick();
        ASSERT_TRUE(jumped);
        EXPECT_NEAR(highest, 21.9f, 0.1f) << "on the step";
        EXPECT_GT(p.GetTransform()->Position().z, 13) << "past the step's far edge";
        EXPECT_NEAR(p.GetTransform()->Position().y, 15.9f, 0.1f) << "on the ground";
        // The start height is still readable after the landing, so the drop is measured and not
        // assumed.
        drop[i] = p.fsmComponent->_jumpHight - p.GetTransform()->Position().y;
        damage[i] = 100 - p.hp;
    }
    EXPECT_GT(drop[0], 5);
    EXPECT_LT(drop[0], 6);
    // The cast cuts off the fraction: a drop of 5.25 gives 22.5 and so 22 points.
    EXPECT_EQ(damage[0], static_cast<int>((drop[0] - 3) * 10));
    EXPECT_EQ(damage[1], damage[0]) << "level 2 only raises the threshold to 5: the damage still counts from 3";
    EXPECT_EQ(damage[2], 0) << "level 3: not more than 6";
}

TEST_F(PlayerControl, the_bare_handed_blow_strikes_zombie_colliders_in_front_and_costs_vigour)
{
    Zombie& target = Target();
    // Standing 1 unit before the torso, the head raised out of reach: the sweep meets the torso only.
    target.GetTransform()->Find("Head")->SetLocalPosition({0, 2, 0});
    Place({0, 15.95f, 14.0f});
    p.skillData->quanWangLv = 3;
    p.vigor = 50;
    p.fsmComponent->_vigorTime = 0;
    // Forgets earlier sounds, so that the count below covers this one blow.
    engine::AudioSystem::ClearRecent();
    p.controlComponent->FireStart();
    arena.Frame();
    ASSERT_EQ(State(), "Attack");
    EXPECT_EQ(target.hp, 1000 - 13) << "truncate(10 × 1.3)";
    EXPECT_FLOAT_EQ(p.vigor, 40);
    ASSERT_EQ(PlayerSounds().size(), 1u);
    EXPECT_TRUE(PlayerSounds()[0] == "Punch1" || PlayerSounds()[0] == "Punch2") << PlayerSounds()[0];
    // Two colliders in reach: the blow counts once per collider.
    arena.Seconds(1);
    // The head now hangs beside the torso, within the sweep. Two colliders at 13 each take 26
    // more.
    target.GetTransform()->Find("Head")->SetLocalPosition({0.3f, 0, 0});
    arena.Frame();
    p.controlComponent->FireStart();
    arena.Frame();
    EXPECT_EQ(target.hp, 1000 - 13 - 26);
    // Colliders off the zombies' layer 14 are not struck.
    arena.Seconds(1);
    // Layer 0 takes all three zones out of the sweep while they stay where they are, so only the
    // layer can explain the miss.
    for (const char* zone : {"Head", "Spine_02", "Leg"})
        target.GetTransform()->Find(zone)->GetSceneObject()->SetLayer(0);
    arena.Frame();
    engine::AudioSystem::ClearRecent();
    p.controlComponent->FireStart();
    arena.Frame();
    EXPECT_EQ(target.hp, 1000 - 13 - 26);
    // Three blows at 10 each: 50 − 30. The "Swing" clip below marks a blow without a hit.
    EXPECT_FLOAT_EQ(p.vigor, 20) << "a blow that strikes nothing still costs vigour";
    EXPECT_EQ(PlayerSounds(), std::vector<std::string>{"Swing"});
}

TEST_F(PlayerControl, a_blow_locks_until_09_of_its_animation_and_the_stick_does_not_move_the_player)
{
    p.vigor = 50;
    arena.HoldStick({0, 90});
    arena.Frames(4);
    p.controlComponent->FireStart();
    arena.Frame();
    ASSERT_EQ(State(), "Attack");
    // Taken once the blow has begun, so the steps walked before it don't count as movement.
    const engine::Vector3 at = p.GetTransform()->Position();
    // The "Punch" clip lasts 0.8 s: the blow holds for 0.72 s.
    arena.Seconds(0.65f);
    EXPECT_EQ(State(), "Attack");
    EXPECT_NEAR(engine::Vector3::Distance(p.GetTransform()->Position(), at), 0, 1e-3f);
    // Together with the wait above this makes about 0.87 s, past the end of the lock.
    arena.Seconds(0.2f);
    EXPECT_EQ(State(), "Walk");
    arena.Seconds(0.3f);
    EXPECT_GT(p.GetTransform()->Position().z - at.z, 0.2f) << "walking again";
    arena.ReleaseStick();
}

TEST_F(PlayerControl, a_fire_press_without_a_gun_needs_10_vigour_and_with_a_gun_never_strikes)
{
    p.vigor = 9.9f;
    p.controlComponent->FireStart();
    arena.Frame();
    EXPECT_EQ(State(), "Walk");
    p.SetGun1();
    // Gives the raise time to finish, so that the gun is in the hands before the press.
    arena.Seconds(1.5f);
    ASSERT_TRUE(p.curWeapon);
    // With full vigour a blow would be affordable, so only the gun can be what prevents it.
    p.vigor = 100;
    p.controlComponent->FireStart();
    arena.Frame();
    EXPECT_EQ(State(), "Walk");
    EXPECT_TRUE(p.curWeapon->isFire);
    p.controlComponent->FireStop();
}

TEST_F(PlayerControl, vigour_comes_back_at_20_per_second_1_second_after_running_ends)
{
    arena.HoldStick({0, 90});
    p.vigor = 50;
    p.fsmComponent->_vigorTime = 0;
    p.controlComponent->Run(true);
    arena.Seconds(2);
    ASSERT_EQ(State(), "Run");
    // 2 seconds at 1 per second: 50 − 2.
    EXPECT_NEAR(p.vigor, 48, 0.05f) << "running costs 1 per second";
    p.controlComponent->Run(false);
    arena.Frames(2);
    ASSERT_EQ(State(), "Walk");
    // Read after the change to "Walk", so the cost of the last running frames is already in it.
    const float rested = p.vigor;
    arena.Seconds(0.9f);
    EXPECT_FLOAT_EQ(p.vigor, rested);
    arena.Seconds(1.1f);
    // Of the 2 seconds since the run the first gives nothing back and the second gives 20. The
    // margin of 1 covers a few frames at 20 / 64 each.
    EXPECT_NEAR(p.vigor, rested + 20, 1) << "20 per second from 1 s after the run";
    arena.ReleaseStick();
}

TEST_F(PlayerControl, sending_the_dog_at_open_sky_is_out_of_range)
{
    GameData::savaData->dog = 0;
    // A pitch of 80 looks steeply upward, so the view meets no ground to send the dog to.
    p.playerRotaComponent->SetCurView(0, 80);
    arena.Frames(2);
    p.controlComponent->Explore();
    EXPECT_TRUE(UIHint::Instance()->show2->OwnActive());
    EXPECT_EQ(UIHint::Instance()->content2->GetText(), "超出距离");
}
