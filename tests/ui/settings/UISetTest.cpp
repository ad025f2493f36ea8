// The run's settings screen in the arena, driven by real touches: its tabs and rows, what each row writes and
// applies, the quality drop-down, saving and quitting, and the touch-layout editor with its file read back.
#include "gameplay/ArenaHarness.h"
#include "gameplay/RunHarness.h"

#include "engine/audio/AudioListener.h"
#include "engine/render/Light.h"
#include "engine/render/Quality.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "gameplay/actors/PlayerRotaComponent.h"
#include "gameplay/combat/Gun.h"
#include "ui/hud/UIOperation.h"
#include "ui/settings/UISet.h"

#include <gtest/gtest.h>

using gameplaytest::ArenaHarness;

namespace
{
// One touch id for begin, move and end, so that the calls act on the same finger.
constexpr int Finger = 3;

/// The settings record as its file holds it now.
SetData FromFile()
{
    // Read into a record of its own, so GameData::setData keeps its unsaved changes and a test can
    // compare the two.
    SetData read;
    read.Read();
    return read;
}

class Settings : public testing::Test
{
protected:
    // `prepare` changes the record after the standard set-up and before the screen is opened. The
    // changes are saved too, so file and record start out equal; without `prepare` this callback
    // writes no settings.
    explicit Settings(const std::function<void(SetData&)>& prepare = {})
        : arena(
              [prepare](SavaData& sava)
              {
                  ArenaHarness::Standard(sava);
                  if (prepare)
                  {
                      prepare(*GameData::setData);
                      GameData::setData->Sava();
                  }
              })
    {
    }
    void SetUp() override
    {
        arena.Frames(2);
        arena.Tap("Canvas/Game/SetButton");
        ASSERT_TRUE(screen().active);
    }
    static UISet& screen() { return *UISet::Instance(); }
    static bool Shown(const std::string& path) { return ArenaHarness::Object(path).ActiveInTree(); }
    // Returns the live rectangle under Canvas/Operation, so a test sees the editor's changes at
    // once and can also set a size directly.
    static engine::UIRect& Control(const std::string& name)
    {
        return *ArenaHarness::Object("Canvas/Operation/" + name).GetComponent<engine::UIRect>();
    }
    /// Touches the control `name` and lifts again, one frame each.
    void Press(const std::string& name)
    {
        engine::Input::BeginTouch(Finger, ArenaHarness::ScreenCentre("Canvas/Operation/" + name));
        arena.Frame();
        engine::Input::EndTouch(Finger);
        arena.Frame();
    }
    ArenaHarness arena;
};

class SavedSettings : public Settings
{
protected:
    // The values differ from an untouched record where it matters: the volume in the file is
    // otherwise 1, and the sign of gyroX carries the invert, -1 for on and 1 for off.
    SavedSettings()
        : Settings(
              [](SetData& set)
              {
                  set.gyroX = -1;
                  set.auxiliaryAim = 0;
                  set.quality = 2;
                  set.volume = 0.8f;
              })
    {
    }
};
} // namespace

TEST_F(SavedSettings, the_screen_opens_on_the_game_tab_with_the_rows_made_and_set_from_the_record)
{
    UISet& s = screen();
    // The rows are made in a fixed order and the tests address them by index: toggles 1, 2 and 3
    // are aim assist, shadows and horizontal invert, sliders 0 and 1 are volume and brightness. A
    // row inserted among them shifts these numbers.
    ASSERT_EQ(s._toggleInfos.size(), 5u);
    ASSERT_EQ(s._sliderInfos.size(), 6u);
    ASSERT_EQ(s._dropdownInfos.size(), 1u);
    EXPECT_TRUE(Shown("Canvas/Set/ImgSet"));
    EXPECT_TRUE(Shown("Canvas/Set/Pages/Game"));
    for (const char* page : {"Audio", "Light", "Controls", "Layout"})
        EXPECT_FALSE(Shown(std::string("Canvas/Set/Pages/") + page)) << page;
    // Each row lies on its tab's page, labelled from the language file.
    EXPECT_EQ(s._toggleInfos[0].text->GetText(), "陀螺仪");
    EXPECT_EQ(s._dropdownInfos[0].text->GetText(), "画面质量");
    EXPECT_EQ(s._sliderInfos[0].text->GetText(), "音量");
    EXPECT_EQ(s._toggleInfos[3].text->GetText(), "陀螺仪水平反转");
    // Checks the place in the tree instead of what is visible: the Audio page is hidden at this
    // point, yet its row already exists.
    EXPECT_TRUE(s._sliderInfos[0].slider->GetSceneObject()->GetTransform()->IsChildOf(
        ArenaHarness::Object("Canvas/Set/Pages/Audio/Viewport/Content").GetTransform()));
    EXPECT_EQ(ArenaHarness::Object("Canvas/Set/Options/Save/Text").GetComponent<engine::Text>()->GetText(), "保存");
    EXPECT_FALSE(s._toggleInfos[1].toggle->Checked()) << "aim assist 0 opens off";
    EXPECT_TRUE(s._toggleInfos[3].toggle->Checked()) << "gyroX -1 opens with the horizontal invert on";
    EXPECT_FLOAT_EQ(s._sliderInfos[0].slider->Value(), 0.8f);
    EXPECT_EQ(s._sliderInfos[0].sliderValue->GetText(), "80%");
    EXPECT_EQ(s._dropdownInfos[0].dropdown->Value(), 2);

    // The invert row is shown with the Controls tab, so that tab is opened before the toggle is
    // tapped.
    arena.Tap("Canvas/Set/Options/Controls");
    EXPECT_TRUE(Shown("Canvas/Set/Pages/Controls"));
    EXPECT_FALSE(Shown("Canvas/Set/Pages/Game"));
    arena.Tap(s._toggleInfos[3].toggle->GetSceneObject()->Path());
    EXPECT_FALSE(s._toggleInfos[3].toggle->Checked());
    EXPECT_EQ(GameData::setData->gyroX, 1) << "switching the invert off writes 1";
    EXPECT_EQ(ArenaHarness::Errors(), 0);
}

