// The heads-up display in the arena: the reticle's size and aiming states, the injury marker, the status bar's
// values and the weapon bar.
#include "gameplay/ArenaHarness.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "gameplay/actors/PlayerControlComponent.h"
#include "gameplay/actors/PlayerFsmComponent.h"
#include "gameplay/actors/PlayerRotaComponent.h"
#include "gameplay/actors/Zombie.h"
#include "gameplay/combat/Gun.h"
#include "ui/hud/UIHP.h"
#include "ui/hud/UIInjured.h"
#include "ui/hud/UIReticle.h"
#include "ui/hud/UIWeapon.h"

#include <gtest/gtest.h>

#include <cmath>

using gameplaytest::ArenaHarness;

namespace
{
// The weapon bar test compares icon tints exactly against these two: White for the slot in use,
// Grey for the slots that are not.
const engine::Color White{1, 1, 1, 1};
const engine::Color Grey{0.5f, 0.5f, 0.5f, 1};

// GoogleTest builds a new fixture for every test, so each one starts from its own arena and
// nothing a test arms, hurts or aims carries over to the next.
class Hud : public testing::Test
{
protected:
    void SetUp() override
    {
        // SetUp runs after the arena member has been built, so this overrides the value the
        // construction left, and the half second that follows already runs with it.
        GameData::setData->auxiliaryAim = 0;
        arena.Seconds(0.5f);
    }
    // The gun is taken through a pointer to a Human method, so a test may pass another one than
    // SetGun1. The return type has to stay void, because ASSERT_TRUE returns from the function it
    // stands in. That return leaves this helper and not the calling test.
    void Armed(void (Human::*take)() = &Human::SetGun1)
    {
        (p.*take)();
        arena.Seconds(1.5f);
        ASSERT_TRUE(p.curWeapon);
    }
    /// Which of the reticle's three children is shown (-1 none, -2 several).
    static int ShownReticle()
    {
        // The first active child stores its index and a second one turns the result into -2, which
        // a third leaves as it is. With children 0 and 2 active the value goes -1, 0, -2.
        int shown = -1;
        const engine::Transform* t = ArenaHarness::Object("Canvas/Reticle").GetTransform();
        for (std::size_t i = 0; i < t->ChildCount(); ++i)
            if (t->Child(i)->GetSceneObject()->OwnActive())
                shown = shown == -1 ? static_cast<int>(i) : -2;
        return shown;
    }
    static engine::Vector2 ReticleSize()
    {
        return ArenaHarness::Object("Canvas/Reticle/Def").GetComponent<engine::UIRect>()->Size();
    }
    float FieldOfView() const { return p.virtualCamera->FieldOfView(); }
    // The reference is to one static that every call overwrites. Use a result before the next
    // call: comparing two calls with each other would compare the static with itself.
    static const engine::Color& Colour(const std::string& path)
    {
        static engine::Color colour;
        colour = ArenaHarness::Object(path).GetComponent<engine::Image>()->GetColor();
        return colour;
    }
    static std::string Text(const engine::Ref<engine::Text>& text) { return text->GetText(); }

    ArenaHarness arena;
    // Declared after arena because members are initialised in declaration order, and the player is
    // looked up in the arena that is already built.
    Player& p = ArenaHarness::player();
};
} // namespace

// One gun serves all three rounds. Each round aims, checks, then stops aiming and waits for 90
// again, so the next sight starts from the same state.
TEST_F(Hud, the_aim_button_picks_the_reticle_and_field_of_view_by_the_sight)
{
    Armed();
    struct Case
    {
        const char* sight; ///< module key, or null for none
        int reticle;
        float fov;
    };
    for (const Case& c : {Case{nullptr, 0, 75}, Case{"RedPoint", 1, 60}, Case{"Scope4x", 2, 30}})
    {
        // Index 2 of moduleItems holds the sight. It is written straight into the gun's item,
        // without going through the backpack screen, and null takes the previous round's sight
        // off.
        p.curGunItem->moduleItems[2] =
            c.sight ? UIBackpack::ExcelToItem(ResourceData::Instance()->moduleDataDic->At(c.sight)) : nullptr;
        arena.Tap("Canvas/Operation/Aim");
        EXPECT_TRUE(p.playerRotaComponent->isAim);
        EXPECT_TRUE(p.animator->GetBool("Aim"));
        EXPECT_EQ(ShownReticle(), c.reticle) << (c.sight ? c.sight : "no sight");
        // The reticle is checked before this wait because it changes with the press, while the
        // field of view glides for half a second and is exact only once that is over.
        arena.Seconds(0.6f);
        EXPECT_NEAR(FieldOfView(), c.fov, 1e-3f) << (c.sight ? c.sight : "no sight");
        arena.Tap("Canvas/Operation/Aim");
        EXPECT_FALSE(p.playerRotaComponent->isAim);
        // Reticle 0 serves both for not aiming and for aiming without a sight, so in the first
        // case it is isAim, the animator flag and the field of view that tell the two states
        // apart.
        EXPECT_EQ(ShownReticle(), 0);
        arena.Seconds(0.6f);
        EXPECT_NEAR(FieldOfView(), 90, 1e-3f);
    }
}

