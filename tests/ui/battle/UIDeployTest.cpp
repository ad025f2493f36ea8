// The deployment screen as the battle scene opens it: flags, team options, markers over the friendly side, the
// delayed fade-in, and deploying by side.
#include "ui/battle/BattleHarness.h"

#include "engine/core/Transform.h"
#include "engine/ui/UIGroup.h"
#include "gameplay/actors/Robot.h"
#include "gameplay/combat/Armor.h"
#include "ui/hud/UIMinMap.h"
#include "ui/hud/UIOperation.h"

#include <gtest/gtest.h>

using battletest::BattleHarness;

namespace
{
// White marks what is selected, be it a team option, a marker or a flag; grey marks the rest.
const engine::Color White{1, 1, 1, 1};
const engine::Color Grey{0.5f, 0.5f, 0.5f, 1};

// The tint is read from the Image on the button's own object, which must therefore carry both
// components.
engine::Color ColorOf(const engine::Button* button)
{
    return button->GetSceneObject()->GetComponent<engine::Image>()->GetColor();
}

// Returns a pointer so that it can be compared with a marker's entity and put into a list of
// characters. The name has to exist in the scene.
Robot* Soldier(const std::string& name)
{
    return BattleHarness::Find(name)->GetComponent<Robot>();
}

// Screens are looked up by their registered name and returned as the base type, enough for reading
// whether they are active.
UIBase* Screen(const std::string& name)
{
    return UIManager::Instance()->Get(name);
}
} // namespace

TEST(Deploy, opens_with_its_flags_the_first_team_option_and_the_loadout_pages_and_fades_in_after_a_second)
{
    BattleHarness battle;
    UIDeploy& deploy = BattleHarness::deploy();
    EXPECT_TRUE(deploy.active);
    EXPECT_FALSE(Player::instance);
    EXPECT_TRUE(deploy.cameraForces->GetSceneObject()->OwnActive());
    EXPECT_FALSE(Screen("User")->active);
    EXPECT_TRUE(Screen("ConfigInfos")->active);
    EXPECT_FALSE(BattleHarness::hint().show->GetSceneObject()->OwnActive());
    engine::Transform* flags = deploy.flagContent.Get();
    ASSERT_EQ(flags->ChildCount(), 2u);
    // A flag's letter is the text on its first child, while its colour sits on the image of the
    // flag itself.
    const std::pair<const char*, engine::Color> expected[] = {{"A", {1, 0, 0, 1}}, {"D", {0, 0, 1, 1}}};
    for (std::size_t i = 0; i < 2; ++i)
    {
        engine::SceneObject* flag = flags->Child(i)->GetSceneObject();
        EXPECT_EQ(flag->GetTransform()->Child(0)->GetSceneObject()->GetComponent<engine::Text>()->GetText(),
                  expected[i].first);
        EXPECT_EQ(flag->GetComponent<engine::Image>()->GetColor(), expected[i].second);
    }
    // Option 0 is selected from the start, which is why the start button can deploy without any
    // click on a team.
    EXPECT_EQ(deploy._selectTeamType, 0);
    EXPECT_EQ(ColorOf(deploy.teamOptions[0].Get()), White);
    EXPECT_EQ(ColorOf(deploy.teamOptions[1].Get()), Grey);
    EXPECT_EQ(deploy.textStartGame->GetText(), "部署");
    EXPECT_EQ(deploy.textConfig->GetText(), "配置");

    engine::UIGroup& group = *deploy.canvasGroup.Get();
    // A second of waiting is followed by about a second of fading: alpha is still 0 at 0.9 s,
    // roughly half at 1.5 s and exactly 1 at 2.1 s. The loose bounds in the middle leave room for
    // frame steps.
    EXPECT_EQ(group.Alpha(), 0);
    battle.Seconds(0.9f);
    EXPECT_EQ(group.Alpha(), 0);
    battle.Seconds(0.6f);
    EXPECT_GT(group.Alpha(), 0.3f);
    EXPECT_LT(group.Alpha(), 0.8f);
    battle.Seconds(0.6f);
    EXPECT_EQ(group.Alpha(), 1);
    EXPECT_EQ(BattleHarness::Errors(), 0);
}

