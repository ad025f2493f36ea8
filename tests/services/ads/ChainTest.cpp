// The chain InitCN builds, driven through the three simulated networks: every outcome of each provider, on the SDK
// thread and on the main thread.
#include "services/ServicesHarness.h"

#include "services/ads/EngineNetworkAds.h"
#include "services/ads/MediationAds.h"
#include "services/ads/StoreNetworkAds.h"

#include <gtest/gtest.h>

using namespace servicestest;
using engine::AdServiceSdk;
using engine::AdSimulation;
using engine::MediationSdk;
using engine::SdkAnswer;
using engine::SdkThread;
using engine::ShowAnswer;
using engine::StoreAdSdk;

namespace
{
AdsBase* Provider(ServicesHarness& h, std::size_t i)
{
    return h.Ads().Providers().at(i).get();
}

/// Shows so far: mediation, store network, engine ad service.
std::array<int, 3> Shows()
{
    return {static_cast<int>(MediationSdk::ShownPlacements().size()), StoreAdSdk::ShowCount(),
            AdServiceSdk::ShowCount()};
}
} // namespace

TEST(AdsChainTest, InitCN_builds_the_chain_once_with_the_mediation_network_at_its_head)
{
    ServicesHarness h;
    EXPECT_EQ(h.Ads().mainAds, nullptr);
    h.Ads().InitCN();
    h.Ads().InitCN();
    ASSERT_EQ(h.Ads().Providers().size(), 3u);
    auto* mediation = dynamic_cast<MediationAds*>(Provider(h, 0));
    auto* store = dynamic_cast<StoreNetworkAds*>(Provider(h, 1));
    auto* engineAds = dynamic_cast<EngineNetworkAds*>(Provider(h, 2));
    ASSERT_TRUE(mediation && store && engineAds);
    EXPECT_EQ(h.Ads().mainAds, mediation);
    EXPECT_EQ(mediation->nextAds, store);
    EXPECT_EQ(store->nextAds, engineAds);
    EXPECT_EQ(engineAds->nextAds, nullptr);
    ASSERT_TRUE(mediation->_rewardIDs);
    EXPECT_EQ(mediation->_rewardIDs->size(), 6u);
    EXPECT_EQ(mediation->_rewardIDs->at("death_penalty"), "death_penalty");
    EXPECT_FALSE(store->_rewardIDs);
}

TEST(AdsChainTest, each_network_is_started_with_its_settings_and_the_fixed_values)
{
    ServicesHarness h;
    const engine::ServiceSettings& s = engine::ServiceSettings::Get();
    h.Ads().InitCN();
    EXPECT_EQ(MediationSdk::StartedAppId(), s.mediation.androidAppId);
    EXPECT_EQ(MediationSdk::StartedAppKey(), s.mediation.androidAppKey);
    EXPECT_EQ(MediationSdk::CustomData(), (std::map<std::string, std::string>{{"test_key", "test_data"}}));
    EXPECT_EQ(MediationSdk::Channel(), "test_channel");
    EXPECT_EQ(MediationSdk::SubChannel(), "test_sub_channel");
    EXPECT_TRUE(MediationSdk::DebugLog());

    const engine::StoreAdConfig& store = StoreAdSdk::Config();
    EXPECT_EQ(store.mediaId, s.storeAds.mediaId);
    EXPECT_EQ(store.mediaName, "Blightgate");
    EXPECT_EQ(store.mediaKey, s.storeAds.mediaKey);
    EXPECT_EQ(store.mediaVersion, "1");
    EXPECT_EQ(store.channel, "none");
    EXPECT_EQ(store.clientId, s.storeAds.clientId);
    EXPECT_FALSE(store.debugLog);
    EXPECT_TRUE(store.shakeEnabled);
    ASSERT_TRUE(StoreAdSdk::PrivacyAnswers());
    const engine::StoreAdPrivacyAnswers& privacy = *StoreAdSdk::PrivacyAnswers();
    EXPECT_TRUE(privacy.canUseLocation && privacy.canUsePhoneState && privacy.canUseWifiState &&
                privacy.canWriteExternalStorage && privacy.canUseAndroidId);
    EXPECT_FALSE(privacy.canReadInstalledPackages);
    EXPECT_FALSE(privacy.location || privacy.customUser);
    EXPECT_EQ(privacy.imei + privacy.oaid, "");

    EXPECT_EQ(AdServiceSdk::GameId(), s.adService.androidGameId);
    EXPECT_FALSE(AdServiceSdk::TestMode());

    // The store network's start notice is the layer's one line in the log, an ordinary one.
    ASSERT_EQ(engine::Log::Recent().size(), 1u);
    EXPECT_EQ(engine::Log::Recent()[0].kind, engine::LogKind::Message);
    EXPECT_EQ(engine::Log::Recent()[0].text, "store ad network: started");
}