TEST_F(SavedSettings, choosing_low_quality_reaches_the_engine_although_the_record_held_another_level)
{
    // The record's level 2 already holds in the engine, so the 0 checked below is a real change
    // made through the drop-down.
    ASSERT_EQ(engine::Quality::CurrentIndex(), 2);
    engine::Dropdown& quality = *screen()._dropdownInfos[0].dropdown;
    EXPECT_EQ(quality.CaptionText()->GetText(), "高") << "the caption shows the saved level";
    arena.Tap(quality.GetSceneObject()->Path());
    ASSERT_TRUE(quality.IsExpanded());
    // The place of the option in the list is the quality index: child 0 sets level 0. The list is
    // asked for after the first tap has expanded it.
    arena.Tap(quality.ListObject()->GetTransform()->Child(0)->GetSceneObject()->Path());
    EXPECT_EQ(engine::Quality::CurrentIndex(), 0);
    EXPECT_EQ(GameData::setData->quality, 0);
}

TEST_F(Settings, a_slider_dragged_to_half_shows_50_percent_and_halves_the_volume_before_saving)
{
    arena.Tap("Canvas/Set/Options/Audio");
    engine::Slider& volume = *screen()._sliderInfos[0].slider;
    const std::string path = volume.GetSceneObject()->Path();
    const engine::Vector2 centre = ArenaHarness::ScreenCentre(path);
    // The touch lands 150 to the right of the centre and is dragged back to it, so the value of
    // 0.5 comes from the move and not from the first contact.
    engine::Input::BeginTouch(Finger, centre + engine::Vector2{150, 0});
    arena.Frame();
    engine::Input::MoveTouch(Finger, centre);
    arena.Frame();
    engine::Input::EndTouch(Finger);
    arena.Frame();
    EXPECT_FLOAT_EQ(volume.Value(), 0.5f);
    EXPECT_EQ(screen()._sliderInfos[0].sliderValue->GetText(), "50%");
    EXPECT_FLOAT_EQ(engine::AudioListener::Volume(), 0.5f);
    EXPECT_FLOAT_EQ(GameData::setData->volume, 0.5f);
    EXPECT_FLOAT_EQ(FromFile().volume, 1) << "written only by the save";
    arena.Tap("Canvas/Set/Options/Save");
    EXPECT_FALSE(screen().active);
    EXPECT_FLOAT_EQ(FromFile().volume, 0.5f);
}

TEST_F(Settings, shadows_and_brightness_act_on_the_main_light_and_quit_keeps_the_file)
{
    // The light belongs to the arena's scene, so this reference must not be used once Quit has
    // brought the menu.
    engine::Light& sun = *ArenaHarness::Object("Sun").GetComponent<engine::Light>();
    // Set through the widget without a touch; its callback still runs and writes both the light
    // and the record.
    screen()._toggleInfos[2].toggle->SetChecked(true);
    EXPECT_EQ(sun.Shadows(), engine::ShadowMode::Smooth);
    EXPECT_EQ(GameData::setData->shadow, 1);
    screen()._sliderInfos[1].slider->SetValue(0.9f);
    EXPECT_FLOAT_EQ(sun.Intensity(), 0.9f);
    arena.Tap("Canvas/Set/Options/Quit");
    arena.Frames(2);
    EXPECT_EQ(engine::SceneManager::ActiveScene()->Name(), "Menu");
    EXPECT_FLOAT_EQ(FromFile().brightness, 0.5f);
    EXPECT_FLOAT_EQ(GameData::setData->brightness, 0.9f) << "the record keeps the change for the process";
}