TEST(Deploy, only_the_first_team_option_deploys_and_deploying_hands_the_player_to_the_run_screens)
{
    BattleHarness battle;
    UIDeploy& deploy = BattleHarness::deploy();
    // Selecting the second option moves the highlight, yet starting with it changes nothing: the
    // screen stays open and no player appears.
    deploy.teamOptions[1]->onClick.Invoke();
    EXPECT_EQ(ColorOf(deploy.teamOptions[0].Get()), Grey);
    EXPECT_EQ(ColorOf(deploy.teamOptions[1].Get()), White);
    deploy.btnStartGame->onClick.Invoke();
    battle.Frame();
    EXPECT_TRUE(deploy.active);
    EXPECT_FALSE(Player::instance);

    deploy.teamOptions[0]->onClick.Invoke();
    deploy.btnStartGame->onClick.Invoke();
    battle.Frame();
    Player* player = Player::instance.Get();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->active);
    EXPECT_EQ(player->hp, player->maxHP);
    // Deploying is a handover. The deployment screen, its camera and the loadout pages go off, the
    // run screens and the hint come on, and three screens receive the player, the minimap as a
    // transform.
    EXPECT_FALSE(deploy.active);
    EXPECT_FALSE(deploy.cameraForces->GetSceneObject()->OwnActive());
    EXPECT_TRUE(Screen("User")->active);
    EXPECT_FALSE(Screen("ConfigInfos")->active);
    EXPECT_TRUE(BattleHarness::hint().show->GetSceneObject()->OwnActive());
    EXPECT_EQ(UIOperation::Instance()->_player.Get(), player);
    EXPECT_EQ(BattleHarness::hint()._player.Get(), player);
    EXPECT_EQ(UIMinMap::Instance()->_player.Get(), player->GetTransform());
    EXPECT_EQ(BattleHarness::Errors(), 0);
}

TEST(Deploy, the_config_button_toggles_the_loadout_pages)
{
    BattleHarness battle;
    UIDeploy& deploy = BattleHarness::deploy();
    // Opening the deployment screen has already opened the loadout pages, so the first press shuts
    // them.
    deploy.btnConfig->onClick.Invoke();
    EXPECT_FALSE(Screen("ConfigInfos")->active);
    deploy.btnConfig->onClick.Invoke();
    EXPECT_TRUE(Screen("ConfigInfos")->active);
}

