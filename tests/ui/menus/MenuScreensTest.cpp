// The menu's skill screen, pet page, dress panel and gift, pressed by real touches, with the rewarded ads of a
// fake provider and the records read back from their files.
#include "ui/menus/MenuHarness.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Clock.h"
#include "engine/render/Quality.h"
#include "engine/ui/Image.h"
#include "gameplay/actors/Player.h"
#include "services/ads/AdsManager.h"
#include "services/ads/FakeAds.h"
#include "ui/inventory/UIBackpack.h"
#include "ui/menus/UIConfig.h"
#include "ui/menus/UIGift.h"
#include "ui/menus/UIPet.h"
#include "ui/menus/UISkill.h"

#include <gtest/gtest.h>

using menutest::MenuHarness;
using servicestest::FakeAds;

namespace
{
/// Every ad of the main provider loads and rewards; returns the provider to read its placements.
FakeAds& RewardingAds()
{
    // The manager keeps the provider alive through the shared pointer handed to Own, so the
    // reference returned is valid only as long as the manager holds it. The tests call this after
    // Start.
    AdsManager& ads = *AdsManager::Instance();
    auto* provider = static_cast<FakeAds*>(ads.Own(std::make_shared<FakeAds>("rewarding")));
    provider->onLoad = FakeAds::Loads;
    provider->onShow = FakeAds::Rewards;
    ads.mainAds = provider;
    return *provider;
}

// Loads a fresh record from the file, so a test sees what was really saved and not the state in
// memory. Each call reads again; a copy kept from earlier does not follow later saves.
SavaData SavedProgress()
{
    SavaData read;
    read.Init();
    return read;
}

// The same for the skill levels, which have a record of their own.
SkillData SavedSkills()
{
    SkillData read;
    read.Init();
    return read;
}

// Call this after a click that starts an ad: the answer takes several frames to pass through the
// manager, and a check made at once would come too early.
void Settle(MenuHarness& h)
{
    h.Frames(6); // the ad manager's steps
}

// The harness is made in Start and not in the constructor, so a test can first set the clock and
// pass in the records it needs.
class MenuScreens : public testing::Test
{
protected:
    void Start(const MenuHarness::Prepare& prepare = {})
    {
        h = std::make_unique<MenuHarness>(prepare);
        // One second lets the agreement's start-up finish; then the store notice is closed before
        // the test's own touches begin.
        h->Seconds(1);
        h->Click("Canvas/StoreNotice/Close");
    }
    // Null until Start has run, so each test calls Start before using it.
    std::unique_ptr<MenuHarness> h;
};

const char* const SkillPage = "Canvas/Skill";
// Builds the path of a part of a skill row: Row(3, "Add") gives "Canvas/Skill/Content/Row3/Add".
std::string Row(int i, const char* child)
{
    return std::string(SkillPage) + "/Content/Row" + std::to_string(i) + "/" + child;
}
} // namespace

// 5200 experience is level 5, which gives 5 points. Three go to row 0 and the next three presses
// are on row 3, so the last of them finds no point left.
TEST_F(MenuScreens, the_skill_screen_spends_the_points_of_the_experience_level_and_saves_each)
{
    Start([](SavaData& sava, SetData&) { sava.exp = 5200; });
    h->Click("Canvas/OptionPage/Config/Skill");
    ASSERT_TRUE(h->Shown(SkillPage));
    EXPECT_EQ(h->TextOf(SkillPage + std::string("/Exp")), "Lv5(5200/6600)");
    EXPECT_EQ(h->TextOf(SkillPage + std::string("/SkillNum")), "技能点:5");
    EXPECT_EQ(h->TextOf(Row(0, "Name")), "神枪手");
    for (int i = 0; i < 3; ++i)
        h->Click(Row(0, "Add"));
    for (int i = 0; i < 3; ++i)
        h->Click(Row(3, "Add"));
    EXPECT_EQ(h->TextOf(Row(0, "Lv")), "lv3");
    EXPECT_EQ(h->TextOf(Row(3, "Lv")), "lv2") << "the sixth point is refused";
    EXPECT_EQ(h->TextOf(SkillPage + std::string("/SkillNum")), "技能点:0");
    // The levels are read from the file, then from the shared record: a press has to update both.
    const SkillData file = SavedSkills();
    EXPECT_EQ(file.shenQiangShouLv, 3);
    EXPECT_EQ(file.tiYuShengLv, 2);
    EXPECT_EQ(GameData::skillData->shenQiangShouLv, 3) << "the shared record the player reads";
    h->Click(SkillPage + std::string("/Close"));
    EXPECT_FALSE(h->Shown(SkillPage));
}

