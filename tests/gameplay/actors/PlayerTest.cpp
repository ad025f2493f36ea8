// The player in the arena: start, needs, damage and death, the weapon switch and the touch look.
#include "gameplay/ArenaHarness.h"

#include "engine/core/SceneObject.h"
#include "framework/managers/UIManager.h"
#include "gameplay/actors/PlayerControlComponent.h"
#include "gameplay/actors/PlayerFsmComponent.h"
#include "gameplay/actors/PlayerMoveComponent.h"
#include "gameplay/actors/PlayerRotaComponent.h"
#include "gameplay/actors/Zombie.h"
#include "gameplay/combat/Gun.h"
#include "gameplay/world/Explore.h"
#include "ui/hud/UIHP.h"
#include "ui/hud/UIWeapon.h"

#include <gtest/gtest.h>

using gameplaytest::ArenaHarness;

namespace
{
Zombie& Target()
{
    // The result is dereferenced unchecked, so the arena has to contain a zombie.
    return *engine::FindFirst<Zombie>(true);
}

// Index of the one active child, −1 if none is active and −2 if several are. A leftover second
// child therefore can't pass as the expected index.
int ActiveChild(const engine::Transform* group)
{
    int shown = -1;
    for (std::size_t i = 0; i < group->ChildCount(); ++i)
        if (group->Child(i)->GetSceneObject()->OwnActive())
        {
            if (shown >= 0)
                return -2; // more than one
            shown = static_cast<int>(i);
        }
    return shown;
}
} // namespace

TEST(ArenaPlayer, starts_unarmed_with_both_saved_guns_holstered_and_no_error)
{
    ArenaHarness arena;
    arena.Frames(2);
    // Warnings count as failures here too, which is stricter than the error count checked at the
    // end.
    for (const auto& e : engine::Log::Recent())
        if (e.kind >= engine::LogKind::Warning)
            ADD_FAILURE() << e.text;
    // Fatal, because the lines below use the player through a reference.
    ASSERT_TRUE(Player::instance);
    Player& p = ArenaHarness::player();
    ASSERT_TRUE(p.gun1Weapon);
    ASSERT_TRUE(p.gun2Weapon);
    EXPECT_FALSE(p.curWeapon);
    EXPECT_EQ(p.hp, 100);
    EXPECT_EQ(p.gun1Weapon->fillBullet, 25); // the ump's own capacity: it takes no magazine
    EXPECT_EQ(p.gun1Weapon->GetSurpluBullet(), 60);
    EXPECT_EQ(p.gun2Weapon->GetSurpluBullet(), 60);
    EXPECT_EQ(ArenaHarness::Errors(), 0);
}

struct DamageCase
{
    const char* title;
    int hp;
    float head, body;
    int tiYu;
    int blow;
    int expected;
};

// Defence of head and body add up, and each skill level takes another 5% off. The first row gives
// 30 × (1 − 0.5) × 0.9 = 13.5, cut to 13, which leaves 87. The attacker argument is what makes
// this reduction apply.
TEST(ArenaPlayer, a_blow_with_an_attacker_is_reduced_by_defence_and_skill_then_capped)
{
    const DamageCase cases[] = {
        {"worked example", 100, 0.2f, 0.3f, 2, 30, 87},
        // The reduced blow (13) exceeds the 10 left: it kills. Capping first would leave 6.
        {"defended blow above the hit points kills", 10, 0.2f, 0.3f, 2, 30, 0},
        {"no defence: capped at the hit points", 10, 0, 0, 0, 30, 0},
        // Defence above 1 counts as full protection, never as healing.
        {"defence above 1 never heals", 50, 0.7f, 0.6f, 0, 30, 50},
        {"skill above level 20 never heals", 50, 0, 0, 25, 30, 50},
    };
    for (const DamageCase& c : cases)
    {
        // A fresh arena for each row: a row that kills switches the player off for good.
        ArenaHarness arena;
        arena.Frames(2);
        Player& p = ArenaHarness::player();
        // Set after the first frames, so that the player's own start can't overwrite the row's
        // values.
        p.hp = c.hp;
        p.headDefense = c.head;
        p.bodyDefense = c.body;
        p.skillData->tiYuShengLv = c.tiYu;
        p.InjuredHP(c.blow, false, &Target());
        EXPECT_EQ(p.hp, c.expected) << c.title;
    }
}

