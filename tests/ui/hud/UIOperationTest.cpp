// The touch controls in the arena, driven by injected touches: the joystick, the buttons, the fire buttons and their
// drag, and the lock the settings screen puts on them.
#include "gameplay/ArenaHarness.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "gameplay/actors/PlayerFsmComponent.h"
#include "gameplay/actors/PlayerMoveComponent.h"
#include "gameplay/actors/PlayerRotaComponent.h"
#include "gameplay/combat/Gun.h"
#include "ui/hud/UIOperation.h"

#include <gtest/gtest.h>

using gameplaytest::ArenaHarness;

namespace
{
// The two fingers have different ids so that a touch on the stick and one on a fire button stay
// separate touches.
constexpr int MoveFinger = ArenaHarness::StickFinger;
constexpr int FireFinger = 2;
using gameplaytest::ArenaHarness;
// Short name for the harness function that turns a point in the stick's own units, measured from
// its centre, into a screen point for a touch.
const auto StickPoint = &ArenaHarness::StickPoint;

engine::Vector2 Knob()
{
    return ArenaHarness::Object("Canvas/Operation/Move/Knob").GetComponent<engine::UIRect>()->AnchorOffset();
}

bool KnobShown()
{
    return ArenaHarness::Object("Canvas/Operation/Move/Knob").OwnActive();
}

// The two frames in SetUp let the arena settle before the first touch. Tests that need a gun raise
// it themselves, and every touch begun must be ended, since the finger's state stays until then.
class TouchControls : public testing::Test
{
protected:
    void SetUp() override
    {
        GameData::setData->auxiliaryAim = 0;
        arena.Frames(2);
    }
    ArenaHarness arena;
    Player& p = ArenaHarness::player();
};
} // namespace

TEST_F(TouchControls, the_knob_follows_the_finger_to_the_threshold_then_sits_at_100)
{
    struct Case
    {
        engine::Vector2 local, knob;
    };
    // The test is on the squared distance against 9000: 60² + 60² = 7200 keeps the knob under the
    // finger, while 95² = 9025 sends it out to 100. Beyond the threshold only the direction
    // counts, so (-80, -80) gives 100 / √2 = 70.71 on each axis.
    const Case cases[] = {
        {{0, 90}, {0, 90}},
        {{60, 60}, {60, 60}},             // 84.9 from the centre: inside
        {{0, 95}, {0, 100}},              // beyond √9000 ≈ 94.87
        {{300, 0}, {100, 0}},             // far outside the area: still 100
        {{-80, -80}, {-70.71f, -70.71f}}, // 113 from the centre, same direction
    };
    for (const Case& c : cases)
    {
        // The finger lands on the stick's centre (a neutral point), then slides.
        engine::Input::BeginTouch(MoveFinger, StickPoint({0, 0}));
        arena.Frame();
        ASSERT_TRUE(UIOperation::Instance()->_drag);
        EXPECT_TRUE(KnobShown());
        EXPECT_NEAR(Knob().x, 0, 1e-3f);
        EXPECT_NEAR(Knob().y, 0, 1e-3f);
        engine::Input::MoveTouch(MoveFinger, StickPoint(c.local));
        arena.Frame();
        EXPECT_NEAR(Knob().x, c.knob.x, 0.01f) << c.local.x << ", " << c.local.y;
        EXPECT_NEAR(Knob().y, c.knob.y, 0.01f) << c.local.x << ", " << c.local.y;
        // The request is in the stick's units, turned into the body's frame and normalised.
        const engine::Transform* body = p.GetTransform();
        // Because the request is normalised, a half-pushed stick and a full one ask for the same
        // movement. The body's axes are read after the frame, the same ones the request was built
        // from.
        const engine::Vector3 expected = (body->Right() * c.knob.x + body->Forward() * c.knob.y).Normalized();
        EXPECT_NEAR(engine::Vector3::Distance(p.moveComponent->_moveDir, expected), 0, 1e-4f);
        engine::Input::EndTouch(MoveFinger);
        arena.Frame();
        EXPECT_FALSE(UIOperation::Instance()->_drag);
        EXPECT_FALSE(KnobShown());
        // The knob is hidden in the frame that sees the release; the movement request is checked
        // after one more frame.
        arena.Frame();
        EXPECT_EQ(p.moveComponent->_moveDir.LengthSquared(), 0) << "a released stick requests no movement";
    }
}

