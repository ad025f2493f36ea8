// The player's movement and look in the arena, through the touch controls: the movement blend, the noise zombies
// hear, the look speeds and the aim assist.
#include "gameplay/ArenaHarness.h"

#include "gameplay/actors/PlayerControlComponent.h"
#include "gameplay/actors/PlayerFsmComponent.h"
#include "gameplay/actors/PlayerMoveComponent.h"
#include "gameplay/actors/PlayerRotaComponent.h"
#include "gameplay/actors/Zombie.h"
#include "gameplay/combat/Gun.h"
#include "ui/hud/UIHP.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using gameplaytest::ArenaHarness;

namespace
{
class PlayerMove : public testing::Test
{
protected:
    void SetUp() override
    {
        // The assist would turn the view on its own. The tests about it switch it on themselves.
        GameData::setData->auxiliaryAim = 0;
        arena.Seconds(0.5f); // settled on the ground
    }
    void Armed()
    {
        p.SetGun1();
        // Long enough for the raise to end with the gun in the hands.
        arena.Seconds(1.5f);
        ASSERT_TRUE(p.curWeapon);
    }
    /// Holds the stick at `local` (or leaves it free) for `seconds`; Release lifts it.
    void Stick(std::optional<engine::Vector2> local, float seconds)
    {
        // Remembered so that Release lifts the stick only if this call pressed it. A row with a
        // free stick has no touch to end.
        held = local.has_value();
        if (held)
            arena.HoldStick(*local);
        arena.Seconds(seconds);
    }
    void Release()
    {
        if (held)
            arena.ReleaseStick();
        held = false;
    }
    bool held = false;
    ArenaHarness arena;
    Player& p = ArenaHarness::player();
};
} // namespace

TEST_F(PlayerMove, the_blend_moves_toward_its_target_at_10_per_second)
{
    struct Case
    {
        const char* title;
        std::optional<engine::Vector2> stick;
        float target;
    };
    const Case cases[] = {
        {"forward", engine::Vector2{0, 90}, 1},
        {"backward", engine::Vector2{0, -90}, -1},
        {"sideways only: as backward", engine::Vector2{90, 0}, -1},
        {"released", std::nullopt, 0},
    };
    for (const Case& c : cases)
    {
        // Half a second at 10 per second allows a change of 5. The widest step between rows is 2,
        // from 1 to −1, so the blend arrives and stops exactly on its target.
        Stick(c.stick, 0.5f);
        EXPECT_FLOAT_EQ(p.moveComponent->_blend, c.target) << c.title;
        EXPECT_FLOAT_EQ(p.animator->GetFloat("Move"), c.target) << c.title;
        Release();
    }
    // From 0 toward 1: one frame moves it by 10 / 64.
    arena.HoldStick({0, 90});
    arena.Frame();
    // 10 × 1/64 = 0.15625. This needs a start at 0, which the "released" row has just left behind.
    EXPECT_FLOAT_EQ(p.moveComponent->_blend, 10 * ArenaHarness::Step);
    arena.ReleaseStick();
}

TEST_F(PlayerMove, sprinting_with_a_lowered_gun_blends_to_2_and_drops_the_arm_ik)
{
    Armed();
    arena.HoldStick({0, 90});
    p.controlComponent->Run(true);
    // From 0 to 2 takes 0.2 s at 10 per second.
    arena.Seconds(0.5f);
    EXPECT_FLOAT_EQ(p.moveComponent->_blend, 2);
    // Set to 0 every frame; the late fade-in then adds its one step of 0.2 before the solvers take it.
    EXPECT_FLOAT_EQ(p.playerRotaComponent->weightIK, 0.2f);
    // Firing or aiming brings the target back to 1.
    p.controlComponent->FireStart();
    for (int i = 0; i < 16; ++i)
    {
        // Called once per frame, as for a held button, over 16 frames or 0.25 s.
        p.controlComponent->Fire();
        arena.Frame();
    }
    EXPECT_LT(p.moveComponent->_blend, 2);
    EXPECT_GT(p.playerRotaComponent->weightIK, 0.9f) << "faded back in while firing";
    p.controlComponent->FireStop();
    arena.Seconds(0.3f);
    p.controlComponent->Aim();
    // 0.3 s allows a change of 3, enough to reach 1 from wherever the firing left the blend.
    arena.Seconds(0.3f);
    EXPECT_FLOAT_EQ(p.moveComponent->_blend, 1);
    arena.ReleaseStick();
}

TEST_F(PlayerMove, noise_approaches_its_target_by_stealth_skill_at_1_per_second)
{
    struct Case
    {
        int qianXingZheLv;
        std::optional<engine::Vector2> stick;
        bool run;
        float noise;
        const char* shown; ///< the status bar's noise: noise − 1 as a percentage
    };
    // The factors multiply: each stealth level takes 0.05 off the standing noise of 1, walking
    // multiplies by 1.1 and running by 1.3. Level 10 while running gives 0.5 × 1.3 = 0.65, shown
    // as −35%.
    const Case cases[] = {
        {0, std::nullopt, false, 1, "0%"},
        {0, engine::Vector2{0, 90}, false, 1.1f, "10%"},
        {0, engine::Vector2{0, 90}, true, 1.3f, "30%"},
        {10, std::nullopt, false, 0.5f, "-50%"},
        {10, engine::Vector2{0, 90}, false, 0.55f, "-45%"},
        {10, engine::Vector2{0, 90}, true, 0.65f, "-35%"},
    };
    for (const Case& c : cases)
    {
        p.skillData->qianXingZheLv = c.qianXingZheLv;
        p.controlComponent->Run(c.run);
        // At 1 per second the largest change between rows, from 1.3 down to 0.5, takes 0.8 s and
        // so fits into the second.
        Stick(c.stick, 1);
        EXPECT_NEAR(p.noise, c.noise, 1e-4f) << c.qianXingZheLv << " " << c.run;
        EXPECT_EQ(UIHP::Instance()->textNoise->GetText(), c.shown) << c.qianXingZheLv << " " << c.run;
        Release();
        p.controlComponent->Run(false);
    }
}

