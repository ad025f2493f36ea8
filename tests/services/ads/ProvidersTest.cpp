// The providers on their own, against the simulated networks: what each does with a show it cannot start and with
// events that come at the wrong moment.
#include "services/ServicesHarness.h"

#include "services/ads/EngineNetworkAds.h"
#include "services/ads/MediationAds.h"
#include "services/ads/StoreNetworkAds.h"

#include <gtest/gtest.h>

using namespace servicestest;
using engine::AdServiceSdk;
using engine::MediationSdk;
using engine::SdkThread;
using engine::ShowAnswer;
using engine::StoreAdSdk;

TEST(AdsProvidersTest, a_show_that_cannot_start_fails_at_once)
{
    struct Case
    {
        const char* name;
        std::function<std::shared_ptr<AdsBase>(ServicesHarness&)> make;
    };
    const Case cases[] = {
        {"mediation, no video ready",
         [](ServicesHarness& h)
         {
             auto ads = std::make_shared<MediationAds>(engine::Ref<AdsManager>(&h.Ads()));
             ads->Init();
             return ads;
         }},
        {"store network, no video loaded",
         [](ServicesHarness& h)
         {
             auto ads = std::make_shared<StoreNetworkAds>();
             ads->Init();
             h.Run(1); // started
             return ads;
         }},
        {"engine service, another ad on screen",
         [](ServicesHarness& h)
         {
             auto ads = std::make_shared<EngineNetworkAds>();
             ads->Init();
             h.Run(1);
             AdServiceSdk::Simulation().show = ShowAnswer::Never;
             AdServiceSdk::Load(EngineNetworkAds::RewardedAndroid, {});
             h.Run(1);
             AdServiceSdk::Show(EngineNetworkAds::RewardedAndroid, {});
             return ads;
         }},
    };
    for (const Case& c : cases)
    {
        ServicesHarness h;
        AllNetworks(SdkThread::Main);
        std::shared_ptr<AdsBase> ads = c.make(h);
        ads->SetState(AdsState::LoadComplete);
        ads->ShowReward("gift");
        EXPECT_EQ(ads->State(), AdsState::Fail) << c.name;
    }
}

TEST(AdsProvidersTest, mediation_events_move_the_state_only_from_the_state_they_belong_to)
{
    ServicesHarness h;
    AllNetworks(SdkThread::Main);
    auto ads = std::make_shared<MediationAds>(engine::Ref<AdsManager>(&h.Ads()));
    ads->Init();
    h.Run(2); // started and loaded, with no request
    EXPECT_EQ(ads->State(), AdsState::None);
    for (AdsState s : {AdsState::LoadComplete, AdsState::Succeed, AdsState::End, AdsState::Fail})
    {
        ads->SetState(s);
        ads->LoadReward("gift"); // the video is ready: a load matters only at Begin
        EXPECT_EQ(ads->State(), s) << AdsStateName(s);
    }
    ads->SetState(AdsState::Begin);
    ads->LoadReward("gift");
    EXPECT_EQ(ads->State(), AdsState::LoadComplete);
    ads->ShowReward("gift");
    h.Run(2);
    EXPECT_EQ(ads->State(), AdsState::Succeed); // the video end and the reward: one success
    EXPECT_EQ(MediationSdk::EnteredScenarios().size(), 1u);
}

TEST(AdsProvidersTest, a_store_load_keeps_its_provider_alive_until_it_has_answered_then_lets_go)
{
    ServicesHarness h;
    AllNetworks(SdkThread::Worker, 0.5f);
    std::weak_ptr<AdsBase> watch;
    {
        auto ads = std::make_shared<StoreNetworkAds>();
        ads->Init();
        h.Run(1);
        ads->SetState(AdsState::Begin);
        ads->LoadReward("gift");
        watch = ads;
    }                              // the provider's owner lets go while the load runs
    EXPECT_FALSE(watch.expired()); // the listener holds it: its answer on the SDK thread writes live memory
    h.Run(1);
    EXPECT_TRUE(watch.expired());
}