TEST_F(TouchControls, the_stick_walks_the_player_and_the_run_button_makes_it_run)
{
    const engine::Vector3 start = p.GetTransform()->Position();
    engine::Input::BeginTouch(MoveFinger, StickPoint({0, 0}));
    arena.Frame();
    engine::Input::MoveTouch(MoveFinger, StickPoint({0, 90}));
    arena.Seconds(1);
    // The tolerance on the distance covers the first frames, in which the player is still passing
    // from standing to walking.
    const engine::Vector3 walked = p.GetTransform()->Position() - start;
    EXPECT_NEAR(walked.z, 1.5f, 0.1f) << "walking: 1.5 units/s along the body's forward";
    EXPECT_NEAR(walked.x, 0, 1e-3f);
    EXPECT_EQ(p.fsmComponent->GetCur()->key, "Walk");

    // A second finger taps the run toggle while the first keeps the stick.
    arena.Tap("Canvas/Operation/Run", 5);
    EXPECT_TRUE(p.moveComponent->isRun);
    arena.Frame(); // the state machine takes the request in its next update
    EXPECT_EQ(p.fsmComponent->GetCur()->key, "Run");
    EXPECT_EQ(ArenaHarness::Object("Canvas/Operation/Run").GetComponent<engine::Image>()->GetColor(),
              (engine::Color{1, 1, 1, 1}));
    // A new starting point, taken once the state is Run, so the whole second is measured at
    // running speed.
    const float z = p.GetTransform()->Position().z;
    arena.Seconds(1);
    EXPECT_NEAR(p.GetTransform()->Position().z - z, 4, 0.2f) << "running: 4 units/s";
    EXPECT_TRUE(UIOperation::Instance()->_drag) << "the stick's finger is still down";

    // Tapping again switches the toggle off; the walk state follows.
    arena.Tap("Canvas/Operation/Run", 5);
    EXPECT_FALSE(p.moveComponent->isRun);
    arena.Frame();
    EXPECT_EQ(p.fsmComponent->GetCur()->key, "Walk");
    EXPECT_EQ(ArenaHarness::Object("Canvas/Operation/Run").GetComponent<engine::Image>()->GetColor(),
              (engine::Color{0.5f, 0.5f, 0.5f, 1}));
    engine::Input::EndTouch(MoveFinger);
    arena.Frame();
    EXPECT_EQ(ArenaHarness::Errors(), 0);
}

TEST_F(TouchControls, while_locked_a_new_stick_touch_does_nothing_but_a_held_stick_keeps_moving)
{
    UIOperation& controls = *UIOperation::Instance();
    controls.SetOperatopnState(false);
    engine::Input::BeginTouch(MoveFinger, StickPoint({0, 0}));
    arena.Frame();
    EXPECT_FALSE(controls._drag);
    // The refused touch is lifted before the controls are unlocked, so that the later drag can
    // come only from a new touch.
    engine::Input::EndTouch(MoveFinger);
    arena.Frame();
    for (const char* name : {"Aim", "Filling", "Jump", "Run", "Detection"})
        EXPECT_FALSE(ArenaHarness::Object(std::string("Canvas/Operation/") + name)
                         .GetComponent<engine::Button>()
                         ->Interactable())
            << name;
    // A jump costs vigour, so an unchanged value is the proof that the tap did nothing.
    const float vigor = p.vigor;
    arena.Tap("Canvas/Operation/Jump");
    EXPECT_EQ(p.vigor, vigor) << "a locked jump button does nothing";

    controls.SetOperatopnState(true);
    engine::Input::BeginTouch(MoveFinger, StickPoint({0, 0}));
    arena.Frame();
    ASSERT_TRUE(controls._drag);
    // The lock arrives after the drag has begun and before the finger leaves the centre, so the
    // movement measured below happens entirely while locked.
    controls.SetOperatopnState(false);
    engine::Input::MoveTouch(MoveFinger, StickPoint({0, 90}));
    const float z = p.GetTransform()->Position().z;
    arena.Seconds(0.5f);
    // Half a second of walking at 1.5 units/s covers at most about 0.75, and 0.5 leaves room for
    // the start.
    EXPECT_GT(p.GetTransform()->Position().z - z, 0.5f);
    engine::Input::EndTouch(MoveFinger);
    arena.Frame();
}