TEST_F(PlayerMove, a_shot_sets_the_noise_to_2_and_it_decays_toward_standing)
{
    Armed();
    p.skillData->qianXingZheLv = 0;
    // Lets the noise settle at the standing value, so that the rise to 2 comes from the shot
    // alone.
    arena.Seconds(1);
    ASSERT_NEAR(p.noise, 1, 1e-4f);
    p.controlComponent->FireStart();
    p.controlComponent->Fire();
    p.controlComponent->FireStop();
    // No frame has run since the shot, so the decay has not begun.
    EXPECT_FLOAT_EQ(p.noise, 2);
    arena.Seconds(0.5f);
    // 2 − 0.5 s × 1 per second. The margin is slightly more than one frame's step of 1/64.
    EXPECT_NEAR(p.noise, 1.5f, 0.02f);
}

TEST_F(PlayerMove, aiming_turns_the_view_at_the_aiming_look_speed)
{
    Armed();
    GameData::setData->viveSpeed = 0.5f;
    GameData::setData->aimSpeed = 0.4f;
    PlayerRotaComponent& look = *p.playerRotaComponent;
    for (bool aim : {false, true})
    {
        look.SetAim(aim);
        // Each pass measures the turn from its own start, because the view keeps what the previous
        // drag added.
        const float yaw = look._viewX;
        // The touch has to land on the right half of the screen, as the left half does not steer
        // the look.
        engine::Input::BeginTouch(3, {1500, 500});
        arena.Frame();
        engine::Input::MoveTouch(3, {1600, 500});
        arena.Frame();
        engine::Input::EndTouch(3);
        arena.Frame();
        // 100 px / 5 × the speed.
        EXPECT_NEAR(look._viewX - yaw, aim ? 8 : 10, 1e-4f) << aim;
    }
}

TEST_F(PlayerMove, the_aim_assist_pulls_at_005_degrees_a_frame_for_02_seconds_only_beyond_5_units)
{
    struct Case
    {
        const char* title;
        int auxiliaryAim;
        float playerZ; ///< the target stands at z 15
        // The limit is on the distance: at z 10.1 the target is 15 − 10.1 = 4.9 away, just inside
        // the 5 units where the assist stays off.
        bool pulls;
    };
    const Case cases[] = {
        {"15 units away", 1, 0, true},
        {"4.9 units away", 1, 10.1f, false},
        {"assist off", 0, 0, false},
    };
    for (const Case& c : cases)
    {
        GameData::setData->auxiliaryAim = c.auxiliaryAim;
        p.characterController->SetEnabled(false);
        p.GetTransform()->SetPosition({0, 15.95f, c.playerZ});
        p.characterController->SetEnabled(true);
        PlayerRotaComponent& look = *p.playerRotaComponent;
        // The pull is spent once per target, so forgetting the target lets each row start with a
        // new one.
        look._auxiliaryEntity = nullptr;
        // Yaw 0 agrees with last = 0 below. Any other start would count as a large first step.
        look.SetCurView(0, 0);
        float last = 0, most = 0, total = 0;
        int pulling = 0;
        for (int i = 0; i < 64; ++i)
        {
            arena.Frame();
            const float step = std::fabs(look._viewX - last);
            most = std::max(most, step);
            // Adds 1 for each frame in which the view moved.
            pulling += step > 0;
            total += step;
            last = look._viewX;
        }
        EXPECT_LE(most, 0.05f + 1e-5f) << c.title;
        if (c.pulls)
        {
            // 0.2 s at 1/64 s a frame: 12 or 13 frames of pull, then none.
            EXPECT_GE(pulling, 12) << c.title;
            EXPECT_LE(pulling, 13) << c.title;
            // 12 pulls of 0.05° make 0.6°, so 0.5 proves steps of nearly full size and not merely
            // some movement.
            EXPECT_GT(total, 0.5f) << c.title;
        }
        else
            EXPECT_EQ(pulling, 0) << c.title;
    }
}

TEST_F(PlayerMove, a_look_drag_ends_the_aim_assists_pull_on_its_target)
{
    GameData::setData->auxiliaryAim = 1;
    GameData::setData->viveSpeed = 0.5f;
    PlayerRotaComponent& look = *p.playerRotaComponent;
    look._auxiliaryEntity = nullptr;
    look.SetCurView(0, 0);
    arena.Frames(3); // pulling toward the target 15 units ahead
    // Without a target in hand the test would pass for the wrong reason, since nothing would pull
    // anyway.
    ASSERT_TRUE(look._auxiliaryEntity);
    engine::Input::BeginTouch(3, {1500, 500});
    arena.Frame();
    engine::Input::MoveTouch(3, {1501, 500});
    arena.Frame();
    engine::Input::EndTouch(3);
    arena.Frame();
    // From here only the drag's 0.1° (1 px / 5 × 0.5) has moved the view: the pull has ended for this target.
    const float yaw = look._viewX;
    // Six frames have run since the target was taken, fewer than the 12 a pull lasts, so an
    // uninterrupted pull would still be turning the view at this point.
    arena.Seconds(0.5f);
    EXPECT_FLOAT_EQ(look._viewX, yaw);
}