TEST(AdsChainTest, every_outcome_of_each_network_ends_in_one_reward_from_the_first_that_can_give_it)
{
    struct Case
    {
        const char* name;
        AdSimulation mediation, store, engineAds;
        int rewards;
        std::array<int, 3> shows;
        const char* toast;
    };
    const AdSimulation ok{};
    const AdSimulation loadFails{.load = SdkAnswer::Fail};
    const AdSimulation loadNever{.load = SdkAnswer::Never};
    const AdSimulation startFails{.start = SdkAnswer::Fail};
    const AdSimulation showFails{.show = ShowAnswer::Fail};
    const AdSimulation unsupported{.supported = false};
    const Case cases[] = {
        {"mediation rewards", ok, ok, ok, 1, {1, 0, 0}, ""},
        {"mediation load fails", loadFails, ok, ok, 1, {0, 1, 0}, ""},
        {"mediation never loads", loadNever, ok, ok, 1, {0, 1, 0}, "TimeOut"},
        {"mediation start fails", startFails, ok, ok, 1, {0, 1, 0}, ""},
        {"mediation playback fails", showFails, ok, ok, 1, {1, 1, 0}, ""},
        {"store load fails too", loadFails, loadFails, ok, 1, {0, 0, 1}, ""},
        {"store never loads", loadFails, loadNever, ok, 1, {0, 0, 1}, "TimeOut"},
        {"store start fails", loadFails, startFails, ok, 1, {0, 0, 1}, "TimeOut"},
        {"store video fails", loadFails, showFails, ok, 1, {0, 1, 1}, ""},
        {"all loads fail", loadFails, loadFails, loadFails, 0, {0, 0, 0}, ""},
        {"no engine service", loadFails, loadFails, unsupported, 0, {0, 0, 0}, ""},
        {"engine show fails", loadFails, loadFails, showFails, 0, {0, 0, 1}, ""},
    };
    for (SdkThread thread : {SdkThread::Worker, SdkThread::Main})
        for (const Case& c : cases)
        {
            std::string name = std::string(c.name) + (thread == SdkThread::Worker ? " (sdk thread)" : " (main)");
            ServicesHarness h;
            MediationSdk::Simulation() = c.mediation;
            StoreAdSdk::Simulation() = c.store;
            AdServiceSdk::Simulation() = c.engineAds;
            AllNetworks(thread);
            h.Ads().InitCN();
            h.Ask();
            ASSERT_TRUE(h.RunUntilIdle()) << name;
            EXPECT_EQ(h.screen->rewards, c.rewards) << name;
            EXPECT_FALSE(h.screen->offMain) << name;
            EXPECT_EQ(Shows(), c.shows) << name;
            EXPECT_EQ(h.LastToast(), c.toast) << name;
        }
}

namespace
{
/// A chain whose mediation video is ready (the network has started and loaded in the background).
void BuildReady(ServicesHarness& h)
{
    h.Ads().InitCN();
    const std::string& placement = engine::ServiceSettings::Get().mediation.rewardPlacement;
    for (int i = 0; i < 2000 && !MediationSdk::IsReady(placement); ++i)
        h.Tick();
    ASSERT_TRUE(MediationSdk::IsReady(placement));
}
} // namespace

TEST(AdsChainTest, a_mediation_ad_watched_past_3_seconds_rewards_once_and_no_other_network_shows_an_ad)
{
    ServicesHarness h;
    AllNetworks(SdkThread::Worker, 2.0f); // the video ends 4 s after the show
    BuildReady(h);
    h.Ask();
    ASSERT_TRUE(h.RunUntilIdle());
    EXPECT_EQ(h.screen->rewards, 1);
    EXPECT_EQ(Shows(), (std::array<int, 3>{1, 0, 0}));
    EXPECT_EQ(StoreAdSdk::LoadCount(), 0);
    EXPECT_EQ(h.LastToast(), "");
}