TEST(ArenaPlayer, dying_enters_Die_closes_the_status_bar_and_opens_game_over_after_5_seconds)
{
    ArenaHarness arena;
    arena.Seconds(2.5f); // the start fade opens the status bar
    Player& p = ArenaHarness::player();
    UIBase* user = UIManager::Instance()->Get("User");
    UIBase* gameOver = UIManager::Instance()->Get("GameOver");
    EXPECT_TRUE(user->active);
    // Far more than the hit points left, so the check below also shows that they stop at 0 and
    // don't go negative.
    p.InjuredHP(1000000000, false, nullptr);
    // The state machine takes up the death in its update, so "Die" is read after a frame.
    arena.Frame();
    EXPECT_EQ(p.hp, 0);
    EXPECT_EQ(p.fsmComponent->GetCur()->key, "Die");
    EXPECT_FALSE(user->active);
    EXPECT_FALSE(p.moveComponent->active);
    // A second blow must not bring the hit points below 0 or start the death again.
    p.InjuredHP(10, false, nullptr); // ignored
    EXPECT_EQ(p.hp, 0);
    arena.Seconds(4.8f);
    EXPECT_FALSE(gameOver->active);
    // With the frame after the blow the two waits add up to about 4.8 s and 5.2 s, one on each
    // side of the 5 seconds.
    arena.Seconds(0.4f);
    EXPECT_TRUE(gameOver->active);
    EXPECT_EQ(ArenaHarness::Errors(), 0);
}

TEST(ArenaPlayer, needs_fall_every_5_seconds_and_water_drowns)
{
    ArenaHarness arena;
    arena.Frames(2);
    Player& p = ArenaHarness::player();
    // Just past one tick of 5 seconds and far from the second, so each need drops exactly once.
    arena.Seconds(5.05f);
    EXPECT_FLOAT_EQ(p.food, 99);
    EXPECT_FLOAT_EQ(p.water, 99);
    EXPECT_EQ(p.hp, 100);
    // Starvation: 1 point per tick.
    p.food = 0;
    // Moves the timer to just before the tick: two frames add 2/64 s, about 0.03, and carry 4.99
    // over 5 without waiting.
    p._stateTime = 4.99f;
    arena.Frames(2);
    EXPECT_EQ(p.hp, 99);
    // Standing in the pit (below 14.5): 20 points and the toast.
    p.food = 50;
    // With the controller off the player stays at the height written here and does not fall or get
    // pushed out of the pit.
    p.characterController->SetEnabled(false);
    p.GetTransform()->SetPosition({60, 13, 0});
    p._stateTime = 4.99f;
    arena.Frames(2);
    // 99 from the starvation tick minus 20. Food is back at 50, so hunger takes nothing this time.
    EXPECT_EQ(p.hp, 79);
}

TEST(ArenaPlayer, saved_face_hides_the_face_shown_before)
{
    // The callback edits the save data the arena starts from. It fills in the standard save first,
    // since that would otherwise overwrite the chosen face.
    ArenaHarness arena(
        [](SavaData& sava)
        {
            ArenaHarness::Standard(sava);
            sava.faceType = 2;
        });
    arena.Frames(2);
    Player& p = ArenaHarness::player();
    // Face 0 was shown by the template; only the saved face 2 may remain.
    EXPECT_EQ(ActiveChild(p.faceTypes.Get()), 2);
    EXPECT_EQ(p.humanData->faceType, 2);
}

TEST(ArenaPlayer, slot_button_takes_the_gun_and_a_second_press_puts_it_away)
{
    ArenaHarness arena;
    arena.Frames(2);
    Player& p = ArenaHarness::player();
    p.SetGun1();
    // The slot index changes with the request itself, while the gun reaches the hands only during
    // the raise that follows.
    EXPECT_EQ(p._weaponIndex, 1);
    arena.Seconds(1.5f);
    ASSERT_EQ(p.curWeapon.Get(), p.gun1Weapon.Get());
    EXPECT_TRUE(p.gun1Weapon->_canFire);
    // The gun object itself moves: its parent is the hand's transform while drawn and the slot's
    // holster otherwise.
    EXPECT_EQ(p.gun1Weapon->GetTransform()->Parent(), p.transCurWeapon.Get());
    EXPECT_EQ(UIWeapon::Instance()->txtMainGunBullet->GetText(), "25");
    p.SetGun1();
    arena.Seconds(1.5f);
    EXPECT_FALSE(p.curWeapon);
    EXPECT_EQ(p._weaponIndex, 0);
    EXPECT_EQ(p.gun1Weapon->GetTransform()->Parent(), p.transGun1Weapon.Get());
    EXPECT_EQ(ArenaHarness::Errors(), 0);
}

