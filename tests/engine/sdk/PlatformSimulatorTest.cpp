#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "engine/core/Script.h"
#include "engine/sdk/AndroidBridge.h"
#include "engine/sdk/AntiAddictionKit.h"
#include "engine/sdk/MediationSdk.h"
#include "engine/sdk/SdkDispatcher.h"
#include "engine/sdk/ServiceSettings.h"
#include "engine/sdk/StoreAdSdk.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

using namespace engine;
using testsupport::EngineHarness;

TEST(AntiAddictionKitTest, the_check_answers_the_chosen_code_on_the_main_thread_after_its_delay)
{
    EngineHarness harness;
    AntiAddictionKit::Simulation() = KitSimulation{.code = 1050, .message = "limit", .delay = 0.5f};
    std::vector<std::string> answers;
    std::thread::id main = std::this_thread::get_id();
    StoreLogin::Init("device");
    AntiAddictionKit::Init({.gameId = "client"},
                           [&](int code, const std::string& message)
                           {
                               EXPECT_EQ(std::this_thread::get_id(), main);
                               answers.push_back(std::to_string(code) + " " + message);
                           });
    AntiAddictionKit::StartUp("device");
    harness.Simulate(0.25f);
    EXPECT_TRUE(answers.empty());
    harness.Simulate(0.375f);
    EXPECT_EQ(answers, (std::vector<std::string>{"1050 limit"}));
    EXPECT_EQ(AntiAddictionKit::UserId(), "device");
    EXPECT_EQ(StoreLogin::ClientId(), "device");
}

TEST(AntiAddictionKitTest, a_check_started_before_the_kit_is_initialised_warns_and_never_answers)
{
    EngineHarness harness;
    AntiAddictionKit::StartUp("device");
    harness.Simulate(2);
    EXPECT_EQ(AntiAddictionKit::StartUpCount(), 0);
    EXPECT_EQ(EngineHarness::LogCount(LogKind::Warning), 1);
}

namespace
{
class OaidReceiver : public Script
{
    ENGINE_COMPONENT(OaidReceiver, Script)
public:
    std::vector<std::string> received;
    void OnAwake() override
    {
        OnMessage("onOAIDRecv", [this](const MessageArgument& a) { received.push_back(std::get<std::string>(a)); });
    }
};
} // namespace

TEST(AndroidBridgeTest, static_fields_permissions_and_identifiers_follow_the_simulated_device)
{
    EngineHarness harness;
    DeviceSimulation& device = AndroidBridge::Simulation();
    device.sdkLevel = 27;
    device.imei = {std::nullopt, std::string("")};
    device.meid = {std::string("A1"), std::nullopt};
    device.uniqueId = "unique";
    EXPECT_EQ(AndroidBridge::GetStaticInt("android/os/Build$VERSION", "SDK_INT"), 27);
    EXPECT_ERROR_TEXT(AndroidBridge::GetStaticInt("android/os/Build", "BRAND"),
                      "no static int field BRAND in class android/os/Build");

    const std::string phone = "android.permission.READ_PHONE_STATE";
    EXPECT_ERROR_TEXT(AndroidBridge::GetImei(0), phone);
    AndroidBridge::RequestPermission(phone);
    harness.Simulate(0.25f);
    EXPECT_FALSE(AndroidBridge::HasPermission(phone)); // answered after half a second
    harness.Simulate(0.375f);
    ASSERT_TRUE(AndroidBridge::HasPermission(phone));
    EXPECT_EQ(AndroidBridge::GetImei(0), std::nullopt);
    EXPECT_EQ(AndroidBridge::GetImei(1), std::string(""));
    EXPECT_EQ(AndroidBridge::GetMeid(0), std::string("A1"));
    EXPECT_EQ(AndroidBridge::GetImei(2), std::nullopt);
    EXPECT_EQ(AndroidBridge::PlatformDeviceId(), "unique");
    AndroidBridge::SetStaticInt("android/os/Build$VERSION", "SDK_INT", 30);
    EXPECT_ERROR_TEXT(AndroidBridge::GetDeviceId(0), "API level 29");

    device.permission = PermissionAnswer::Deny;
    AndroidBridge::RequestPermission("android.permission.CAMERA");
    harness.Simulate(1);
    EXPECT_FALSE(AndroidBridge::HasPermission("android.permission.CAMERA"));

    Network::SetReachability(NetworkReachability::NotReachable);
    EXPECT_FALSE(Network::IsReachable());
}

