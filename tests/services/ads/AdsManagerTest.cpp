// The ad manager's request over a chain of scripted providers: load, show, reward, hand-on, time-out and refusal.
#include "services/ServicesHarness.h"
#include "services/ads/FakeAds.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <memory>

using namespace servicestest;

namespace
{
class AdsManagerTest : public ::testing::Test
{
protected:
    /// A chain a -> b; a heads it.
    void SetUp() override
    {
        a = Add("a");
        b = Add("b");
        a->nextAds = b;
        h.Ads().mainAds = a;
        a->onLoad = b->onLoad = &FakeAds::Loads;
        a->onShow = b->onShow = &FakeAds::Rewards;
    }
    FakeAds* Add(const std::string& name)
    {
        return static_cast<FakeAds*>(h.Ads().Own(std::make_shared<FakeAds>(name)));
    }

    ServicesHarness h;
    FakeAds* a = nullptr;
    FakeAds* b = nullptr;
};
} // namespace

TEST_F(AdsManagerTest, a_loaded_ad_that_rewards_runs_the_reward_once_and_ends_the_request)
{
    h.Ask("gift");
    EXPECT_TRUE(h.Ads().Busy());
    ASSERT_TRUE(h.RunUntilIdle());
    EXPECT_EQ(h.screen->rewards, 1);
    EXPECT_EQ(a->placements, (std::vector<std::string>{"gift"}));
    EXPECT_EQ(a->State(), AdsState::None);
    EXPECT_EQ(b->loads, 0);
    EXPECT_EQ(h.LastToast(), "");
}

TEST(AdsManagerHandOn, a_failing_provider_hands_the_request_to_the_next_with_the_same_placement_and_reward)
{
    struct Case
    {
        const char* name;
        std::function<void(FakeAds&)> load, show;
        bool startFailed;
        const char* toast;
    };
    const Case cases[] = {
        {"load fails", &FakeAds::Fails, &FakeAds::Rewards, false, ""},
        {"load throws", &FakeAds::Throws, &FakeAds::Rewards, false, ""},
        {"load never answers", {}, &FakeAds::Rewards, false, "TimeOut"},
        {"start failed for good", &FakeAds::Loads, &FakeAds::Rewards, true, ""},
        {"show cannot start", &FakeAds::Loads, &FakeAds::Fails, false, ""},
        {"show throws", &FakeAds::Loads, &FakeAds::Throws, false, ""},
    };
    for (const Case& c : cases)
    {
        ServicesHarness fresh;
        FakeAds* first = static_cast<FakeAds*>(fresh.Ads().Own(std::make_shared<FakeAds>("first")));
        FakeAds* second = static_cast<FakeAds*>(fresh.Ads().Own(std::make_shared<FakeAds>("second")));
        first->nextAds = second;
        first->onLoad = c.load;
        first->onShow = c.show;
        second->onLoad = &FakeAds::Loads;
        second->onShow = &FakeAds::Rewards;
        if (c.startFailed)
            first->FailStart();
        fresh.Ads().mainAds = first;
        fresh.Ask("pet");
        ASSERT_TRUE(fresh.RunUntilIdle()) << c.name;
        EXPECT_EQ(fresh.screen->rewards, 1) << c.name;
        EXPECT_EQ(second->placements, (std::vector<std::string>{"pet"})) << c.name;
        EXPECT_EQ(first->loads, c.startFailed ? 0 : 1) << c.name;
        EXPECT_EQ(fresh.LastToast(), c.toast) << c.name;
        for (const engine::LogEntry& e : engine::Log::Recent())
            EXPECT_EQ(e.text.find("SECRET"), std::string::npos) << c.name << ": " << e.text;
    }
}

TEST_F(AdsManagerTest, a_request_through_a_chain_none_of_whose_providers_could_start_toasts_error)
{
    a->FailStart();
    b->FailStart();
    h.Ask();
    ASSERT_TRUE(h.RunUntilIdle());
    EXPECT_EQ(h.screen->rewards, 0);
    EXPECT_EQ(a->loads + b->loads, 0);
    EXPECT_EQ(h.LastToast(), "Error");
    EXPECT_TRUE(h.ToastShown());
}