// One row of the switch test: the presses, their spacing and the slot and gun that must result.
struct SwitchCase
{
    const char* title;
    bool startArmed;   // gun 1 drawn and armed before the presses
    const char* keys;  // '1', '2' slot buttons, '0' the unarmed button
    float gap;         // seconds between presses
    int expectedIndex; // the slot chosen last
    int expectedGun;   // 0 none, else the slot of the gun that ends in hand
};

// Quick presses within one raise: only the last request completes, and a gun that ends in hand is armed.
TEST(ArenaPlayer, rapid_weapon_changes_end_in_the_last_request_with_its_gun_armed)
{
    const SwitchCase cases[] = {
        {"1 then 2 within the raise", false, "12", 0.2f, 2, 2},
        {"1 then 2 during the draw", false, "12", 0.5f, 2, 2},
        {"1, 2, 1", false, "121", 0.12f, 1, 1},
        {"gun 1 in hand: 2 then back to 1", true, "21", 0.2f, 1, 1},
        {"double tap of 1 from unarmed", false, "11", 0.15f, 0, 0},
        {"gun 1 in hand: double tap of 1", true, "11", 0.15f, 1, 1},
        {"gun 1 in hand: holster then 2", true, "02", 0.2f, 2, 2},
        {"gun 1 in hand: double tap of 2", true, "22", 0.15f, 0, 0},
    };
    for (const SwitchCase& c : cases)
    {
        SCOPED_TRACE(c.title);
        // Each row needs its own arena, because a switch still under way or a gun left drawn would
        // change the meaning of the next presses.
        ArenaHarness arena;
        GameData::setData->auxiliaryAim = 0;
        arena.Frames(2);
        Player& p = ArenaHarness::player();
        if (c.startArmed)
        {
            p.SetGun1();
            arena.Seconds(1.5f);
            ASSERT_TRUE(p.gun1Weapon->_canFire);
        }
        // Pressing the slot already chosen means putting its gun away, so "121" ends with gun 1
        // while "11" from unarmed ends with none.
        for (const char* k = c.keys; *k; ++k)
        {
            if (*k == '1')
                p.SetGun1();
            else if (*k == '2')
                p.SetGun2();
            else
                p.SetNotGun();
            arena.Seconds(c.gap);
        }
        // Lets the last request play out in full before the result is read.
        arena.Seconds(2);
        EXPECT_EQ(p._weaponIndex, c.expectedIndex);
        Gun* expected = c.expectedGun == 1 ? p.gun1Weapon.Get() : c.expectedGun == 2 ? p.gun2Weapon.Get() : nullptr;
        EXPECT_EQ(p.curWeapon.Get(), expected);
        // Both guns are checked, so a gun dropped halfway through a switch shows up even when the
        // right one is in the hands.
        for (Gun* gun : {p.gun1Weapon.Get(), p.gun2Weapon.Get()})
        {
            const engine::Transform* parent = gun->GetTransform()->Parent();
            if (gun == expected)
                EXPECT_EQ(parent, p.transCurWeapon.Get());
            else
                EXPECT_TRUE(parent == p.transGun1Weapon.Get() || parent == p.transGun2Weapon.Get());
        }
        if (!expected)
            continue;
        // Armed: the trigger fires.
        EXPECT_TRUE(expected->_canFire);
        // Compared with the count after the burst: 30 frames, about 0.47 s of held trigger, must
        // use at least one round.
        const int before = expected->gunItem->cartridgeBullet;
        p.controlComponent->FireStart();
        for (int i = 0; i < 30; ++i)
        {
            p.controlComponent->Fire();
            arena.Frame();
        }
        p.controlComponent->FireStop();
        EXPECT_LT(expected->gunItem->cartridgeBullet, before);
        EXPECT_EQ(ArenaHarness::Errors(), 0);
    }
}