TEST(SettingsPercent, P0_rounds_half_away_from_zero)
{
    EXPECT_EQ(UISet::Percent(0.5f), "50%");
    // 0.125 is exact in binary and gives a true tie at 12.5: away from zero makes 13, where
    // rounding to even would make 12. In the same way 99.5 becomes 100.
    EXPECT_EQ(UISet::Percent(0.125f), "13%");
    EXPECT_EQ(UISet::Percent(0.995f), "100%");
    EXPECT_EQ(UISet::Percent(0), "0%");
}

TEST(SettingsApplied, a_saved_volume_quality_and_shadows_hold_from_the_scenes_start_without_the_screen)
{
    // The values are in the record before the scene starts and the screen stays closed throughout,
    // so applying them cannot depend on opening it.
    ArenaHarness arena(
        [](SavaData& sava)
        {
            ArenaHarness::Standard(sava);
            SetData& set = *GameData::setData;
            set.volume = 0.25f;
            set.quality = 1;
            set.shadow = 1;
        });
    EXPECT_FALSE(UISet::Instance()->active);
    EXPECT_FLOAT_EQ(engine::AudioListener::Volume(), 0.25f);
    EXPECT_EQ(engine::Quality::CurrentIndex(), 1);
    EXPECT_EQ(ArenaHarness::Object("Sun").GetComponent<engine::Light>()->Shadows(), engine::ShadowMode::Smooth);
}

TEST_F(Settings, the_layout_editor_selects_moves_and_resizes_a_control_and_the_save_writes_it)
{
    // ImgSet is the background meant here: while it is shown, a press on a control leaves _clickUI
    // empty. The Layout tab hides it, and the same press then selects.
    Press("Aim");
    EXPECT_EQ(screen()._clickUI.Get(), nullptr) << "with the background on a control is not selected";
    arena.Tap("Canvas/Set/Options/Layout");
    EXPECT_FALSE(Shown("Canvas/Set/ImgSet"));
    EXPECT_TRUE(Shown("Canvas/Set/Pages/Layout/Viewport/Content/Big"));
    EXPECT_EQ(ArenaHarness::Object("Canvas/Set/Pages/Layout/Viewport/Content/Big/Text")
                  .GetComponent<engine::Text>()
                  ->GetText(),
              "放大");
    Press("Aim");
    ASSERT_EQ(screen()._clickUI.Get(), &Control("Aim"));
    for (int i = 0; i < 3; ++i)
        arena.Tap("Canvas/Set/Pages/Layout/Viewport/Content/Big");
    EXPECT_EQ(Control("Aim").SizeOffset(), (engine::Vector2{130, 130})) << "one step per press";
    // One press takes 10 off both lengths, 130 to 120, and leaves the selection alone so that
    // presses can be repeated.
    arena.Tap("Canvas/Set/Pages/Layout/Resize/Small");
    EXPECT_EQ(Control("Aim").SizeOffset(), (engine::Vector2{120, 120}));
    EXPECT_EQ(screen()._clickUI.Get(), &Control("Aim")) << "a button keeps the selection";

    // A drag holds the control by its centre.
    const engine::Vector2 from = ArenaHarness::ScreenCentre("Canvas/Operation/Aim");
    engine::Input::BeginTouch(Finger, from);
    arena.Frame();
    // Ten moves with a frame each: the last, i = 10, lies at (-200, 100) from the start, and the
    // control's centre has to match that within 1.
    for (int i = 1; i <= 10; ++i)
    {
        engine::Input::MoveTouch(Finger, from + engine::Vector2{-20.0f * static_cast<float>(i), 10.0f * i});
        arena.Frame();
    }
    engine::Input::EndTouch(Finger);
    arena.Frame();
    const engine::Vector2 to = ArenaHarness::ScreenCentre("Canvas/Operation/Aim");
    EXPECT_NEAR(to.x, from.x - 200, 1);
    EXPECT_NEAR(to.y, from.y + 100, 1);
    // The file stores the anchor offset and not the screen position, so the offset is what is
    // noted before the save.
    const engine::Vector2 place = Control("Aim").AnchorOffset();

    arena.Tap("Canvas/Set/Options/Save");
    EXPECT_FALSE(screen().active);
    const SetData file = FromFile();
    EXPECT_EQ(file.aimPos.ToV2(), place);
    EXPECT_EQ(file.aimSize.ToV2(), (engine::Vector2{120, 120}));
    EXPECT_EQ(file.movePos.ToV2(), (engine::Vector2{-700, 200})) << "the others stay";
    // The editor switches buttons off while it is open; closing the screen has to switch them on
    // again, or the control would stay dead in the game.
    EXPECT_TRUE(ArenaHarness::Object("Canvas/Operation/Aim").GetComponent<engine::Button>()->Interactable());
    // Opened again, the screen shows the game tab with its background, whatever tab it was closed on.
    arena.Tap("Canvas/Game/SetButton");
    EXPECT_TRUE(Shown("Canvas/Set/ImgSet"));
    EXPECT_TRUE(Shown("Canvas/Set/Pages/Game"));
    EXPECT_FALSE(Shown("Canvas/Set/Pages/Layout"));
}