TEST_F(AdsManagerTest, the_time_test_fails_only_a_load_so_an_ad_watched_past_3_seconds_rewards_once_without_fallback)
{
    a->onShow = {};
    h.Ask();
    h.Run(5);
    EXPECT_EQ(a->shows, 1);
    a->SetState(AdsState::Succeed); // the ad ends 5 s into the request
    ASSERT_TRUE(h.RunUntilIdle());
    EXPECT_EQ(h.screen->rewards, 1);
    EXPECT_EQ(b->loads, 0);
    EXPECT_EQ(h.LastToast(), "");
}

TEST_F(AdsManagerTest, a_show_closed_early_skipped_or_not_verified_ends_the_request_without_reward_or_fallback)
{
    a->onShow = &FakeAds::EndsWithoutReward;
    h.Ask();
    ASSERT_TRUE(h.RunUntilIdle());
    EXPECT_EQ(h.screen->rewards, 0);
    EXPECT_EQ(b->loads, 0);
    EXPECT_EQ(h.LastToast(), "");
    EXPECT_EQ(a->State(), AdsState::None);
}

TEST_F(AdsManagerTest, a_request_asked_for_while_one_runs_is_refused_silently_at_begin_and_while_the_ad_shows)
{
    a->onLoad = {};
    a->onShow = {};
    h.Ask("gift");
    h.Ads().Play(a, AdsType::Reward, "pet", h.screen->Reward()); // at Begin
    h.Run(0.5f);
    EXPECT_EQ(a->placements, (std::vector<std::string>{"gift"}));
    a->SetState(AdsState::LoadComplete);
    h.Run(0.5f);
    ASSERT_EQ(a->shows, 1);
    h.Ads().Play(a, AdsType::Reward, "pet", h.screen->Reward()); // while the ad shows
    h.Run(0.5f);
    EXPECT_EQ(a->State(), AdsState::LoadComplete);
    EXPECT_EQ(a->loads, 1);
    EXPECT_EQ(h.LastToast(), "");
    a->SetState(AdsState::Succeed);
    ASSERT_TRUE(h.RunUntilIdle());
    EXPECT_EQ(h.screen->rewards, 1);

    a->onLoad = &FakeAds::Loads;
    a->onShow = &FakeAds::Rewards;
    h.Ask("pet"); // the request is over: a new one runs
    ASSERT_TRUE(h.RunUntilIdle());
    EXPECT_EQ(h.screen->rewards, 2);
    EXPECT_EQ(a->placements, (std::vector<std::string>{"gift", "pet"}));
}

TEST_F(AdsManagerTest, without_a_provider_or_a_network_the_toast_is_Error_and_no_request_starts)
{
    h.Ads().Play(nullptr, AdsType::Reward, "gift", h.screen->Reward());
    EXPECT_EQ(h.LastToast(), "Error");
    EXPECT_TRUE(h.ToastShown());
    EXPECT_FALSE(h.Ads().Busy());

    ServicesHarness offline;
    auto* only = static_cast<FakeAds*>(offline.Ads().Own(std::make_shared<FakeAds>("only")));
    engine::Network::SetReachability(engine::NetworkReachability::NotReachable);
    offline.Ads().Play(only, AdsType::Reward, "gift", offline.screen->Reward());
    EXPECT_EQ(offline.LastToast(), "Error");
    EXPECT_FALSE(offline.Ads().Busy());
    EXPECT_EQ(only->State(), AdsState::None);
}

TEST_F(AdsManagerTest, a_hand_on_without_a_network_shows_Error_and_ends_the_request)
{
    a->onLoad = [](FakeAds& self)
    {
        engine::Network::SetReachability(engine::NetworkReachability::NotReachable);
        self.SetState(AdsState::Fail);
    };
    h.Ask();
    ASSERT_TRUE(h.RunUntilIdle());
    EXPECT_EQ(h.LastToast(), "Error");
    EXPECT_EQ(b->loads, 0);
    EXPECT_EQ(b->State(), AdsState::None);
}

TEST_F(AdsManagerTest, when_the_last_provider_fails_the_request_is_dropped_with_no_further_toast)
{
    a->onLoad = &FakeAds::Fails;
    b->onLoad = {};
    h.Ask();
    ASSERT_TRUE(h.RunUntilIdle());
    EXPECT_EQ(h.LastToast(), "TimeOut");
    EXPECT_EQ(b->State(), AdsState::Fail);
    EXPECT_EQ(h.screen->rewards, 0);
}