TEST_F(TouchControls, a_held_fire_button_fires_each_interval_and_its_release_stops)
{
    p.SetGun1();
    arena.Seconds(1.5f);
    Gun& gun = *p.curWeapon.Get();
    // Firing is possible only when the gun is ready, so the shot count below depends on the 1.5 s
    // wait having been enough.
    ASSERT_TRUE(gun._canFire);
    const int loaded = gun.gunItem->cartridgeBullet;
    const engine::Vector2 fire = ArenaHarness::ScreenCentre("Canvas/Operation/RightFire");
    engine::Input::BeginTouch(FireFinger, fire);
    arena.Frame();
    EXPECT_TRUE(gun.isFire);
    EXPECT_EQ(UIOperation::Instance()->_fireTouch.fingerId, FireFinger);
    EXPECT_EQ(p.playerRotaComponent->_touchID, -1) << "a touch on a fire button does not steer the look";
    arena.Seconds(0.5f);
    // 0.1 s per shot over half a second of holding.
    EXPECT_NEAR(loaded - gun.gunItem->cartridgeBullet, 5, 1);
    engine::Input::EndTouch(FireFinger);
    arena.Frame();
    EXPECT_FALSE(gun.isFire);
    const int left = gun.gunItem->cartridgeBullet;
    // As long as the burst before it: a gun still firing would lose about five more rounds here.
    arena.Seconds(0.5f);
    EXPECT_EQ(gun.gunItem->cartridgeBullet, left);
    EXPECT_EQ(ArenaHarness::Errors(), 0);
}

TEST_F(TouchControls, dragging_a_fire_button_turns_the_view_at_the_fire_speed)
{
    const engine::Vector2 fire = ArenaHarness::ScreenCentre("Canvas/Operation/RightFire");
    // Both speeds are set here so that the expected turn does not depend on the saved settings.
    GameData::setData->fireSpeed = 0.4f;
    GameData::setData->viveSpeed = 0.5f;
    engine::Input::BeginTouch(FireFinger, fire);
    arena.Frame();
    // Past the drag threshold first; the turning is measured from there.
    engine::Input::MoveTouch(FireFinger, fire + engine::Vector2{20, 0});
    arena.Frame();
    ASSERT_TRUE(p.playerRotaComponent->dragFire);
    // The baseline is taken after the 20 px move that starts the drag, so that those pixels stay
    // out of the sum.
    const float yaw = p.playerRotaComponent->_viewX;
    for (int i = 1; i <= 5; ++i)
    {
        // Offsets run 30, 40, 50, 60, 70, that is 10 px per frame and 50 px in all from the
        // baseline, which comes to a turn of 2 degrees.
        engine::Input::MoveTouch(FireFinger, fire + engine::Vector2{20.0f + 10.0f * static_cast<float>(i), 0});
        arena.Frame();
    }
    // 50 px: / 5 for a touch, × fire speed 0.4, × look speed 0.5.
    EXPECT_NEAR(p.playerRotaComponent->_viewX - yaw, 50.0f / 5 * 0.4f * 0.5f, 1e-3f);
    engine::Input::EndTouch(FireFinger);
    arena.Frame();
    EXPECT_FALSE(p.playerRotaComponent->dragFire) << "the release gives the look back to the screen";
}

// Uses no fixture because the layout has to be in the settings while the harness is being built,
// before any frame has placed the controls.
TEST(TouchLayout, the_saved_layout_places_and_sizes_the_controls_from_the_first_frame)
{
    ArenaHarness arena(
        [](SavaData& sava)
        {
            // The standard preparation is called first, since the lambda takes its place; the
            // layout values are then written over its settings.
            ArenaHarness::Standard(sava);
            SetData& set = *GameData::setData;
            set.movePos = {-500, 150};
            set.moveSize = {300, 300};
            set.teamJumpPos = {0, 600};
            set.teamJumpSize = {150, 150};
        });
    // Walks every layout slot through its member pointers, so controls whose settings were left
    // alone are checked against their stored values too.
    for (const UIOperation::LayoutSlot& slot : UIOperation::LayoutSlots())
    {
        const auto* rect =
            ArenaHarness::Object(std::string("Canvas/Operation/") + slot.name).GetComponent<engine::UIRect>();
        EXPECT_EQ(rect->AnchorOffset(), (GameData::setData.get()->*slot.position).ToV2()) << slot.name;
        EXPECT_EQ(rect->SizeOffset(), (GameData::setData.get()->*slot.size).ToV2()) << slot.name;
    }
    // The saved position is an offset from the control's anchor: 0 across lands on 960, the middle
    // of a 1920-wide screen, and 600 is the height above its bottom edge.
    EXPECT_EQ(ArenaHarness::ScreenCentre("Canvas/Operation/Jump"), (engine::Vector2{960, 600}));
    // The controls work where they now are.
    arena.Seconds(0.5f);
    Player& p = ArenaHarness::player();
    p.vigor = 50;
    p.fsmComponent->_vigorTime = 0;
    arena.Tap("Canvas/Operation/Jump");
    EXPECT_FLOAT_EQ(p.vigor, 40);
    // Gives the jump time to finish before the stick is tried.
    arena.Seconds(1.5f);
    arena.HoldStick({0, 90});
    arena.Frame();
    EXPECT_TRUE(UIOperation::Instance()->_drag);
    EXPECT_NEAR(Knob().y, 90, 0.01f);
    arena.ReleaseStick();
}