TEST(Deploy, markers_follow_the_friendly_side_every_half_second_and_a_dead_selection_is_dropped)
{
    BattleHarness battle;
    UIDeploy& deploy = BattleHarness::deploy();
    // Just past the first half-second refresh, so the markers exist before they are indexed.
    battle.Seconds(0.55f);
    ASSERT_EQ(deploy._friendlyTeamInfos.size(), 2u);
    ASSERT_EQ(deploy._friendlyArmorInfos.size(), 1u);
    Armor* tank = BattleHarness::Find("FriendlyTank0")->GetComponent<Armor>();
    EXPECT_EQ(deploy._friendlyArmorInfos[0].entity.Get(), tank);
    deploy.RefreshMarkers(); // the tank settles on its springs between two refreshes
    EXPECT_EQ(deploy._friendlyArmorInfos[0].rect->AnchorOffset(), deploy.GetUIPos(tank->GetTransform()->Position()));
    // A vehicle marker selected when its vehicle is destroyed loses the selection too.
    deploy._curArmorInfo =
        UIDeploy::GetFrienly(deploy._friendlyArmorInfos, deploy._friendlyArmorInfos[0].rect->GetSceneObject());
    // GetFrienly finds an entry by the scene object of its marker and gives an empty result for an
    // object that is no marker, as tried further down with the screen itself.
    ASSERT_TRUE(deploy._curArmorInfo);
    deploy.RefreshMarkers();
    EXPECT_EQ(deploy._friendlyArmorInfos[0].image->GetColor(), White);
    // Zero hit points count as destroyed. The refresh clears the selection but keeps the marker,
    // which turns from white to grey.
    tank->hp = 0;
    deploy.RefreshMarkers();
    EXPECT_FALSE(deploy._curArmorInfo);
    EXPECT_EQ(deploy._friendlyArmorInfos[0].image->GetColor(), Grey);
    Robot* first = Soldier("Friendly0");
    EXPECT_EQ(deploy._friendlyTeamInfos[0].entity.Get(), first);
    EXPECT_EQ(deploy._friendlyTeamInfos[0].rect->AnchorOffset(), deploy.GetUIPos(first->GetTransform()->Position()));
    EXPECT_EQ(deploy._friendlyTeamInfos[0].image->GetColor(), Grey);

    deploy._curTeamInfo =
        UIDeploy::GetFrienly(deploy._friendlyTeamInfos, deploy._friendlyTeamInfos[0].rect->GetSceneObject());
    ASSERT_TRUE(deploy._curTeamInfo);
    EXPECT_EQ(deploy._curTeamInfo->entity.Get(), first);
    EXPECT_FALSE(UIDeploy::GetFrienly(deploy._friendlyTeamInfos, deploy.GetSceneObject()));
    deploy.RefreshMarkers();
    EXPECT_EQ(deploy._friendlyTeamInfos[0].image->GetColor(), White);
    EXPECT_EQ(deploy._friendlyTeamInfos[1].image->GetColor(), Grey);
    // This death is left for the timed refresh to notice, so half a second passes instead of a
    // direct call.
    first->hp = 0;
    battle.Seconds(0.5f);
    EXPECT_FALSE(deploy._curTeamInfo);
    EXPECT_EQ(deploy._friendlyTeamInfos[0].image->GetColor(), Grey);

    // Five give five markers; when the list shrinks to three, the two surplus markers stay where they were.
    std::vector<Character*> five{first, Soldier("Friendly1"), Soldier("Enemy0"), Soldier("Enemy1"), first};
    // The list names the same soldier twice, and that one is dead by now; still five entries give
    // five markers. No frame runs between setting a list and refreshing, so the scene cannot
    // replace it in between.
    deploy.SetFriendly(five, {});
    deploy.RefreshMarkers();
    ASSERT_EQ(deploy._friendlyTeamInfos.size(), 5u);
    const engine::Vector2 fourth = deploy._friendlyTeamInfos[3].rect->AnchorOffset();
    // Enemy1 is the fourth of the five, at index 3. Moving it makes the check meaningful: a marker
    // that still followed it would leave the stored offset.
    Soldier("Enemy1")->GetTransform()->SetPosition({30, 1, 30});
    deploy.SetFriendly({five.begin(), five.begin() + 3}, {});
    deploy.RefreshMarkers();
    EXPECT_EQ(deploy._friendlyTeamInfos.size(), 5u);
    EXPECT_EQ(deploy._friendlyTeamInfos[3].rect->AnchorOffset(), fourth);
    // Five soldier markers and one vehicle marker make 6. The vehicle's marker stays although the
    // vehicle list passed in was empty.
    EXPECT_EQ(deploy.friendlyRect->GetTransform()->ChildCount(), 6u); // and the tank's
}

TEST(Deploy, team_numbers_visibility_and_flag_colours_follow_their_setters)
{
    BattleHarness battle;
    UIDeploy& deploy = BattleHarness::deploy();
    deploy.SetTeamNum(1, 12);
    EXPECT_EQ(deploy.teamOptions[1]
                  ->GetTransform()
                  ->Find("Image/Text (Legacy)")
                  ->GetSceneObject()
                  ->GetComponent<engine::Text>()
                  ->GetText(),
              "12");
    engine::Log::ClearRecent();
    // The two options have indexes 0 and 1, so 2 and -1 miss on either side and give one warning
    // apiece.
    deploy.SetTeamNum(2, 1);
    deploy.SetTeamNum(-1, 1);
    EXPECT_EQ(BattleHarness::Warnings(), 2);
    // The position in the list is the index of the option: the first stays visible, the second is
    // hidden.
    deploy.SetTeamType({true, false});
    EXPECT_TRUE(deploy.teamOptions[0]->GetSceneObject()->OwnActive());
    EXPECT_FALSE(deploy.teamOptions[1]->GetSceneObject()->OwnActive());
    // The flags the screen makes are not among the ones it colours.
    for (std::size_t i = 0; i < deploy.flagContent->ChildCount(); ++i)
        deploy._flagList.emplace_back(deploy.flagContent->Child(i)->GetSceneObject()->GetComponent<engine::Image>());
    // The index chooses the flag to highlight; the red and blue the flags were made with are
    // overwritten by grey and white.
    deploy.SetFlag(1);
    EXPECT_EQ(deploy._flagList[0]->GetColor(), Grey);
    EXPECT_EQ(deploy._flagList[1]->GetColor(), White);
}