TEST_F(AdsManagerTest, a_second_success_of_one_request_never_rewards_again_and_ends_it)
{
    a->onShow = {};
    h.Ask();
    h.Run(0.25f);
    a->SetState(AdsState::Succeed);
    h.Tick(); // the step that runs the reward and sets End
    ASSERT_EQ(h.screen->rewards, 1);
    a->SetState(AdsState::Succeed); // the network reports again before the End step
    ASSERT_TRUE(h.RunUntilIdle(1));
    EXPECT_EQ(h.screen->rewards, 1);
    EXPECT_EQ(b->loads, 0);
    EXPECT_EQ(h.LastToast(), "");
}

TEST_F(AdsManagerTest, a_reward_that_throws_is_reported_and_the_request_still_ends)
{
    h.Ads().Play(a, AdsType::Reward, "gift",
                 AdsReward(h.screen, [](RewardScreen&) { throw std::runtime_error("reward failed"); }));
    ASSERT_TRUE(h.RunUntilIdle());
    EXPECT_EQ(testsupport::EngineHarness::LogCount(engine::LogKind::Exception), 1);
    EXPECT_EQ(b->loads, 0);
    h.Ask();
    ASSERT_TRUE(h.RunUntilIdle());
    EXPECT_EQ(h.screen->rewards, 1);
}

TEST_F(AdsManagerTest, a_reward_whose_screen_is_gone_reaches_nothing_and_the_request_ends)
{
    a->onShow = {};
    int reached = 0;
    RewardScreen* gone = h.Create("Gone")->AddComponent<RewardScreen>();
    h.Ads().Play(a, AdsType::Reward, "gift", AdsReward(gone, [&reached](RewardScreen& s) { reached += ++s.rewards; }));
    h.Run(0.25f);
    engine::Destroy(gone->GetSceneObject()); // the screen goes while its ad plays
    h.Run(0.25f);
    a->SetState(AdsState::Succeed);
    ASSERT_TRUE(h.RunUntilIdle());
    EXPECT_EQ(reached, 0);
    EXPECT_EQ(b->loads, 0);
    EXPECT_EQ(a->State(), AdsState::None);
}

TEST_F(AdsManagerTest, a_show_that_never_reports_its_end_ends_the_request_after_the_show_limit_without_fallback)
{
    a->onShow = {};
    h.Ask();
    h.Run(static_cast<float>(AdsManager::ShowTimeLimit) - 1);
    EXPECT_TRUE(h.Ads().Busy());
    EXPECT_EQ(h.LastToast(), "");
    h.Run(2);
    EXPECT_FALSE(h.Ads().Busy());
    EXPECT_EQ(h.LastToast(), "TimeOut");
    EXPECT_EQ(h.screen->rewards, 0);
    EXPECT_EQ(b->loads, 0);
}

TEST_F(AdsManagerTest, a_kind_no_provider_offers_ends_by_the_time_test_and_an_unknown_kind_is_refused)
{
    h.Ads().Play(a, AdsType::Interstitial, "gift", h.screen->Reward());
    ASSERT_TRUE(h.RunUntilIdle());
    EXPECT_EQ(a->loads + b->loads, 0);
    EXPECT_EQ(h.LastToast(), "TimeOut");
    EXPECT_EQ(b->State(), AdsState::Fail);

    h.Ads().Play(a, static_cast<AdsType>(7), "gift", h.screen->Reward());
    EXPECT_FALSE(h.Ads().Busy());
    EXPECT_EQ(h.LastToast(), "Error");
}

TEST_F(AdsManagerTest, a_request_whose_step_routine_was_stopped_from_outside_does_not_block_the_next)
{
    a->onShow = {};
    h.Ask("gift");
    h.Run(0.25f);
    h.Ads().StopAllRoutines();
    EXPECT_FALSE(h.Ads().Busy());
    a->onShow = &FakeAds::Rewards;
    h.Ask("pet");
    ASSERT_TRUE(h.RunUntilIdle());
    EXPECT_EQ(h.screen->rewards, 1);
    EXPECT_EQ(a->placements, (std::vector<std::string>{"gift", "pet"}));
}
