// The game-over screen of the run scene: the pause, the two summaries, the settlement with and without the
// death-penalty ad, and a settlement whose save failed.
#include "gameplay/RunHarness.h"

#include "engine/core/SceneManager.h"
#include "framework/managers/LanguageManager.h"
#include "framework/managers/UIManager.h"
#include "gameplay/data/Amounts.h"
#include "services/ads/AdsManager.h"
#include "services/ads/FakeAds.h"
#include "ui/hud/UIGameOver.h"
#include "ui/popups/UIHint.h"

#include <gtest/gtest.h>

#include <filesystem>

using gameplaytest::RunHarness;

namespace
{
class GameOverTest : public ::testing::Test
{
protected:
    RunHarness run;
    UIGameOver& screen = *UIManager::Instance()->Get<UIGameOver>("GameOver");
    SavaData& sava = *GameData::savaData;

    /// Opens the screen with the player alive or dead and waits for the summary.
    void Open(bool dead, int exp, int captured)
    {
        if (dead)
            RunHarness::player().hp = 0;
        GameData::exp = exp;
        GameData::capturedItem = captured;
        screen.EntityEnable();
        EXPECT_TRUE(World::instance->pause);
        EXPECT_FALSE(screen.quitButton->GetSceneObject()->OwnActive()); // no quitting before the summary
        run.Seconds(0.55f);
        ASSERT_TRUE(screen.quitButton->GetSceneObject()->OwnActive());
    }
    void Click(engine::Button& b) { b.onClick.Invoke(); }
    /// The scene change asked for by quit happens at the end of the frame.
    std::string SceneAfterQuit()
    {
        run.Frame();
        return engine::SceneManager::ActiveScene()->Name();
    }
    static int Filled(const BackpackItems& items)
    {
        int n = 0;
        for (const auto& slot : *items)
            n += slot != nullptr;
        return n;
    }
};
} // namespace

TEST_F(GameOverTest, evacuating_adds_the_experience_and_50_per_captured_item)
{
    sava.exp = 100;
    Open(false, 1200, 3);
    const LanguageManager& language = *LanguageManager::Instance();
    EXPECT_TRUE(screen.successfulObj->OwnActive());
    EXPECT_FALSE(screen.loseObj->OwnActive());
    EXPECT_FALSE(screen.adsButton->GetSceneObject()->OwnActive());
    EXPECT_EQ(screen.successfulTexts[1]->GetText(), language.GetSingleton("evacuateSuccessful", 1) + "+1200");
    EXPECT_EQ(screen.successfulTexts[2]->GetText(), language.GetSingleton("evacuateSuccessful", 2) + ": 3");
    const int guns = Filled(sava.gunItems);
    Click(*screen.quitButton);
    EXPECT_EQ(sava.exp, 100 + 1350);
    EXPECT_EQ(Filled(sava.gunItems), guns);
    EXPECT_FALSE(GameData::death);
    EXPECT_FALSE(World::instance->pause);
    EXPECT_EQ(SceneAfterQuit(), "Menu");
    // What was saved is on disk.
    ASSERT_TRUE(std::filesystem::exists(sava.SavaDataPath()));
}

TEST_F(GameOverTest, the_settlement_stops_the_experience_at_its_bound)
{
    sava.exp = Amounts::MaxExp - 100;
    Open(false, 1200, 3);
    Click(*screen.quitButton);
    EXPECT_EQ(sava.exp, Amounts::MaxExp);
}

TEST_F(GameOverTest, a_death_without_the_ad_clears_coins_backpack_guns_and_armour_and_keeps_stash_and_throwables)
{
    sava.exp = 100;
    (*sava.defenseItems)[0] = (*sava.gunItems)[0];
    (*sava.stachItems)[0] = (*sava.backpackItems)[0];
    (*sava.throwItems)[0] = (*sava.backpackItems)[1];
    const std::size_t backpackSlots = sava.backpackItems->size();
    Open(true, 800, 2);
    EXPECT_TRUE(screen.loseObj->OwnActive());
    EXPECT_TRUE(screen.adsButton->GetSceneObject()->OwnActive());
    EXPECT_EQ(screen.loseTexts[1]->GetText(), LanguageManager::Instance()->GetSingleton("evacuateLose", 1) + ":800");
    // No ad provider has been started in this run: the request is refused with the toast "Error"; the penalty stays.
    Click(*screen.adsButton);
    EXPECT_EQ(UIHint::Instance()->content2->GetText(), "Error");
    EXPECT_FALSE(screen._isPlayAds);
    Click(*screen.quitButton);
    EXPECT_EQ(sava.exp, 100);
    EXPECT_EQ(sava.backpackCoin, 0);
    EXPECT_EQ(sava.backpackItems->size(), backpackSlots);
    EXPECT_EQ(sava.gunItems->size(), 2u);
    EXPECT_EQ(sava.defenseItems->size(), 2u);
    EXPECT_EQ(Filled(sava.backpackItems) + Filled(sava.gunItems) + Filled(sava.defenseItems), 0);
    EXPECT_EQ(Filled(sava.stachItems), 1);
    EXPECT_EQ(Filled(sava.throwItems), 1);
    EXPECT_EQ(sava.stachCoin, 10000);
    EXPECT_TRUE(GameData::death);
    EXPECT_FALSE(GameData::deathPlayAds);
    EXPECT_EQ(SceneAfterQuit(), "Menu");
}

TEST_F(GameOverTest, a_death_with_the_ad_watched_keeps_everything_and_adds_the_experience)
{
    using servicestest::FakeAds;
    AdsManager& ads = *AdsManager::Instance();
    auto* provider = static_cast<FakeAds*>(ads.Own(std::make_shared<FakeAds>("rewarding")));
    provider->onLoad = FakeAds::Loads;
    provider->onShow = FakeAds::Rewards;
    ads.mainAds = provider;
    sava.exp = 100;
    const int coins = sava.backpackCoin;
    const int guns = Filled(sava.gunItems);
    Open(true, 800, 2);
    Click(*screen.adsButton);
    run.Frames(6); // the ad manager's steps run while the world is paused
    EXPECT_EQ(provider->placements, std::vector<std::string>{"death_penalty"});
    EXPECT_TRUE(screen._isPlayAds);
    EXPECT_FALSE(screen.adsButton->GetSceneObject()->OwnActive());
    Click(*screen.quitButton);
    EXPECT_EQ(sava.exp, 100 + 800 + 100);
    EXPECT_EQ(sava.backpackCoin, coins);
    EXPECT_EQ(Filled(sava.gunItems), guns);
    EXPECT_TRUE(GameData::deathPlayAds);
}

TEST_F(GameOverTest, quit_again_after_a_failed_save_settles_the_run_once)
{
    sava.exp = 100;
    Open(false, 1200, 3);
    // The save file's place is taken by a folder: the write fails.
    std::filesystem::remove(sava.SavaDataPath());
    std::filesystem::create_directories(sava.SavaDataPath());
    EXPECT_ANY_THROW(screen.Quit());
    EXPECT_EQ(sava.exp, 1450);
    EXPECT_EQ(engine::SceneManager::ActiveScene()->Name(), "Game");
    std::filesystem::remove(sava.SavaDataPath());
    Click(*screen.quitButton);
    EXPECT_EQ(sava.exp, 1450);
    EXPECT_EQ(SceneAfterQuit(), "Menu");
}