TEST(Battle, the_clock_reads_minutes_and_seconds_left_and_the_round_waits_for_the_deployment)
{
    struct Case
    {
        float seconds;
        const char* text;
    };
    // A fraction must not be lost or shown as 60 seconds: 59.5 counts as a full minute and reads
    // 01:00. Time below zero is held at 00:00.
    for (const Case& c :
         {Case{600, "10:00"}, Case{59.5f, "01:00"}, Case{61, "01:01"}, Case{0, "00:00"}, Case{-3, "00:00"}})
        EXPECT_EQ(Battle::ClockText(c.seconds), c.text) << c.seconds;

    BattleHarness battle;
    Battle& driver = *BattleHarness::Find("Battle")->GetComponent<Battle>();
    // A second passes with the deployment screen open, and neither the elapsed time nor the clock
    // may move.
    battle.Seconds(1);
    EXPECT_EQ(driver._elapsed, 0);
    EXPECT_EQ(BattleHarness::mode().textTime->GetText(), "10:00");
    BattleHarness::deploy().TeamStartGame();
    battle.Seconds(1);
    EXPECT_GT(driver._elapsed, 0.9f);
    EXPECT_EQ(BattleHarness::mode().textTime->GetText(), "09:59");
    // The spawn is far from the objective: nothing fills.
    EXPECT_EQ(driver._hold, 0);
    // Puts the player one unit above the flag's position, which starts the hold. The fill of the
    // conquer entry shows the hold value directly, without scaling.
    Player::instance->GetTransform()->SetPosition(driver.flag->Position() + engine::Vector3{0, 1, 0});
    battle.Seconds(2);
    EXPECT_GT(driver._hold, 0.05f);
    EXPECT_FLOAT_EQ(BattleHarness::mode()._conquerList[0].image->FillAmount(), driver._hold);
}

TEST(Battle, the_other_modes_report_the_living_of_each_side_on_their_layouts)
{
    BattleHarness battle;
    Battle& driver = *BattleHarness::Find("Battle")->GetComponent<Battle>();
    UIGameMode& mode = BattleHarness::mode();
    BattleHarness::deploy().TeamStartGame();
    // Killed before any mode is tried, so both layouts must report the enemy side one soldier
    // short.
    Soldier("Enemy1")->hp = 0;

    // The driver's type and the shown layout are changed together before the next frame, because
    // the driver writes to entries that SetGameType records.
    driver.gameType = 1;
    mode.SetGameType(1);
    battle.Frame();
    // Capture counts soldiers alone: two friendly against one enemy, with tanks and the player
    // left out.
    EXPECT_EQ(mode._captureList[3].text->GetText(), "2");
    EXPECT_EQ(mode._captureList[4].text->GetText(), "1");

    driver.gameType = 2;
    mode.SetGameType(2);
    battle.Frame();
    // Each side: two soldiers and a tank.
    EXPECT_FLOAT_EQ(mode._annihilateList[0].image->FillAmount(), 1);
    // The bar is the living share of the side: with one soldier dead, one soldier and the tank
    // remain, 2 of 3. Losing the tank as well leaves 1 of 3.
    EXPECT_FLOAT_EQ(mode._annihilateList[1].image->FillAmount(), 2.0f / 3);
    BattleHarness::Find("EnemyTank0")->GetComponent<Armor>()->hp = 0;
    battle.Frame();
    EXPECT_FLOAT_EQ(mode._annihilateList[1].image->FillAmount(), 1.0f / 3);
    EXPECT_EQ(BattleHarness::Errors(), 0);
}