TEST(AndroidBridgeTest, the_oaid_plugin_sends_its_answer_to_the_named_object)
{
    TypeRegistry::Register<OaidReceiver>();
    EngineHarness harness;
    auto* receiver = harness.Create("DeviceHelper")->AddComponent<OaidReceiver>();
    AndroidBridge::Simulation().oaid = "oaid-1";
    AndroidBridge::Simulation().oaidDelay = 0.5f;
    EXPECT_EQ(AndroidBridge::OaidGetDeviceId("DeviceHelper", "onOAIDRecv"), 1008614);
    harness.Simulate(0.25f);
    EXPECT_TRUE(receiver->received.empty());
    harness.Simulate(0.375f);
    EXPECT_EQ(receiver->received, (std::vector<std::string>{"oaid-1"}));

    AndroidBridge::Simulation().oaidResult = 1008612;
    EXPECT_EQ(AndroidBridge::OaidGetDeviceId("DeviceHelper", "onOAIDRecv"), 1008612);
    harness.Simulate(1);
    EXPECT_EQ(receiver->received.size(), 1u);
}

TEST(ServiceSettingsTest, the_settings_of_the_assets_load_with_placeholder_keys)
{
    EngineHarness harness;
    const ServiceSettings& s = ServiceSettings::Get();
    EXPECT_EQ(s.storeAds.mediaKey.size(), 64u);
    EXPECT_EQ(s.mediation.androidAppKey.size(), 33u);
    EXPECT_EQ(s.mediationSimulation.thread, SdkThread::Worker);
    EXPECT_EQ(s.antiAddictionSimulation.code, 500);
    EXPECT_EQ(s.deviceSimulation.oaidResult, 1008614);
    EXPECT_EQ(EngineHarness::LogCount(LogKind::Warning), 0);
}

TEST(ServiceSettingsTest, errors_name_the_setting_but_never_its_value)
{
    struct Case
    {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {R"({"mediation": {"androidAppKey": ["SECRET-VALUE"]}})", "s.json: mediation.androidAppKey: expected a string"},
        {R"({"storeAds": {"mediaId": "SECRET-VALUE"}})", "s.json: storeAds.mediaId: expected a whole number"},
        {R"({"simulation": {"mediation": {"show": "SECRET-VALUE"}}})",
         "s.json: simulation.mediation.show: expected one of Reward, NoReward, Fail, Never"},
        {R"({"simulation": {"device": {"imei": ["SECRET-VALUE"]}}})", "simulation.device.imei: expected two entries"},
        {R"({"simulation": {"device": {"oaidDelay": -1}}})",
         "simulation.device.oaidDelay: expected a number of seconds"},
        {R"({"adService": {"androidGameID": "SECRET-VALUE"}})", "s.json: adService.androidGameID: unknown setting"},
        {"[", "s.json: file: not valid JSON"},
        {"{\n\"mediation\": {\"androidAppKey\": \"SECRET-VALUE}}", "s.json: file: not valid JSON: line 2, column"},
        {R"({"storeAds": {"mediaId": 1e400}})", "s.json: file: not valid JSON: line 1, column 26: a number is out"},
        {R"({"simulation": {"device": {"sdkLevel": 4294967297}}})",
         "simulation.device.sdkLevel: expected a whole number from -2147483648 to 2147483647"},
        {R"({"simulation": {"device": {"oaidDelay": 1e300}}})", "simulation.device.oaidDelay: expected a number"},
    };
    for (const Case& c : cases)
    {
        EXPECT_ERROR_TEXT(ServiceSettings::Parse(c.text, "s.json"), c.error);
        try
        {
            ServiceSettings::Parse(c.text, "s.json");
        }
        catch (const std::exception& e)
        {
            EXPECT_EQ(std::string(e.what()).find("SECRET"), std::string::npos) << e.what();
        }
    }
}

TEST(ServiceSettingsTest, running_the_simulators_logs_no_key_or_identifier)
{
    EngineHarness harness;
    Log::SetConsole(false);
    const ServiceSettings& s = ServiceSettings::Get();
    MediationSdk::Start(s.mediation.androidAppId, s.mediation.androidAppKey, {});
    MediationSdk::AddAutoLoadPlacements({s.mediation.rewardPlacement});
    StoreAdSdk::Init({.mediaKey = s.storeAds.mediaKey, .clientId = s.storeAds.clientId}, nullptr, {});
    StoreLogin::Init(AndroidBridge::PlatformDeviceId());
    AntiAddictionKit::StartUp(AndroidBridge::PlatformDeviceId()); // warns: not initialised
    AndroidBridge::OaidGetDeviceId("Missing", "onOAIDRecv");      // warns: no such object
    harness.Simulate(2);
    ASSERT_GE(EngineHarness::LogCount(LogKind::Warning), 2);
    for (const LogEntry& e : Log::Recent())
        for (const std::string& secret : {s.mediation.androidAppId, s.mediation.androidAppKey, s.storeAds.mediaKey,
                                          s.storeAds.clientId, s.deviceSimulation.uniqueId, s.deviceSimulation.oaid})
            EXPECT_EQ(e.text.find(secret), std::string::npos) << e.text;
}

