// The main menu as the user meets it: its start-up at every wake, the language switch (saved at once, shown at the
// next wake), the store-page notice once per process, quitting, the gift offer after a death, and the menu's player,
// which shows its equipment and nothing of a run.
#include "ui/menus/MenuHarness.h"

#include "engine/core/App.h"
#include "engine/render/Camera.h"
#include "engine/render/Vignette.h"
#include "engine/sdk/ServiceSettings.h"
#include "engine/ui/Dropdown.h"
#include "framework/managers/LanguageManager.h"
#include "gameplay/actors/Player.h"
#include "gameplay/actors/PlayerMoveComponent.h"
#include "gameplay/combat/Gun.h"
#include "ui/inventory/UIBackpack.h"
#include "ui/menus/UIGift.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace menutest;

namespace
{
// Builds a fresh gun record from the gun table's row for the key. The table has to be loaded by
// then, which is why the tests can call this inside the harness's setup callback.
std::shared_ptr<GunItem> GunRecord(const std::string& key)
{
    return UIBackpack::ExcelToItem<GunItem>(ResourceData::Instance()->gunDataDic->At(key));
}

/// The settings as their file holds them now.
SetData SettingsOnDisk()
{
    // A new object is read instead of GameData::setData, so a setting that changed only in memory
    // keeps its old value here.
    SetData onDisk;
    onDisk.Read();
    return onDisk;
}

// The order is shared with Case::labels in the language test, which compares index by index. Index
// 1, the Play button, also serves the other tests as their sample text, so reordering this list
// changes what they check.
const char* const OptionLabels[] = {"Canvas/PageButtons/Config/Text", "Canvas/PageButtons/Play/Text",
                                    "Canvas/PageButtons/Achievement/Text", "Canvas/PageButtons/Pet/Text",
                                    "Canvas/PageButtons/About/Text"};
} // namespace

TEST(UIMenuStart, the_first_start_makes_the_records_the_backpack_and_the_texts_before_anything_shows)
{
    MenuHarness h{MenuHarness::FirstStart{}};
    EXPECT_EQ(engine::App::TargetFrameRate(), 120);
    ASSERT_NE(UIManager::Instance()->GetUICamera(), nullptr);
    EXPECT_EQ(UIManager::Instance()->GetUICamera()->GetSceneObject()->Tag(), "UICamera");
    // Stops the test here if a record is missing, since the lines below read through savaData.
    ASSERT_TRUE(GameData::setData && GameData::savaData && GameData::skillData);
    EXPECT_TRUE(GameData::savaData->Loaded());
    // The backpack's grids hold a slot box per slot of the progress record, with the starter kit in them.
    UIBackpack* backpack = UIBackpack::Instance();
    EXPECT_EQ(backpack->backpackParent->ChildCount(), GameData::savaData->backpackItems->size());
    // Compares the list itself and not its contents: the first grid works on the progress record's
    // own list, so a change in the backpack is a change in the record.
    EXPECT_EQ(backpack->_items[0], GameData::savaData->backpackItems);
    EXPECT_THAT(LanguageManager::Instance()->Path(), testing::EndsWith("/Language/chinese.json"));
    EXPECT_EQ(h.TextOf(OptionLabels[1]), "出征");
    EXPECT_EQ(h.Errors(), 0) << h.FirstError();
}