TEST_F(Hud, aiming_without_a_gun_does_nothing_and_a_quick_second_press_wins)
{
    // No gun has been raised yet, so this press must leave isAim false. It also must not linger:
    // the next two presses are counted from a state that is not aiming.
    arena.Tap("Canvas/Operation/Aim");
    EXPECT_FALSE(p.playerRotaComponent->isAim);
    Armed();
    // Two presses within the tween's half second: the later tween ends later and leaves 90.
    arena.Tap("Canvas/Operation/Aim");
    arena.Seconds(0.1f);
    arena.Tap("Canvas/Operation/Aim");
    // Leaving the taps' own frames aside, the first tween would end at 0.5 s and the second, begun
    // at 0.1 s, at 0.6 s. The check comes at 0.8 s, when neither can still move the value.
    arena.Seconds(0.7f);
    EXPECT_NEAR(FieldOfView(), 90, 1e-3f);
}

TEST_F(Hud, the_plain_reticle_widens_with_the_guns_recoil_and_recovers)
{
    UIReticle& reticle = *UIReticle::Instance();
    // The width is size × 100 + 50 and the height stays 50: size 0 gives 50 x 50, size 1.5 gives
    // 150 + 50 = 200 wide.
    reticle.SetSize(0);
    EXPECT_EQ(ReticleSize(), (engine::Vector2{50, 50}));
    reticle.SetSize(1.5f);
    EXPECT_EQ(ReticleSize(), (engine::Vector2{200, 50}));
    Armed();
    Gun& gun = *p.curWeapon.Get();
    p.controlComponent->FireStart();
    // Fire is called once per frame, as for a held button. The 32 counts frames and not shots,
    // since the gun keeps its own interval between shots.
    for (int i = 0; i < 32; ++i)
    {
        p.controlComponent->Fire();
        arena.Frame();
    }
    p.controlComponent->FireStop();
    // Read straight after FireStop with no frame between, so the reticle and the gun's recoil
    // fields belong to the same moment. The formula is the one above with recoil × _recoilTime as
    // the size.
    EXPECT_NEAR(ReticleSize().x, gun.recoil * gun._recoilTime * 100 + 50, 1e-3f);
    // Guards the line before it: had the gun built up no recoil, the formula would give 50 and
    // agree with a reticle that never moved.
    EXPECT_GT(ReticleSize().x, 50);
    arena.Seconds(3);
    EXPECT_EQ(ReticleSize(), (engine::Vector2{50, 50}));
}

TEST_F(Hud, the_injury_marker_points_toward_the_attacker)
{
    Zombie& attacker = *engine::FindFirst<Zombie>(true);
    p.playerRotaComponent->SetCurView(0, 0); // facing +z
    arena.Frame();
    // Taken after the frame that applied the view, so that every offset below is measured from
    // where the player really stands.
    const engine::Vector3 me = p.GetTransform()->Position();
    struct Case
    {
        const char* where;
        engine::Vector3 offset;
        float angle;
    };
    // Angles grow anticlockwise from straight ahead, hence left 90 and right 270. A zero offset
    // has no direction and must give 0. Height counts too: 5 up and 5 ahead lies 45 degrees off
    // the forward axis.
    const Case cases[] = {
        {"ahead", {0, 0, 5}, 0},   {"behind", {0, 0, -5}, 180},         {"left", {-5, 0, 0}, 90},
        {"right", {5, 0, 0}, 270}, {"at the same place", {0, 0, 0}, 0}, {"above, ahead", {0, 5, 5}, 45},
    };
    for (const Case& c : cases)
    {
        attacker.GetTransform()->SetPosition(me + c.offset);
        EXPECT_NEAR(UIInjured::MarkerAngle(*p.GetTransform(), me + c.offset), c.angle, 1e-3f) << c.where;
        // Hit points are refilled before each hit so that all six cases start alike. No frame runs
        // between placing the zombie and the hit, so it cannot walk away from its offset.
        p.hp = 100;
        p.InjuredHP(1, false, &attacker);
        const engine::Quaternion marker =
            ArenaHarness::Object("Canvas/UIInjured/Marker").GetTransform()->LocalRotation();
        // The rotations are compared by the angle between them, not by Euler numbers, so that 270
        // and -90, or 0 and 360, count as the same direction.
        EXPECT_NEAR(engine::Quaternion::Angle(marker, engine::Quaternion::FromEuler(0, 0, c.angle)), 0, 1e-2f)
            << c.where;
    }
}