TEST(ArenaPlayer, a_pending_Down_after_the_gun_left_the_hands_does_nothing)
{
    ArenaHarness arena;
    arena.Frames(2);
    Player& p = ArenaHarness::player();
    p.SetGun1();
    // Until the gun is in the hands (0.7 of "Up"), then drop it from the slot while "Down" plays.
    for (int i = 0; i < 200 && !p.curWeapon; ++i)
        arena.Frame();
    // Makes sure the loop ended because the gun arrived and not because its 200 frames ran out.
    ASSERT_TRUE(p.curWeapon);
    auto item = std::dynamic_pointer_cast<GunItem>((*p.humanData->gunItems)[0]);
    // Empties slot 0 while the gun is in the hands, which has to clear curWeapon at once, before
    // another frame runs.
    UIBackpack::Instance()->SetGun(nullptr, 0, item, p.gun1Weapon, p.transGun1Weapon.Get());
    EXPECT_FALSE(p.curWeapon);
    // The rest of the animation, with its pending step, runs out here and must not bring the gun
    // back.
    arena.Seconds(1);
    EXPECT_FALSE(p.curWeapon);
    EXPECT_EQ(ArenaHarness::Errors(), 0);
}

TEST(ArenaPlayer, a_gun_destroyed_while_its_switch_is_pending_reads_as_none)
{
    ArenaHarness arena;
    arena.Frames(2);
    Player& p = ArenaHarness::player();
    p.SetGun1();
    // One frame starts the switch, but the gun is not yet in the hands when it is destroyed.
    arena.Frame();
    engine::Destroy(p.gun1Weapon->GetSceneObject());
    arena.Seconds(1.5f);
    EXPECT_FALSE(p.curWeapon);
    // The handle outlives the gun and reads as empty once the object is gone, so a null check is
    // enough for code that holds one.
    EXPECT_FALSE(p.gun1Weapon);
    EXPECT_EQ(ArenaHarness::Errors(), 0);
}

TEST(ArenaPlayer, a_cancelled_steering_touch_frees_the_look)
{
    ArenaHarness arena;
    GameData::setData->auxiliaryAim = 0;
    arena.Frames(2);
    PlayerRotaComponent& look = *ArenaHarness::player().playerRotaComponent;
    engine::Input::BeginTouch(7, {1500, 700});
    arena.Frame();
    // Confirms that the look took this finger, without which the release below would prove
    // nothing.
    ASSERT_EQ(look._touchID, 7);
    engine::Input::CancelTouch(7);
    arena.Frame();
    // −1 stands for no steering finger.
    EXPECT_EQ(look._touchID, -1);
    // The same id landing on the left half must not steer.
    const float yaw = look._viewX;
    engine::Input::BeginTouch(7, {300, 700});
    arena.Frame();
    engine::Input::MoveTouch(7, {400, 700});
    arena.Frame();
    // Had the look kept id 7, this 100 px drag would have turned the view.
    EXPECT_FLOAT_EQ(look._viewX, yaw);
}

TEST(ArenaPlayer, the_right_half_drag_turns_the_view_and_the_pitch_is_clamped)
{
    ArenaHarness arena;
    GameData::setData->auxiliaryAim = 0;
    arena.Frames(2);
    PlayerRotaComponent& look = *ArenaHarness::player().playerRotaComponent;
    engine::Input::BeginTouch(3, {1500, 500});
    arena.Frame();
    engine::Input::MoveTouch(3, {1600, 500});
    arena.Frame();
    // 100 px / 5 × look speed 0.5.
    EXPECT_NEAR(look._viewX, 10, 1e-4);
    for (int i = 0; i < 40; ++i)
    {
        // Only y changes, so the drag acts on the pitch alone. 40 steps of 100 px at 10° each
        // would come to 400° without the clamp.
        engine::Input::MoveTouch(3, {1600, 500.0f + 100.0f * static_cast<float>(i + 1)});
        arena.Frame();
    }
    EXPECT_FLOAT_EQ(look._viewY, 80);
}

TEST(ArenaPlayer, sending_a_dog_that_is_not_in_the_scene_does_nothing)
{
    ArenaHarness arena(
        [](SavaData& sava)
        {
            ArenaHarness::Standard(sava);
            sava.dog = 0;
        });
    arena.Frames(2);
    Player& p = ArenaHarness::player();
    // A negative pitch looks down, so the view meets ground within range and the call gets past
    // the range check to the missing dog.
    p.playerRotaComponent->SetCurView(0, -30); // looking down at the ground near the player
    arena.Frames(2);
    p.controlComponent->Explore();
    arena.Frame();
    // The marker object must stay hidden, as there is no dog to send to it.
    EXPECT_FALSE(p.explore->GetSceneObject()->OwnActive());
    EXPECT_EQ(ArenaHarness::Errors(), 0);
}