TEST(SkillLevels, the_level_text_and_points_across_the_table)
{
    struct Case
    {
        int exp;
        const char* text;
        int points;
    };
    // The cases sit on the edges: one below a level and exactly on it. From 3000000 on the level
    // stays at 51 and the text says MAX instead of a next threshold.
    const Case cases[] = {
        {999, "Lv0(999/1000)", 0},          {1000, "Lv1(1000/2000)", 1},        {2999999, "Lv50(2999999/3000000)", 50},
        {3000000, "Lv51(3000000/MAX)", 51}, {9000000, "Lv51(9000000/MAX)", 51},
    };
    for (const Case& c : cases)
    {
        // The experience is set before the menu loads, so each case needs a harness of its own.
        MenuHarness h([&c](SavaData& sava, SetData&) { sava.exp = c.exp; });
        auto* skill = h.Get<UISkill>("Canvas/Skill");
        // The screen is enabled directly, as the way through the menu's buttons plays no part
        // here.
        skill->EntityEnable();
        h.Frame();
        EXPECT_EQ(h.TextOf("Canvas/Skill/Exp"), c.text) << c.exp;
        EXPECT_EQ(skill->_skillNum, c.points) << c.exp;
        EXPECT_EQ(h.Errors(), 0) << h.FirstError();
    }
}

// 3000000 experience gives 51 points and the skill at 10 has used 10 of them, which leaves 41.
TEST(SkillLevels, a_skill_at_10_refuses_and_fewer_rows_are_bounded_by_the_rows_there_are)
{
    MenuHarness h([](SavaData& sava, SetData&) { sava.exp = 3000000; });
    GameData::skillData->quanWangLv = 10;
    // Three rows only: the screen works on what it has.
    engine::Transform* rows = MenuHarness::Find("Canvas/Skill/Content")->GetTransform();
    // Rows are removed from the end, so rows 0 to 2 keep their names and places. The loop relies
    // on a destroyed row leaving its parent at once.
    while (rows->ChildCount() > 3)
        engine::Destroy(rows->Child(rows->ChildCount() - 1)->GetSceneObject());
    h.Seconds(1); // the agreement's start-up over
    auto* skill = h.Get<UISkill>("Canvas/Skill");
    skill->EntityEnable();
    h.Frame();
    EXPECT_EQ(skill->Rows(), 3);
    EXPECT_EQ(skill->_skillNum, 41);
    // Points are left over, so the press is refused only because the skill stands at 10; the
    // points must not drop either.
    h.Click("Canvas/Skill/Content/Row2/Add");
    EXPECT_EQ(GameData::skillData->quanWangLv, 10);
    EXPECT_EQ(skill->_skillNum, 41);
    h.Click("Canvas/Skill/Content/Row0/Add");
    EXPECT_EQ(GameData::skillData->shenQiangShouLv, 1);
    EXPECT_EQ(h.Errors(), 0) << h.FirstError();
}