TEST_F(Hud, a_second_hit_during_the_fade_only_turns_the_marker)
{
    Zombie& attacker = *engine::FindFirst<Zombie>(true);
    engine::SceneObject& marker = ArenaHarness::Object("Canvas/UIInjured/Marker");
    // Read before the first hit, while the marker is still hidden: this is the full colour that
    // the last check expects to find restored.
    const float alpha = marker.GetComponent<engine::Image>()->GetColor().a;
    EXPECT_FALSE(marker.OwnActive());
    p.InjuredHP(1, false, &attacker);
    EXPECT_TRUE(marker.OwnActive());
    arena.Seconds(1);
    const float faded = marker.GetComponent<engine::Image>()->GetColor().a;
    EXPECT_LT(faded, alpha);
    attacker.GetTransform()->SetPosition(p.GetTransform()->Position() + engine::Vector3{-5, 0, 0});
    p.InjuredHP(1, false, &attacker);
    EXPECT_NEAR(marker.GetTransform()->LocalEulerAngles().z, 90, 1e-2f);
    // No frame has run since the second hit, so an unrestarted fade leaves the alpha equal to the
    // earlier reading. A restarted one would have jumped back above it.
    EXPECT_LE(marker.GetComponent<engine::Image>()->GetColor().a, faded) << "the fade is not restarted";
    // This makes 2.1 s since the first hit but just 1.1 s since the second, so a marker whose time
    // had been extended by the second hit would still be visible.
    arena.Seconds(1.1f);
    EXPECT_FALSE(marker.OwnActive()) << "hidden 2 s after the first hit";
    // Idle again: a new hit shows it at full colour.
    p.InjuredHP(1, false, &attacker);
    EXPECT_TRUE(marker.OwnActive());
    EXPECT_FLOAT_EQ(marker.GetComponent<engine::Image>()->GetColor().a, alpha);
}

TEST_F(Hud, the_status_bar_shows_whole_numbers_and_percentages)
{
    UIHP& bar = *UIHP::Instance();
    // Pointers to members let one loop drive each setter and read back the image and text that
    // belong to it.
    struct Case
    {
        void (UIHP::*set)(float, float);
        engine::Ref<engine::Image> UIHP::*image;
        engine::Ref<engine::Text> UIHP::*text;
        float cur, max;
        const char* shown;
        float fill;
    };
    // The text is rounded with halves going up, so 37.6 reads 38 and 2.5 reads 3, while the fill
    // keeps the exact ratio, 37.6 / 100 = 0.376. SetMoise shows a percentage instead, and 0.3f,
    // which is not exactly 0.3, must still read 30%.
    const Case cases[] = {
        {&UIHP::SetVigor, &UIHP::imgVigor, &UIHP::textVigor, 37.6f, 100, "38", 0.376f},
        {&UIHP::SetVigor, &UIHP::imgVigor, &UIHP::textVigor, 2.5f, 100, "3", 0.025f},
        {&UIHP::SetFood, &UIHP::imgFood, &UIHP::textFood, 0.4f, 100, "0", 0.004f},
        {&UIHP::SetWater, &UIHP::imgWater, &UIHP::textWater, 100, 100, "100", 1},
        {&UIHP::SetMoise, &UIHP::imgNoise, &UIHP::textNoise, 0.25f, 1, "25%", 0.25f},
        {&UIHP::SetMoise, &UIHP::imgNoise, &UIHP::textNoise, 0.3f, 1, "30%", 0.3f},
    };
    for (const Case& c : cases)
    {
        (bar.*c.set)(c.cur, c.max);
        EXPECT_EQ(Text(bar.*c.text), c.shown) << c.cur;
        EXPECT_FLOAT_EQ((bar.*c.image)->FillAmount(), c.fill) << c.cur;
    }
    bar.SetHP(0, 100);
    EXPECT_EQ(Text(bar.textHP), "0");
    EXPECT_EQ(bar.imgHP->FillAmount(), 0);
    bar.SetDayTime("07:30");
    EXPECT_EQ(Text(bar.textDayTime), "07:30");
}

TEST_F(Hud, the_status_bar_follows_the_players_hit_points_and_vigour)
{
    UIHP& bar = *UIHP::Instance();
    EXPECT_EQ(Text(bar.textHP), "100");
    // A hit may come without an attacker. 100 - 13 leaves 87, and the bar fills to 87 / 100.
    p.InjuredHP(13, false, nullptr);
    EXPECT_EQ(Text(bar.textHP), "87");
    EXPECT_FLOAT_EQ(bar.imgHP->FillAmount(), 0.87f);
    // Both values are set directly so that the tap starts from a known state. The jump costs 10
    // vigour, which takes the text from 50 to 40.
    p.vigor = 50;
    p.fsmComponent->_vigorTime = 0;
    arena.Tap("Canvas/Operation/Jump");
    EXPECT_EQ(Text(bar.textVigor), "40");
}