TEST(AdsChainTest, a_mediation_reward_that_follows_the_video_end_frames_later_is_one_success)
{
    for (float lag : {1.0f / 64, 2.0f / 64, 0.25f})
    {
        ServicesHarness h;
        AllNetworks(SdkThread::Main);
        MediationSdk::Simulation().rewardAfterEnd = lag;
        BuildReady(h);
        h.Ask();
        for (int i = 0; i < 200 && h.screen->rewards == 0; ++i)
            h.Tick();
        ASSERT_EQ(h.screen->rewards, 1) << lag;
        EXPECT_TRUE(h.RunUntilIdle(0.5f)) << lag; // over at once, not stalled until a time-out
        h.Run(4);
        EXPECT_EQ(h.screen->rewards, 1) << lag;
        EXPECT_EQ(Shows(), (std::array<int, 3>{1, 0, 0})) << lag;
        EXPECT_EQ(h.LastToast(), "") << lag;
    }
}

TEST(AdsChainTest, a_failed_preload_while_the_mediation_video_plays_leaves_the_request_running)
{
    ServicesHarness h;
    AllNetworks(SdkThread::Main, 0.5f);
    BuildReady(h);
    h.Ask();
    h.Run(0.25f);
    ASSERT_EQ(MediationSdk::ShownPlacements().size(), 1u);
    MediationSdk::Simulation().load = SdkAnswer::Fail;
    MediationSdk::Preload(engine::ServiceSettings::Get().mediation.rewardPlacement); // fails while the video plays
    ASSERT_TRUE(h.RunUntilIdle());
    EXPECT_EQ(h.screen->rewards, 1);
    EXPECT_EQ(StoreAdSdk::LoadCount(), 0);
    EXPECT_EQ(Shows(), (std::array<int, 3>{1, 0, 0}));
}

TEST(AdsChainTest, only_a_verified_reward_or_a_completed_show_rewards_and_any_other_end_stops_the_request)
{
    struct Case
    {
        const char* name;
        AdSimulation mediation, store, engineAds;
        int rewards;
        std::array<int, 3> shows;
    };
    const AdSimulation ok{};
    const AdSimulation loadFails{.load = SdkAnswer::Fail};
    const AdSimulation skipped{.show = ShowAnswer::NoReward};
    const AdSimulation unverified{.verified = false};
    const Case cases[] = {
        {"mediation video closed early", skipped, ok, ok, 0, {1, 0, 0}},
        {"store reward not verified", loadFails, unverified, ok, 0, {0, 1, 0}},
        {"store video skipped", loadFails, skipped, ok, 0, {0, 1, 0}},
        {"store reward verified", loadFails, ok, ok, 1, {0, 1, 0}},
        {"engine show skipped", loadFails, loadFails, skipped, 0, {0, 0, 1}},
        {"engine show completed", loadFails, loadFails, ok, 1, {0, 0, 1}},
    };
    for (const Case& c : cases)
    {
        ServicesHarness h;
        MediationSdk::Simulation() = c.mediation;
        StoreAdSdk::Simulation() = c.store;
        AdServiceSdk::Simulation() = c.engineAds;
        AllNetworks(SdkThread::Worker);
        h.Ads().InitCN();
        h.Ask();
        ASSERT_TRUE(h.RunUntilIdle()) << c.name;
        h.Run(1);
        EXPECT_EQ(h.screen->rewards, c.rewards) << c.name;
        EXPECT_EQ(Shows(), c.shows) << c.name;
        EXPECT_EQ(h.LastToast(), "") << c.name;
    }
}

TEST(AdsChainTest, a_mediation_start_failure_on_the_sdk_thread_moves_the_head_at_the_main_loop)
{
    ServicesHarness h;
    MediationSdk::Simulation().start = SdkAnswer::Fail;
    AllNetworks(SdkThread::Worker, 0.0f);
    h.Ads().InitCN();
    AdsBase* mediation = Provider(h, 0);
    engine::SdkDispatcher::Pump();         // runs the answer on the SDK thread
    EXPECT_EQ(h.Ads().mainAds, mediation); // the SDK thread only posted
    h.Frame();
    EXPECT_EQ(h.Ads().mainAds, Provider(h, 1));
    EXPECT_TRUE(mediation->StartFailed());
}