TEST(UIMenuStart, the_language_setting_chooses_the_file_and_the_option_labels)
{
    struct Case
    {
        int language;
        const char* file;
        const char* labels[5];
    };
    // The third case is a number beyond the two choices. It gets the English file and labels, and
    // the dropdown shows min(7, 1) = 1, the last choice.
    const Case cases[] = {
        {0, "/Language/chinese.json", {"角色", "出征", "成就", "宠物", "关于"}},
        {1, "/Language/english.json", {"Character", "Play", "Achievements", "Pets", "About"}},
        {7, "/Language/english.json", {"Character", "Play", "Achievements", "Pets", "About"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.language);
        // The callback changes the settings before the menu wakes, which matters because the file
        // and the labels are chosen at the wake.
        MenuHarness h([&](SavaData&, SetData& set) { set.language = c.language; });
        EXPECT_THAT(LanguageManager::Instance()->Path(), testing::EndsWith(c.file));
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(h.TextOf(OptionLabels[i]), c.labels[i]);
        EXPECT_EQ(h.Get<engine::Dropdown>("Canvas/TopBar/Language")->Value(), std::min(c.language, 1));
    }
}

TEST(UIMenuLanguage, a_choice_is_saved_at_once_and_shown_at_the_next_wake_of_the_menu)
{
    MenuHarness h;
    h.Seconds(1); // the agreement closes
    h.Click("Canvas/TopBar/Language");
    h.Click("Canvas/Options/Option 1: English");
    // Two separate checks: the record in memory changed, and the file was written without waiting
    // for a return to the menu.
    EXPECT_EQ(GameData::setData->language, 1);
    EXPECT_EQ(SettingsOnDisk().language, 1);
    EXPECT_EQ(h.TextOf(OptionLabels[1]), "出征") << "the texts change only at the next wake";
    h.ReturnToMenu();
    EXPECT_EQ(h.TextOf(OptionLabels[1]), "Play");
    EXPECT_EQ(h.Get<engine::Dropdown>("Canvas/TopBar/Language")->Value(), 1);
    EXPECT_EQ(h.Errors(), 0) << h.FirstError();
}

TEST(UIMenuLanguage, showing_the_saved_language_at_the_start_saves_nothing)
{
    // The record says English but its file still says Chinese: a start that saved while setting the dropdown would
    // write the 1.
    MenuHarness h([](SavaData&, SetData& set) { set.language = 1; });
    EXPECT_EQ(h.Get<engine::Dropdown>("Canvas/TopBar/Language")->Value(), 1);
    EXPECT_EQ(SettingsOnDisk().language, 0);
}

TEST(UIMenuStorePage, the_notice_shows_at_the_first_menu_start_of_a_process_only)
{
    MenuHarness h;
    EXPECT_TRUE(h.Shown("Canvas/StoreNotice"));
    h.Seconds(1);
    h.Click("Canvas/StoreNotice/Close");
    EXPECT_FALSE(h.Shown("Canvas/StoreNotice"));
    EXPECT_TRUE(engine::App::OpenedUrls().empty()) << "closing does not open the page";
    h.ReturnToMenu();
    EXPECT_FALSE(h.Shown("Canvas/StoreNotice")) << "closed without opening the page, it still does not come back";
    h.ReturnToMenu();
    EXPECT_FALSE(h.Shown("Canvas/StoreNotice"));
}

TEST(UIMenuStorePage, a_new_process_shows_the_notice_again)
{
    {
        // The inner scope ends this harness before the next one is made. A harness stands for one
        // process, so the once-per-process notice must be due again in the second.
        MenuHarness first;
        EXPECT_TRUE(first.Shown("Canvas/StoreNotice"));
    }
    MenuHarness second;
    EXPECT_TRUE(second.Shown("Canvas/StoreNotice"));
}

TEST(UIMenuStorePage, its_button_hides_the_notice_and_opens_the_address_setting)
{
    MenuHarness h;
    h.Seconds(1);
    h.Click("Canvas/StoreNotice/Open");
    EXPECT_FALSE(h.Shown("Canvas/StoreNotice"));
    // An ASSERT, because the next line reads element 0 and must not run on an empty list.
    ASSERT_EQ(engine::App::OpenedUrls().size(), 1u);
    EXPECT_EQ(engine::App::OpenedUrls()[0], engine::ServiceSettings::Get().storePage.address);
}

TEST(UIMenuStorePage, a_malformed_address_opens_nothing_and_is_not_logged)
{
    MenuHarness h;
    engine::ServiceSettings settings = engine::ServiceSettings::Get();
    settings.storePage.address = "ftp://SECRET-PAGE";
    // The address is replaced after the menu has started, so the click has to read the current
    // settings and not a value kept from the wake.
    engine::ServiceSettings::Set(settings);
    h.Seconds(1);
    h.Click("Canvas/StoreNotice/Open");
    EXPECT_FALSE(h.Shown("Canvas/StoreNotice"));
    EXPECT_TRUE(engine::App::OpenedUrls().empty());
    // The log is searched for two things at once: no entry may contain the address, and at least
    // one must name the setting. The second part keeps the test from passing when nothing was
    // logged at all.
    bool named = false;
    for (const auto& e : engine::Log::Recent())
    {
        EXPECT_EQ(e.text.find("SECRET-PAGE"), std::string::npos) << e.text;
        named = named || e.text.find("storePage.address") != std::string::npos;
    }
    EXPECT_TRUE(named) << "the warning names the setting";
}

TEST(UIMenuQuit, the_quit_button_quits_the_application)
{
    MenuHarness h;
    h.Seconds(1);
    h.Click("Canvas/StoreNotice/Close");
    EXPECT_FALSE(engine::App::QuitRequested());
    h.Click("Canvas/TopBar/Quit");
    EXPECT_TRUE(engine::App::QuitRequested());
}

TEST(UIMenuGift, the_gift_screen_and_its_toast_come_after_a_death_without_the_penalty_ad)
{
    struct Case
    {
        bool death;
        bool deathPlayAds;
        bool offered;
    };
    // All four combinations of the two flags. The offer appears only for a death with deathPlayAds
    // false; without a death the second flag makes no difference.
    for (const Case& c :
         {Case{true, false, true}, Case{true, true, false}, Case{false, false, false}, Case{false, true, false}})
    {
        SCOPED_TRACE(testing::Message() << "death " << c.death << ", penalty ad " << c.deathPlayAds);
        MenuHarness h;
        // Set after the first start and before the return, since the offer is decided when the
        // menu wakes again.
        GameData::death = c.death;
        GameData::deathPlayAds = c.deathPlayAds;
        h.ReturnToMenu();
        EXPECT_EQ(h.Shown("Canvas/Gift"), c.offered);
        EXPECT_EQ(UIManager::Instance()->Get("Gift")->active, c.offered);
        // The toast has to follow the screen: with no offer, the expected text is empty, so a
        // stray hint fails the case as well.
        EXPECT_EQ(h.Toast(), c.offered ? LanguageManager::Instance()->GetSingleton("giftHint") : "");
        EXPECT_EQ(h.Errors(), 0) << h.FirstError();
    }
}

TEST(UIMenuGift, the_offer_comes_back_at_every_return_until_the_flags_change)
{
    MenuHarness h;
    GameData::death = true;
    GameData::deathPlayAds = false;
    // Closing the screen clears neither flag, so three returns give three offers. After the loop,
    // setting deathPlayAds alone is enough to stop them.
    for (int i = 0; i < 3; ++i)
    {
        h.ReturnToMenu();
        EXPECT_TRUE(h.Shown("Canvas/Gift")) << "return " << i;
        // The gift screen opens below full size and grows, so some time passes before its button
        // is clicked.
        h.Seconds(1);
        h.Click("Canvas/Gift/Close");
        EXPECT_FALSE(h.Shown("Canvas/Gift"));
    }
    GameData::deathPlayAds = true;
    h.ReturnToMenu();
    EXPECT_FALSE(h.Shown("Canvas/Gift"));
}

TEST(UIMenuGift, the_gift_screen_grows_to_full_size_and_shows_its_title)
{
    MenuHarness h;
    GameData::death = true;
    h.ReturnToMenu();
    auto* gift = UIManager::Instance()->Get<UIGift>("Gift");
    ASSERT_NE(gift, nullptr);
    // Checked before any further time passes, while the screen is still growing. Without this line
    // a screen that appeared at full size at once would pass too.
    EXPECT_LT(gift->GetTransform()->LocalScale().x, 1.0f);
    // The 0.05 s beyond OpenTime lets the last step of the growth happen, after which the scale
    // has to rest at 1.
    h.Seconds(UIGift::OpenTime + 0.05f);
    EXPECT_FLOAT_EQ(gift->GetTransform()->LocalScale().x, 1.0f);
    EXPECT_EQ(h.TextOf("Canvas/Gift/Title"), LanguageManager::Instance()->GetSingleton("giftTitle"));
}

TEST(UIMenuPlayer, the_menu_player_wears_the_saved_guns_and_gets_the_skill_record)
{
    // The guns must be in the record before the menu wakes, because its player is equipped then.
    // Slot 0 becomes gun1Weapon and slot 1 becomes gun2Weapon.
    MenuHarness h(
        [](SavaData& sava, SetData&)
        {
            (*sava.gunItems)[0] = GunRecord("ump");
            (*sava.gunItems)[1] = GunRecord("ak");
        });
    Player* player = h.Menu()->player.Get();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(player->gun1Weapon.Get(), nullptr);
    ASSERT_NE(player->gun2Weapon.Get(), nullptr);
    // The weapon holds the record's own item and not a copy, so what changes on the gun's item is
    // also in the progress record.
    EXPECT_EQ(player->gun1Weapon->gunItem, (*GameData::savaData->gunItems)[0]);
    // Each weapon hangs under the holder of its own slot; swapping the two would leave both guns
    // present but in the wrong places.
    EXPECT_EQ(player->gun1Weapon->GetTransform()->Parent(), player->transGun1Weapon.Get());
    EXPECT_EQ(player->gun2Weapon->GetTransform()->Parent(), player->transGun2Weapon.Get());
    EXPECT_EQ(player->skillData, GameData::skillData);
    EXPECT_EQ(h.Errors(), 0) << h.FirstError();
}

TEST(UIMenuPlayer, the_menu_player_runs_nothing_of_a_run)
{
    // It stands below the water line: a player that ran its needs would drown, toast "inWater" and die into the
    // game-over screen, which the menu does not have.
    MenuHarness h;
    Player* player = h.Menu()->player.Get();
    ASSERT_NE(player, nullptr);
    // A precondition for the rest of the test: if the player were moved above this height,
    // unchanged health would no longer prove that its needs are off.
    ASSERT_LT(player->GetTransform()->Position().y, 14.5f);
    EXPECT_EQ(Player::instance.Get(), nullptr) << "the menu has no run player";
    EXPECT_EQ(player->moveComponent, nullptr);
    EXPECT_EQ(player->EntityGetComponent<PlayerMoveComponent>(), nullptr);
    // The player brings its own camera, which has to stay inactive so that the menu's "Camera"
    // remains the main one.
    EXPECT_FALSE(player->playerCamera->GetSceneObject()->ActiveInTree());
    EXPECT_EQ(engine::Camera::Main()->GetSceneObject()->Name(), "Camera");
    // Taken before any time passes, as the values to compare after the wait.
    const int hp = player->hp;
    const float food = player->food;
    h.Seconds(1);
    h.Click("Canvas/StoreNotice/Close");
    for (int i = 0; i < 3; ++i)
    {
        // Three rounds make 15.3 s in all. The toast is read after each round and not just at the
        // end, because a message shown early might be gone by then.
        h.Seconds(5.1f);
        EXPECT_EQ(h.Toast(), "");
    }
    EXPECT_EQ(player->hp, hp);
    // Exact equality is intended for this float: nothing may have touched the value, so even a
    // tiny decrease is a failure.
    EXPECT_EQ(player->food, food);
    EXPECT_FALSE(player->virtualCamera->GetSceneObject()->GetComponent<engine::Vignette>()->Enabled())
        << "no opening fade";
    EXPECT_EQ(h.Errors(), 0) << h.FirstError();
}