TEST_F(MenuScreens, the_first_pet_comes_by_its_ad_and_a_second_unlock_waits_for_the_next_calendar_day)
{
    // The clock is set before the menu starts, ten minutes before midnight, so that the next
    // calendar day is near.
    engine::Clock::Set({2027, 1, 4, 23, 50});
    Start();
    FakeAds& ads = RewardingAds();
    h->Click("Canvas/PageButtons/Pet");
    h->Seconds(0.5f);
    const char* const page = "Canvas/OptionPage/Pet";
    // Without a pet the page offers just the ad button; the list of types stays hidden until the
    // first unlock.
    EXPECT_TRUE(h->Shown(std::string(page) + "/Ads"));
    EXPECT_FALSE(h->Shown(std::string(page) + "/PetType"));
    EXPECT_EQ(h->TextOf(std::string(page) + "/Ads/Text"), "解锁");
    h->Click(std::string(page) + "/Ads");
    Settle(*h);
    EXPECT_EQ(ads.placements, std::vector<std::string>{"pet"});
    EXPECT_TRUE(h->Shown(std::string(page) + "/PetType"));
    EXPECT_FALSE(h->Shown(std::string(page) + "/Ads"));
    SavaData file = SavedProgress();
    EXPECT_EQ(file.dog, 0);
    EXPECT_EQ((*file.dogAds)[0], 1);
    // The day is stored as its midnight, without the time, so a later unlock is compared by date
    // and not by hours passed.
    EXPECT_EQ(file.petTicks, engine::Clock::ToTicks({2027, 1, 4}));
    // The range is 20 plus 1 for each unlocked pet: 21 now, 22 after the second.
    EXPECT_FLOAT_EQ(file.dogRange, 21) << "the saved range counts the pet just unlocked";

    // A locked type shows its model and arms the ad button; today it is refused without an ad.
    h->Click(std::string(page) + "/PetType/Types/Type2");
    EXPECT_TRUE(h->Shown("PetShowcase/Pet2"));
    EXPECT_FALSE(h->Shown("PetShowcase/Pet0"));
    EXPECT_EQ(GameData::savaData->dog, 0) << "a locked type is not the pet";
    ASSERT_TRUE(h->Shown(std::string(page) + "/Ads"));
    h->Click(std::string(page) + "/Ads");
    Settle(*h);
    // The count of placements stays at 1: the refusal comes before an ad is asked for, so the
    // player does not watch one for nothing.
    EXPECT_EQ(ads.placements.size(), 1u);
    EXPECT_EQ(h->Toast(), "24点后才能再解锁宠物：每天只能解锁一只");
    EXPECT_EQ((*SavedProgress().dogAds)[2], 0);

    // After midnight the same button unlocks it.
    engine::Clock::Set({2027, 1, 5, 0, 5});
    h->Click(std::string(page) + "/Ads");
    Settle(*h);
    EXPECT_EQ(ads.placements.size(), 2u);
    file = SavedProgress();
    EXPECT_EQ(file.dog, 2);
    EXPECT_EQ((*file.dogAds)[2], 1);
    EXPECT_EQ(file.petTicks, engine::Clock::ToTicks({2027, 1, 5}));
    EXPECT_FLOAT_EQ(GameData::savaData->dogRange, 22);
    EXPECT_NE(h->TextOf(std::string(page) + "/Info").find("搜索范围:22m"), std::string::npos);
    // The chosen type is drawn in full colour and the others at half brightness.
    auto colour = [&](int i)
    { return h->Get<engine::Image>(std::string(page) + "/PetType/Types/Type" + std::to_string(i))->GetColor(); };
    EXPECT_EQ(colour(2), (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(colour(0), (engine::Color{0.5f, 0.5f, 0.5f, 1}));
    // An unlocked type becomes the pet at once, without an ad.
    h->Click(std::string(page) + "/PetType/Types/Type0");
    EXPECT_EQ(SavedProgress().dog, 0);
    EXPECT_EQ(ads.placements.size(), 2u);
    // The set time is shared by the whole process, so the system clock is put back for the tests
    // that follow.
    engine::Clock::UseSystem();
}

TEST_F(MenuScreens, the_page_offers_a_type_per_dog_model_and_a_saved_pet_past_its_types_is_bounded)
{
    // Pet 15 is the current one and five types are unlocked, so the range is 20 + 5 = 25.
    Start(
        [](SavaData& sava, SetData&)
        {
            sava.dog = 15;
            for (int i : {0, 3, 7, 12, 15})
                (*sava.dogAds)[static_cast<std::size_t>(i)] = 1;
        });
    auto* pet = h->Get<UIPet>("Canvas/OptionPage/Pet");
    EXPECT_EQ(pet->TypeCount(), 18);
    EXPECT_EQ(GameData::savaData->dog, 15);
    EXPECT_FLOAT_EQ(GameData::savaData->dogRange, 25) << "five types unlocked";
    EXPECT_NE(h->TextOf("Canvas/OptionPage/Pet/Info").find(":25m"), std::string::npos);
    // A page of six types cannot show pet 15.
    engine::Transform* types = MenuHarness::Find("Canvas/OptionPage/Pet/PetType/Types")->GetTransform();
    // Cutting from the end leaves types 0 to 5, of which only 0 and 3 are unlocked.
    while (types->ChildCount() > 6)
        engine::Destroy(types->Child(types->ChildCount() - 1)->GetSceneObject());
    h->Frame();
    // Pet 15 is no longer on the page, so the first unlocked type it still shows takes over, here
    // 0.
    pet->BoundPet();
    EXPECT_EQ(GameData::savaData->dog, 0);
    // The call above changed the pet, so 15 is set again. With type 0 locked the search goes on to
    // 3; types 7, 12 and 15 are unlocked but past the end of the page.
    GameData::savaData->dog = 15;
    (*GameData::savaData->dogAds)[0] = 0;
    pet->BoundPet();
    EXPECT_EQ(GameData::savaData->dog, 3) << "the first unlocked type it shows";
    EXPECT_EQ(h->Errors(), 0) << h->FirstError();
}

TEST_F(MenuScreens, the_dress_unlocks_by_its_ad_the_carousel_stops_and_the_looks_step_and_save)
{
    Start();
    FakeAds& ads = RewardingAds();
    const std::string config = "Canvas/OptionPage/Config";
    Player& player = *h->Menu()->player;
    engine::Transform& hair = *player.hairTypes;
    // Lists the indexes of all hair models switched on, so two shown at once or none at all is
    // noticed as well as the wrong one.
    auto shownHair = [&]
    {
        std::vector<int> shown;
        for (std::size_t i = 0; i < hair.ChildCount(); ++i)
            if (hair.Child(i)->GetSceneObject()->OwnActive())
                shown.push_back(static_cast<int>(i));
        return shown;
    };
    EXPECT_FALSE(h->Shown(config + "/Dress"));
    h->Seconds(6); // one turn of the carousel
    // Only the number is checked, because which look the carousel has reached by now does not
    // matter.
    EXPECT_EQ(shownHair().size(), 1u);
    h->Click(config + "/Unlock");
    Settle(*h);
    EXPECT_EQ(ads.placements, std::vector<std::string>{"menu_dress"});
    EXPECT_TRUE(h->Shown(config + "/Dress"));
    EXPECT_FALSE(h->Shown(config + "/Unlock"));
    EXPECT_EQ(SavedProgress().dress, 1);
    // The carousel only changed what was shown, not the record, so the unlock goes back to the
    // saved index 0.
    EXPECT_EQ(shownHair(), std::vector<int>{0}) << "the saved look shows again";
    h->Click(config + "/Dress/Hair/Right");
    EXPECT_EQ(shownHair(), std::vector<int>{1});
    // Longer than one turn of the carousel: if it were still running, the chosen hair would be
    // replaced by now.
    h->Seconds(6);
    EXPECT_EQ(shownHair(), std::vector<int>{1}) << "no carousel turn after the unlock";
    EXPECT_EQ(SavedProgress().hairType, 1);
    h->Click(config + "/Dress/Hair/Right");
    EXPECT_EQ(shownHair(), std::vector<int>{2}) << "each press steps from the record's index";
    EXPECT_EQ(SavedProgress().hairType, 2);
    // Stepping left from face 0 wraps round to 2, the last of three.
    h->Click(config + "/Dress/Face/Left");
    EXPECT_EQ(SavedProgress().faceType, 2) << "from the first, previous is the last";
}

// An index outside the models is first brought to the nearest valid one and then stepped. With
// three models 7 becomes 2, whose next is 0, and -3 becomes 0, whose previous is 2.
TEST_F(MenuScreens, a_saved_look_outside_the_models_steps_from_the_nearest)
{
    Start(
        [](SavaData& sava, SetData&)
        {
            // The dress counts as unlocked from the start, so no ad is needed to reach the arrows.
            sava.dress = 1;
            sava.hairType = 7;
            sava.faceType = -3;
        });
    const std::string config = "Canvas/OptionPage/Config";
    EXPECT_TRUE(h->Shown(config + "/Dress"));
    h->Click(config + "/Dress/Hair/Right");
    EXPECT_EQ(GameData::savaData->hairType, 0) << "7 is taken as the last, whose next is the first";
    h->Click(config + "/Dress/Face/Left");
    EXPECT_EQ(GameData::savaData->faceType, 2) << "-3 is taken as the first, whose previous is the last";
    EXPECT_EQ(h->Errors(), 0) << h->FirstError();
}

TEST_F(MenuScreens, the_gift_ad_puts_the_kit_into_the_backpack_and_saves)
{
    Start(
        [](SavaData& sava, SetData&)
        {
            for (auto& entry : *sava.backpackItems)
                entry = nullptr;
        });
    FakeAds& ads = RewardingAds();
    UIManager::Instance()->Get("Gift")->EntityEnable();
    h->Seconds(1);
    h->Click("Canvas/Gift/Ads");
    Settle(*h);
    EXPECT_EQ(ads.placements, std::vector<std::string>{"gift"});
    EXPECT_FALSE(h->Shown("Canvas/Gift"));
    const SavaData file = SavedProgress();
    std::vector<std::string> keys;
    // Empty slots are passed over, so the list holds just the kit in slot order.
    for (const auto& item : *file.backpackItems)
        if (item)
            keys.push_back(item->key);
    EXPECT_EQ(keys, (std::vector<std::string>{"ak", "Muzzle17", "Magazine30", "RedPoint", "Bullet762", "Bullet762",
                                              "Food2", "Water3"}));
    // Slot 5 holds the second ammunition stack; with no partial stack in the backpack to top up,
    // it arrives full.
    const auto* bullets = dynamic_cast<const BulletItem*>((*file.backpackItems)[5].get());
    ASSERT_NE(bullets, nullptr);
    EXPECT_EQ(bullets->curNum, bullets->maxNum);
    EXPECT_NE((*file.backpackItems)[4].get(), (*file.backpackItems)[5].get());
}

// Zero is a valid choice for both settings and must not be taken for a missing value and replaced
// by a default.
TEST(MenuSettings, the_saved_volume_and_quality_hold_in_the_menu)
{
    MenuHarness h(
        [](SavaData&, SetData& set)
        {
            set.volume = 0;
            set.quality = 0;
        });
    EXPECT_FLOAT_EQ(engine::AudioListener::Volume(), 0);
    EXPECT_EQ(engine::Quality::CurrentIndex(), 0);
}

TEST_F(MenuScreens, the_copy_of_the_ammunition_holds_what_the_first_stack_kept_after_topping_up)
{
    // The stack size can be read only once the harness has loaded the resources, so the
    // preparation stores it here for the checks below.
    int most = 0;
    Start(
        [&most](SavaData& sava, SetData&)
        {
            for (auto& entry : *sava.backpackItems)
                entry = nullptr;
            auto part = UIBackpack::ExcelToItem(ResourceData::Instance()->bulletDataDic->At("Bullet762"));
            most = part->maxNum;
            part->curNum = most - 10;
            (*sava.backpackItems)[0] = part;
        });
    RewardingAds();
    UIManager::Instance()->Get("Gift")->EntityEnable();
    h->Seconds(1);
    h->Click("Canvas/Gift/Ads");
    Settle(*h);
    const SavaData file = SavedProgress();
    // Gives the rounds in a slot of the saved backpack, or -1 if it holds no ammunition, so a
    // misplaced item fails the comparison instead of being read through a null pointer.
    auto count = [&](std::size_t slot)
    {
        const auto* stack = dynamic_cast<const BulletItem*>((*file.backpackItems)[slot].get());
        return stack ? stack->curNum : -1;
    };
    // The first stack gave 10 to the partial one and went on with the rest; its copy, made then, topped that rest
    // up in turn and kept what was left.
    EXPECT_EQ(count(0), most);
    EXPECT_EQ(count(5), most);
    // Were the maximum 60, the partial stack would go from 50 to 60 and the first stack keep 50.
    // Its copy of 50 would then fill that one to 60 and keep 40.
    EXPECT_EQ(count(6), most - 20);
    // The partial stack takes slot 0, so the whole kit lies one slot further on than in an empty
    // backpack.
    EXPECT_EQ((*file.backpackItems)[7]->key, "Food2");
}

TEST(SkillLevels, a_level_outside_0_to_10_counts_within_them)
{
    MenuHarness h([](SavaData& sava, SetData&) { sava.exp = 20400; }); // level 13
    // The levels are written before the screen is enabled, since the points are counted from them.
    // 30 counts as 10 and -4 as 0, so 13 - 10 leaves 3; taken as they stand they would give 13 -
    // 30 + 4 = -13.
    GameData::skillData->shenQiangShouLv = 30;
    GameData::skillData->quanWangLv = -4;
    auto* skill = h.Get<UISkill>("Canvas/Skill");
    skill->EntityEnable();
    h.Frame();
    EXPECT_EQ(skill->_skillNum, 3);
}