TEST(AdsChainTest, a_mediation_video_that_loads_after_its_request_timed_out_serves_the_next_request)
{
    ServicesHarness h;
    AllNetworks(SdkThread::Worker);
    MediationSdk::Simulation().delay = 2.0f; // started at 2 s, loaded at 4 s
    h.Ads().InitCN();
    h.Ask();
    ASSERT_TRUE(h.RunUntilIdle());
    EXPECT_EQ(h.LastToast(), "TimeOut");
    EXPECT_EQ(h.screen->rewards, 1);
    EXPECT_EQ(Shows(), (std::array<int, 3>{0, 1, 0}));
    h.Run(2);
    EXPECT_EQ(Provider(h, 0)->State(), AdsState::Fail); // the late load left the passed-on request alone
    h.Ask();
    ASSERT_TRUE(h.RunUntilIdle(10));
    EXPECT_EQ(h.screen->rewards, 2);
    EXPECT_EQ(Shows(), (std::array<int, 3>{1, 1, 0}));
}

TEST(AdsChainTest, a_provider_with_a_bad_setting_does_not_start_and_the_chain_goes_past_it)
{
    struct Case
    {
        const char* name;
        std::function<void(engine::ServiceSettings&)> spoil;
        const char* warning;
        std::array<int, 3> shows;
    };
    const Case cases[] = {
        {"mediation key",
         [](engine::ServiceSettings& s) { s.mediation.androidAppKey = "SECRET"; },
         "the mediation ad network does not start: mediation.androidAppKey: expected 33 lower-case hexadecimal digits",
         {0, 1, 0}},
        {"store media key",
         [](engine::ServiceSettings& s) { s.storeAds.mediaKey = "SECRET"; },
         "the store ad network does not start: storeAds.mediaKey: expected 64 letters and digits",
         {1, 0, 0}},
        {"engine game id",
         [](engine::ServiceSettings& s) { s.adService.androidGameId = "SECRET VALUE"; },
         "the engine ad service does not start: adService.androidGameId: expected 1 to 64 letters, digits, '_' or '-'",
         {1, 0, 0}},
    };
    for (const Case& c : cases)
    {
        ServicesHarness h;
        engine::ServiceSettings settings = engine::ServiceSettings::Get();
        c.spoil(settings);
        engine::ServiceSettings::Set(settings);
        AllNetworks(SdkThread::Worker);
        h.Ads().InitCN();
        h.Run(1);
        h.Ask();
        ASSERT_TRUE(h.RunUntilIdle()) << c.name;
        EXPECT_EQ(h.screen->rewards, 1) << c.name;
        EXPECT_EQ(Shows(), c.shows) << c.name;
        std::vector<std::string> warnings;
        for (const engine::LogEntry& e : engine::Log::Recent())
        {
            if (e.kind == engine::LogKind::Warning)
                warnings.push_back(e.text);
            EXPECT_EQ(e.text.find("SECRET"), std::string::npos) << c.name;
        }
        EXPECT_EQ(warnings, std::vector<std::string>{c.warning}) << c.name;
    }
}

TEST(AdsChainTest, a_request_reaching_a_provider_that_could_not_start_passes_on_at_once)
{
    ServicesHarness h;
    engine::ServiceSettings settings = engine::ServiceSettings::Get();
    settings.storeAds.mediaKey.clear();
    settings.adService.iosGameId.clear();
    engine::ServiceSettings::Set(settings);
    MediationSdk::Simulation().start = SdkAnswer::Fail;
    AllNetworks(SdkThread::Worker);
    h.Ads().InitCN();
    h.Ask();                        // on the mediation network, whose start fails a moment later
    ASSERT_TRUE(h.RunUntilIdle(1)); // no provider waits out a time-out
    EXPECT_EQ(h.screen->rewards, 0);
    EXPECT_EQ(StoreAdSdk::LoadCount() + AdServiceSdk::LoadCount(), 0);
    EXPECT_EQ(h.LastToast(), "Error"); // the player is told that no ad can come
}