TEST_F(Hud, the_slot_buttons_take_the_guns_and_light_their_icon)
{
    UIWeapon& bar = *UIWeapon::Instance();
    const char* icons[] = {"Canvas/Weapon/NoGun/Icon", "Canvas/Weapon/Gun1/Icon", "Canvas/Weapon/Gun2/Icon",
                           "Canvas/Weapon/Throw/Icon"};
    arena.Tap("Canvas/Weapon/Gun2");
    arena.Seconds(1.5f);
    // Fatal, because the shots and the counter below go through the second gun and would mean
    // nothing with another one in hand.
    ASSERT_EQ(p.curWeapon.Get(), p.gun2Weapon.Get());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Colour(icons[i]), i == 2 ? White : Grey) << icons[i];
    // The second gun's shots count down on the second counter.
    p.controlComponent->FireStart();
    for (int i = 0; i < 16; ++i)
    {
        p.controlComponent->Fire();
        arena.Frame();
    }
    p.controlComponent->FireStop();
    EXPECT_EQ(Text(bar.txtViceGunBullet), std::to_string(p.gun2Weapon->gunItem->cartridgeBullet));
    // Shows that shots were really fired. With a full magazine of 30 the counter would match the
    // item without having counted anything.
    EXPECT_LT(p.gun2Weapon->gunItem->cartridgeBullet, 30);
    EXPECT_EQ(Text(bar.txtMainGunBullet), "?") << "the first gun has not been raised since the backpack made it";
    arena.Tap("Canvas/Weapon/NoGun");
    arena.Seconds(1.5f);
    EXPECT_FALSE(p.curWeapon);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Colour(icons[i]), i == 0 ? White : Grey) << icons[i];
    // 12 lies beyond the four slots. The call must light none of them and, by the last check, log
    // no error.
    bar.SetWeaponState(12);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Colour(icons[i]), Grey) << "an index beyond the slots greys every slot";
    EXPECT_EQ(ArenaHarness::Errors(), 0);
}

TEST_F(Hud, the_vehicle_gauges_and_buttons_show_what_they_are_given)
{
    UIWeapon& bar = *UIWeapon::Instance();
    bar.SetState(false, {0, 1, 2, 3});
    // Entries 99 and -1 name no element. They must be skipped without an error while the valid
    // ones beside them are still shown.
    bar.SetState(true, {4, 5, 6, 7, 8, 99, -1});
    EXPECT_FALSE(ArenaHarness::Object("Canvas/Weapon/Gun1").OwnActive());
    EXPECT_TRUE(ArenaHarness::Object("Canvas/Weapon/Cannon").OwnActive());
    auto shells = []
    {
        int shown = 0;
        const engine::Transform* t = ArenaHarness::Object("Canvas/Weapon/Cannon/Shells").GetTransform();
        for (std::size_t i = 0; i < t->ChildCount(); ++i)
            shown += t->Child(i)->GetSceneObject()->OwnActive();
        return shown;
    };
    // The gauge shows one shell per round up to three: 2 rounds light two, and 5 rounds still
    // light three.
    for (auto [value, shown] : {std::pair{0, 0}, std::pair{2, 2}, std::pair{5, 3}})
    {
        bar.SetArmorWeapon1Bullet(value);
        EXPECT_EQ(shells(), shown) << value;
    }
    bar.SetArmorWeapon1Filling(0.25f);
    bar.SetArmorWeapon2Filling(0.5f);
    bar.SetPointWeaponFilling(0.75f);
    EXPECT_FLOAT_EQ(bar.imgArmorWeapon1Filling->FillAmount(), 0.25f);
    EXPECT_FLOAT_EQ(bar.imgArmorWeapon2Filling->FillAmount(), 0.5f);
    EXPECT_FLOAT_EQ(bar.imgPointWeaponFilling->FillAmount(), 0.75f);
    // A seat button bound by a vehicle runs its callback; bound to none, it does nothing.
    int seats = 0;
    // Index 4 is the Seat1 button. The callback holds a reference to the local counter, so it must
    // be unbound before the test ends, which the null callback below does.
    bar.SetCallback(4, [&] { ++seats; });
    arena.Tap("Canvas/Weapon/Seat1");
    EXPECT_EQ(seats, 1);
    bar.SetCallback(4, nullptr);
    arena.Tap("Canvas/Weapon/Seat1");
    EXPECT_EQ(seats, 1);
    bar.SetThrowItemNum("3");
    EXPECT_EQ(Text(bar.txtThrowItemNum), "3");
    EXPECT_EQ(ArenaHarness::Errors(), 0);
}