TEST(ServiceSettingsTest, the_placeholders_of_the_assets_have_the_formats_the_networks_accept)
{
    EngineHarness harness;
    const ServiceSettings& s = ServiceSettings::Get();
    EXPECT_EQ(CheckSettings(s.mediation), std::vector<std::string>{});
    EXPECT_EQ(CheckSettings(s.storeAds), std::vector<std::string>{});
    EXPECT_EQ(CheckSettings(s.adService), std::vector<std::string>{});
    EXPECT_EQ(CheckSettings(s.storePage), std::vector<std::string>{});
    EXPECT_EQ(s.mediation.customDataValue, "test_data");
    EXPECT_TRUE(s.mediation.debugLog);
}

TEST(ServiceSettingsTest, a_key_of_the_wrong_format_is_named_with_its_format_but_never_its_value)
{
    struct Case
    {
        const char* name;
        std::function<void(ServiceSettings&)> spoil;
        std::vector<std::string> problems;
    };
    auto valid = []
    {
        ServiceSettings s;
        s.mediation = {.androidAppId = "app",
                       .androidAppKey = std::string(33, 'a'),
                       .iosAppId = "ios",
                       .iosAppKey = std::string(33, '0'),
                       .rewardPlacement = "reward"};
        s.storeAds = {.rewardSpaceId = 1, .mediaId = 2, .mediaKey = std::string(64, 'K'), .clientId = "client"};
        s.adService = {.androidGameId = "game", .iosGameId = "game-ios"};
        s.storePage = {.address = "https://store.example/app/1"};
        return s;
    };
    const std::string hex = "mediation.androidAppKey: expected 33 lower-case hexadecimal digits";
    const std::string id = ": expected 1 to 64 letters, digits, '_' or '-'";
    const std::string page = "storePage.address: expected an https address of at most 2048 visible characters";
    const std::vector<Case> cases = {
        {"a key one digit short", [](ServiceSettings& s) { s.mediation.androidAppKey.pop_back(); }, {hex}},
        {"an upper-case key", [](ServiceSettings& s) { s.mediation.androidAppKey[0] = 'A'; }, {hex}},
        {"no application id",
         [](ServiceSettings& s) { s.mediation.androidAppId.clear(); },
         {"mediation.androidAppId" + id}},
        {"a placement with a space",
         [](ServiceSettings& s) { s.mediation.rewardPlacement = "SECRET VALUE"; },
         {"mediation.rewardPlacement" + id}},
        {"a media key of 63",
         [](ServiceSettings& s) { s.storeAds.mediaKey.pop_back(); },
         {"storeAds.mediaKey: expected 64 letters and digits"}},
        {"a media key with a dash",
         [](ServiceSettings& s) { s.storeAds.mediaKey[3] = '-'; },
         {"storeAds.mediaKey: expected 64 letters and digits"}},
        {"no space or media id",
         [](ServiceSettings& s)
         {
             s.storeAds.rewardSpaceId = 0;
             s.storeAds.mediaId = -5;
         },
         {"storeAds.rewardSpaceId: expected a whole number above 0",
          "storeAds.mediaId: expected a whole number above 0"}},
        {"a long client id",
         [](ServiceSettings& s) { s.storeAds.clientId = std::string(65, 'c'); },
         {"storeAds.clientId" + id}},
        {"no game id", [](ServiceSettings& s) { s.adService.androidGameId.clear(); }, {"adService.androidGameId" + id}},
        {"a plain http page", [](ServiceSettings& s) { s.storePage.address = "http://store.example/SECRET"; }, {page}},
        {"a page without a host", [](ServiceSettings& s) { s.storePage.address = "https:///SECRET"; }, {page}},
        {"a page with a space",
         [](ServiceSettings& s) { s.storePage.address = "https://store.example/SECRET x"; },
         {page}},
    };
    for (const Case& c : cases)
    {
        ServiceSettings s = valid();
        c.spoil(s);
        std::vector<std::string> found;
        for (auto list : {CheckSettings(s.mediation), CheckSettings(s.storeAds), CheckSettings(s.adService),
                          CheckSettings(s.storePage)})
            found.insert(found.end(), list.begin(), list.end());
        EXPECT_EQ(found, c.problems) << c.name;
    }
    EXPECT_EQ(CheckStoreClientId(""), std::vector<std::string>{"storeAds.clientId" + id});
}
