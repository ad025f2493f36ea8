// The keys and identifiers of services.json never reach the log: a whole run through the anti-addiction check, all
// three networks and the device identifiers, with the networks' debug logs on, is searched for each of them.
#include "services/ServicesHarness.h"

#include "engine/sdk/AntiAddictionKit.h"
#include "services/antiaddiction/AntiAddictionService.h"
#include "services/device/DeviceIDHelper.h"

#include <gtest/gtest.h>

using namespace servicestest;
using engine::SdkAnswer;

TEST(ServiceSecretsTest, no_key_or_identifier_of_the_settings_reaches_the_log)
{
    ServicesHarness h;
    engine::ServiceSettings s = engine::ServiceSettings::Get();
    s.mediation.androidAppId = "MEDAPPID";
    s.mediation.androidAppKey = "0123456789abcdef0123456789abcdef9";
    s.mediation.iosAppId = "MEDIOSID";
    s.mediation.iosAppKey = "fedcba9876543210fedcba98765432109";
    s.mediation.rewardPlacement = "MEDPLACEMENT";
    s.mediation.debugLog = true;
    s.storeAds.rewardSpaceId = 918273645;
    s.storeAds.mediaId = 546372819;
    s.storeAds.mediaKey = "STOREKEY" + std::string(56, '7');
    s.storeAds.clientId = "STORECLIENT";
    s.adService.androidGameId = "ENGINEGAME";
    s.adService.iosGameId = "ENGINEIOSGAME";
    s.storePage.address = "https://store.example/STOREPAGE";
    s.deviceSimulation.uniqueId = "DEVICEUNIQUE";
    s.deviceSimulation.oaid = "DEVICEOAID";
    engine::ServiceSettings::Set(s);
    AllNetworks(engine::SdkThread::Worker);

    AntiAddictionService::Start({});
    h.Run(2);
    ASSERT_NE(h.Ads().mainAds, nullptr);
    h.Ask(); // the mediation network rewards
    ASSERT_TRUE(h.RunUntilIdle());
    engine::MediationSdk::Simulation().load = SdkAnswer::Fail;
    h.Run(2);
    h.Ask(); // the store network rewards
    ASSERT_TRUE(h.RunUntilIdle());
    engine::StoreAdSdk::Simulation().load = SdkAnswer::Fail;
    h.Ask(); // the engine ad service rewards
    ASSERT_TRUE(h.RunUntilIdle());
    ASSERT_EQ(h.screen->rewards, 3);
    DeviceIDHelper::inst().getDeviceID([](const auto&, const auto&) {}, false);
    h.Run(2);

    bool debugLines = false;
    for (const engine::LogEntry& e : engine::Log::Recent())
    {
        debugLines = debugLines || e.text.rfind("mediation sdk: ", 0) == 0;
        for (const std::string& secret :
             {s.mediation.androidAppId, s.mediation.androidAppKey, s.mediation.iosAppId, s.mediation.iosAppKey,
              s.mediation.rewardPlacement, std::to_string(s.storeAds.rewardSpaceId), std::to_string(s.storeAds.mediaId),
              s.storeAds.mediaKey, s.storeAds.clientId, s.adService.androidGameId, s.adService.iosGameId,
              s.storePage.address, s.deviceSimulation.uniqueId, s.deviceSimulation.oaid})
            EXPECT_EQ(e.text.find(secret), std::string::npos) << e.text;
    }
    EXPECT_TRUE(debugLines); // the network's debug log did write
}