TEST_F(Settings, resizing_stops_at_400_and_50)
{
    arena.Tap("Canvas/Set/Options/Layout");
    Press("Aim");
    UISet& s = screen();
    engine::UIRect& aim = Control("Aim");
    aim.SetSizeOffset({400, 400});
    // The limits are tested before the step. At 400 Big() does nothing; at 55, still above 50,
    // Small() takes 10 off and lands on 45, where the next call changes nothing.
    s.Big();
    EXPECT_EQ(aim.SizeOffset().x, 400);
    aim.SetSizeOffset({55, 55});
    s.Small();
    EXPECT_EQ(aim.SizeOffset().x, 45);
    s.Small();
    EXPECT_EQ(aim.SizeOffset().x, 45);
    s._clickUI = nullptr;
    s.Big();
    EXPECT_EQ(aim.SizeOffset().x, 45) << "nothing selected: nothing grows";
}

TEST_F(Settings, in_the_editor_the_fire_buttons_and_the_dog_are_moved_never_used)
{
    arena.Tap("Canvas/Set/Options/Layout");
    Player& p = ArenaHarness::player();
    // Gives the player a gun and time to take it up. Its rounds and the yaw are noted before the
    // touch, so equal values afterwards prove that the touch neither fired nor turned the view.
    p.SetGun1();
    arena.Seconds(1.5f);
    Gun& gun = *p.curWeapon.Get();
    const int rounds = gun.gunItem->cartridgeBullet;
    const float yaw = p.playerRotaComponent->_viewX;
    const engine::Vector2 fire = ArenaHarness::ScreenCentre("Canvas/Operation/RightFire");
    engine::Input::BeginTouch(Finger, fire);
    arena.Frame();
    EXPECT_EQ(screen()._clickUI.Get(), &Control("RightFire"));
    // Five moves of -10 make -50, the shift checked at the end. The half second of holding that
    // follows gives a gun that had received the touch time to use up rounds.
    for (int i = 1; i <= 5; ++i)
    {
        engine::Input::MoveTouch(Finger, fire + engine::Vector2{-10.0f * static_cast<float>(i), 0});
        arena.Frame();
    }
    arena.Seconds(0.5f);
    engine::Input::EndTouch(Finger);
    arena.Frame();
    EXPECT_FALSE(gun.isFire);
    EXPECT_EQ(gun.gunItem->cartridgeBullet, rounds);
    EXPECT_FLOAT_EQ(p.playerRotaComponent->_viewX, yaw);
    EXPECT_NEAR(ArenaHarness::ScreenCentre("Canvas/Operation/RightFire").x, fire.x - 50, 1) << "it moved";
    // The dog's button is off while the editor is open, so a tap on it cannot set off its action.
    EXPECT_FALSE(ArenaHarness::Object("Canvas/Operation/Dog").GetComponent<engine::Button>()->Interactable());
}

// In a run the day clock sets the light every frame, with the brightness as its floor: the slider's own write to
// the light lasts until the clock's next step, its value then raises the floor.
TEST(SettingsInARun, the_day_clock_owns_the_light_and_the_brightness_is_its_floor)
{
    gameplaytest::RunHarness run;
    GameData::dayTime = 24; // midnight: the daylight factor is -1
    // The clock writes the light during a frame, so one has to pass before the new hour shows.
    run.Frame();
    engine::Light& sun = *ArenaHarness::Object("Sun").GetComponent<engine::Light>();
    EXPECT_FLOAT_EQ(sun.Intensity(), 0);
    UISet::Instance()->EntityEnable();
    run.Frame();
    UISet::Instance()->_sliderInfos[1].slider->SetValue(0.9f);
    // Read with no frame in between, so this is still the slider's own write.
    EXPECT_FLOAT_EQ(sun.Intensity(), 0.9f);
    run.Frame();
    // At midnight the light ends 0.5 below the brightness: 0.9 gives 0.4, and the 0.9 that the
    // slider wrote is gone.
    EXPECT_NEAR(sun.Intensity(), 0.4f, 1e-4f);
}
