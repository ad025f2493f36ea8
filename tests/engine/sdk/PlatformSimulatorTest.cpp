/*
 * Exercises the simulated device services, namely the anti-addiction check, the Android bridge and
 * the service settings that configure them and the ad SDKs. Delayed answers are tested by running
 * the harness to a time before the delay and then past it. The settings tests go from single
 * entries to whole files: a bad entry is listed as a problem and the rest is still read, while a
 * text that is no settings object is refused outright. The Check functions then turn problems and
 * wrong formats into a decision about which provider may start. Throughout, messages may name a
 * setting but must not repeat its value.
 */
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

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

using namespace engine;
using testsupport::EngineHarness;

TEST(AntiAddictionKitTest, the_check_answers_the_chosen_code_on_the_main_thread_after_its_delay)
{
    EngineHarness harness;
    AntiAddictionKit::Simulation() = KitSimulation{.code = 1050, .message = "limit", .delay = 0.5f};
    std::vector<std::string> answers;
    // Taken on the test's own thread, to compare with the thread the callback runs on.
    std::thread::id main = std::this_thread::get_id();
    StoreLogin::Init("device");
    // The callback has to be in place before StartUp; the next test covers a start without it.
    AntiAddictionKit::Init({.gameId = "client"},
                           [&](int code, const std::string& message)
                           {
                               EXPECT_EQ(std::this_thread::get_id(), main);
                               answers.push_back(std::to_string(code) + " " + message);
                           });
    AntiAddictionKit::StartUp("device");
    harness.Simulate(0.25f);
    EXPECT_TRUE(answers.empty());
    // 0.25 + 0.375 is 0.625 s, just past the delay of 0.5 s, so the one answer is in.
    harness.Simulate(0.375f);
    EXPECT_EQ(answers, (std::vector<std::string>{"1050 limit"}));
    // The identifier given to StartUp is kept as the user id, apart from the one the store login
    // was given.
    EXPECT_EQ(AntiAddictionKit::UserId(), "device");
    EXPECT_EQ(StoreLogin::ClientId(), "device");
}

TEST(AntiAddictionKitTest, a_check_started_before_the_kit_is_initialised_warns_and_never_answers)
{
    EngineHarness harness;
    AntiAddictionKit::StartUp("device");
    harness.Simulate(2);
    // A refused start is not counted and leaves just the warning, so a caller waiting for the
    // callback would wait for good.
    EXPECT_EQ(AntiAddictionKit::StartUpCount(), 0);
    EXPECT_EQ(EngineHarness::LogCount(LogKind::Warning), 1);
}

namespace
{
// Collects what the bridge sends by message. The name it listens to must equal the method name
// passed to OaidGetDeviceId.
class OaidReceiver : public Script
{
    ENGINE_COMPONENT(OaidReceiver, Script)
public:
    std::vector<std::string> received;
    // Listening starts on awake, so the handler is there before a message can arrive. std::get
    // throws if the argument is not a string.
    void OnAwake() override
    {
        OnMessage("onOAIDRecv", [this](const MessageArgument& a) { received.push_back(std::get<std::string>(a)); });
    }
};
} // namespace

TEST(AndroidBridgeTest, static_fields_permissions_and_identifiers_follow_the_simulated_device)
{
    EngineHarness harness;
    // A reference to the live simulation: changes made through it later in the test, such as the
    // denied permission, take effect at once.
    DeviceSimulation& device = AndroidBridge::Simulation();
    device.sdkLevel = 27;
    // One entry for each phone slot. A slot with no value and a slot with a string, even one
    // without characters, must come back as different answers.
    device.imei = {std::nullopt, std::string("")};
    device.meid = {std::string("A1"), std::nullopt};
    device.uniqueId = "unique";
    EXPECT_EQ(AndroidBridge::GetStaticInt("android/os/Build$VERSION", "SDK_INT"), 27);
    // An unknown field raises an error that names the field and the class instead of giving a
    // default number.
    EXPECT_ERROR_TEXT(AndroidBridge::GetStaticInt("android/os/Build", "BRAND"),
                      "no static int field BRAND in class android/os/Build");

    const std::string phone = "android.permission.READ_PHONE_STATE";
    // Reading the IMEI without the permission raises an error naming the permission, so callers
    // have to ask for it first.
    EXPECT_ERROR_TEXT(AndroidBridge::GetImei(0), phone);
    AndroidBridge::RequestPermission(phone);
    harness.Simulate(0.25f);
    EXPECT_FALSE(AndroidBridge::HasPermission(phone)); // answered after half a second
    // The wait adds up to 0.625 s, past the half second the answer takes.
    harness.Simulate(0.375f);
    ASSERT_TRUE(AndroidBridge::HasPermission(phone));
    EXPECT_EQ(AndroidBridge::GetImei(0), std::nullopt);
    EXPECT_EQ(AndroidBridge::GetImei(1), std::string(""));
    EXPECT_EQ(AndroidBridge::GetMeid(0), std::string("A1"));
    // There are two slots, 0 and 1. An index beyond them gives no value rather than an error.
    EXPECT_EQ(AndroidBridge::GetImei(2), std::nullopt);
    EXPECT_EQ(AndroidBridge::PlatformDeviceId(), "unique");
    // The permission is still granted, so the refusal below comes from the API level alone: 27 was
    // accepted, 30 is not.
    AndroidBridge::SetStaticInt("android/os/Build$VERSION", "SDK_INT", 30);
    EXPECT_ERROR_TEXT(AndroidBridge::GetDeviceId(0), "API level 29");

    device.permission = PermissionAnswer::Deny;
    AndroidBridge::RequestPermission("android.permission.CAMERA");
    // Twice the time an answer needs, so the permission is missing because it was denied and not
    // because the answer is still due.
    harness.Simulate(1);
    EXPECT_FALSE(AndroidBridge::HasPermission("android.permission.CAMERA"));

    Network::SetReachability(NetworkReachability::NotReachable);
    EXPECT_FALSE(Network::IsReachable());
}

TEST(AndroidBridgeTest, the_oaid_plugin_sends_its_answer_to_the_named_object)
{
    // The component type is registered before AddComponent creates one.
    TypeRegistry::Register<OaidReceiver>();
    EngineHarness harness;
    auto* receiver = harness.Create("DeviceHelper")->AddComponent<OaidReceiver>();
    AndroidBridge::Simulation().oaid = "oaid-1";
    AndroidBridge::Simulation().oaidDelay = 0.5f;
    // The call returns its result code at once; the identifier follows 0.5 s later as a message to
    // the object of that name.
    EXPECT_EQ(AndroidBridge::OaidGetDeviceId("DeviceHelper", "onOAIDRecv"), 1008614);
    harness.Simulate(0.25f);
    EXPECT_TRUE(receiver->received.empty());
    harness.Simulate(0.375f);
    EXPECT_EQ(receiver->received, (std::vector<std::string>{"oaid-1"}));

    // With this result the call returns the code and sends nothing, so the list still has its one
    // entry after a second. A caller has to look at the code to know whether a message will come.
    AndroidBridge::Simulation().oaidResult = 1008612;
    EXPECT_EQ(AndroidBridge::OaidGetDeviceId("DeviceHelper", "onOAIDRecv"), 1008612);
    harness.Simulate(1);
    EXPECT_EQ(receiver->received.size(), 1u);
}

TEST(ServiceSettingsTest, the_settings_of_the_assets_load_with_placeholder_keys)
{
    EngineHarness harness;
    const ServiceSettings& s = ServiceSettings::Get();
    // The lengths agree with the key formats CheckSettings asks for: 64 characters here and 33 for
    // the mediation key.
    EXPECT_EQ(s.storeAds.mediaKey.size(), 64u);
    EXPECT_EQ(s.mediation.androidAppKey.size(), 33u);
    EXPECT_EQ(s.mediationSimulation.thread, SdkThread::Worker);
    EXPECT_EQ(s.antiAddictionSimulation.code, 500);
    EXPECT_EQ(s.deviceSimulation.oaidResult, 1008614);
    // The file in the assets is read without one complaint.
    EXPECT_EQ(EngineHarness::LogCount(LogKind::Warning), 0);
}

TEST(ServiceSettingsTest, problems_name_the_setting_but_never_its_value)
{
    struct Case
    {
        const char* text;
        const char* problem;
    };
    // Each text has one fault and gives one problem. 4294967297 is 2^32 + 1, which cut to 32 bits
    // would pass as level 1, and 1e300 is beyond the range of a float. Names are matched by case,
    // so androidGameID is unknown although androidGameId exists.
    const Case entries[] = {
        {R"({"mediation": {"androidAppKey": ["SECRET-VALUE"]}})", "s.json: mediation.androidAppKey: expected a string"},
        {R"({"storeAds": {"mediaId": "SECRET-VALUE"}})", "s.json: storeAds.mediaId: expected a whole number"},
        {R"({"simulation": {"mediation": {"show": "SECRET-VALUE"}}})",
         "s.json: simulation.mediation.show: expected one of Reward, NoReward, Fail, Never"},
        {R"({"simulation": {"device": {"imei": ["SECRET-VALUE"]}}})", "simulation.device.imei: expected two entries"},
        {R"({"simulation": {"device": {"imei": [null, 7]}}})", "simulation.device.imei[1]: expected a string or null"},
        {R"({"simulation": {"device": {"oaidDelay": -1}}})",
         "simulation.device.oaidDelay: expected a number of seconds"},
        {R"({"adService": {"androidGameID": "SECRET-VALUE"}})", "s.json: adService.androidGameID: unknown setting"},
        {R"({"simulation": {"device": {"sdkLevel": 4294967297}}})",
         "simulation.device.sdkLevel: expected a whole number from -2147483648 to 2147483647"},
        {R"({"simulation": {"device": {"oaidDelay": 1e300}}})", "simulation.device.oaidDelay: expected a number"},
        {R"({"storePage": "SECRET-VALUE"})", "s.json: storePage: expected an object"},
    };
    for (const Case& c : entries)
    {
        ServiceSettings s = ServiceSettings::Parse(c.text, "s.json");
        ASSERT_EQ(s.problems.size(), 1u) << c.text;
        EXPECT_NE(s.problems[0].find(c.problem), std::string::npos) << s.problems[0];
        // The bad value carries the word SECRET, so any message that quotes it is caught here.
        EXPECT_EQ(s.problems[0].find("SECRET"), std::string::npos) << s.problems[0];
    }
    // A text that is not a settings object at all cannot be read entry by entry.
    const Case files[] = {
        {"[", "s.json: file: not valid JSON"},
        {"{\n\"mediation\": {\"androidAppKey\": \"SECRET-VALUE}}", "s.json: file: not valid JSON: line 2, column"},
        {R"({"storeAds": {"mediaId": 1e400}})", "s.json: file: not valid JSON: line 1, column 26: a number is out"},
        {R"(["SECRET-VALUE"])", "s.json: file: expected an object"},
    };
    // These raise an error instead of filling the problem list. Column 26 is where 1e400 begins,
    // and unlike in the quality files the number itself is not quoted.
    for (const Case& c : files)
    {
        EXPECT_ERROR_TEXT(ServiceSettings::Parse(c.text, "s.json"), c.problem);
        // The check above looks for the expected text alone, so the text is parsed again to search
        // the whole message for the value.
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

namespace
{
// Reads the file as raw text, so that each case can parse and spoil a copy of its own. If the file
// cannot be opened the text is empty and the JSON parse in the calling test throws.
std::string AssetsSettingsText()
{
    std::ifstream in(testsupport::AssetsDir() / "services.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Which of the settings' users would refuse to start.
struct Stopped
{
    // The expected rows in the cases below list their flags in this order.
    bool mediation, storeAds, adService, storePage, check;
    bool operator==(const Stopped&) const = default;
};

// A user of the settings is stopped when its check returns at least one problem. The client id is
// checked twice, once with the store ads and once alone for the anti-addiction check, so a bad one
// stops both.
Stopped StoppedBy(const ServiceSettings& s)
{
    return {!CheckSettings(s.mediation).empty(), !CheckSettings(s.storeAds).empty(),
            !CheckSettings(s.adService).empty(), !CheckSettings(s.storePage).empty(),
            !CheckStoreClientId(s.storeAds.clientId).empty()};
}
} // namespace

TEST(ServiceSettingsTest, one_bad_entry_stops_only_the_providers_that_need_it)
{
    struct Case
    {
        const char* pointer; ///< the entry of the assets' settings that is spoilt
        nlohmann::json value;
        Stopped stopped;
    };
    // Unknown entries such as a comment are reported but stop nobody. A bad simulation entry stops
    // the provider it simulates, while one for the device or the anti-addiction check stops none.
    // Replacing the whole mediation object by 5 counts as one problem.
    const Case cases[] = {
        {"/adService/androidGameId", 5123456, {false, false, true, false, false}},
        {"/storePage/comment", "a remark", {false, false, false, false, false}},
        {"/comment", "a remark", {false, false, false, false, false}},
        {"/mediation/androidAppKey", nlohmann::json::array({"SECRET"}), {true, false, false, false, false}},
        {"/mediation/debugLog", "SECRET", {true, false, false, false, false}},
        {"/mediation", 5, {true, false, false, false, false}},
        {"/storeAds/mediaId", "SECRET", {false, true, false, false, false}},
        {"/storeAds/clientId", 7, {false, true, false, false, true}},
        {"/storePage/address", false, {false, false, false, true, false}},
        {"/simulation/storeAds/thread", "Sideways", {false, true, false, false, false}},
        {"/simulation/adService/supported", "yes", {false, false, true, false, false}},
        {"/simulation/antiAddiction/code", "500", {false, false, false, false, false}},
        {"/simulation/device/oaidDelay", -1, {false, false, false, false, false}},
    };
    const ServiceSettings defaults;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pointer);
        nlohmann::json file = nlohmann::json::parse(AssetsSettingsText());
        // The pointer replaces the entry if it exists and otherwise adds it, which is how the
        // unknown comment entries get into the file.
        file[nlohmann::json::json_pointer(c.pointer)] = c.value;
        ServiceSettings s = ServiceSettings::Parse(file.dump(), "services.json");
        ASSERT_EQ(s.problems.size(), 1u);
        // Skips the leading slash, so /storeAds/mediaId becomes storeAds.mediaId, the way a
        // problem names it.
        std::string setting = c.pointer + 1;
        std::replace(setting.begin(), setting.end(), '/', '.');
        // Searching backwards from position 0 matches nothing but the start of the text, so the
        // problem must begin with the file and the setting.
        EXPECT_EQ(s.problems[0].rfind("services.json: " + setting + ": ", 0), 0u) << s.problems[0];
        EXPECT_EQ(s.problems[0].find("SECRET"), std::string::npos);
        EXPECT_EQ(StoppedBy(s), c.stopped);
        // The other settings of the file are all read.
        EXPECT_EQ(s.deviceSimulation.uniqueId, "PLACEHOLDER_DEVICE_UNIQUE_ID");
        // This holds even in the case that ruins the mediation object, because its simulation is a
        // separate entry.
        EXPECT_EQ(s.mediationSimulation.thread, SdkThread::Worker);
    }
    ServiceSettings kit = ServiceSettings::Parse(
        R"({"simulation": {"antiAddiction": {"code": "SECRET", "delay": 2}, "device": {"oaidDelay": -1}}})", "s.json");
    // A bad value leaves the default in place, and the good delay beside it in the same object is
    // still read. The negative delay is not kept either.
    EXPECT_EQ(kit.antiAddictionSimulation.code, defaults.antiAddictionSimulation.code);
    EXPECT_EQ(kit.antiAddictionSimulation.delay, 2);
    EXPECT_EQ(kit.deviceSimulation.oaidDelay, defaults.deviceSimulation.oaidDelay);
}

TEST(ServiceSettingsTest, reading_warns_of_each_bad_entry_and_of_a_missing_file_once)
{
    EngineHarness harness;
    // Keeps the warnings this test provokes off the console; they are still recorded and read back
    // below.
    Log::SetConsole(false);
    testsupport::TempDir dir;
    nlohmann::json file = nlohmann::json::parse(AssetsSettingsText());
    file["adService"]["androidGameId"] = 5123456;
    file["storePage"]["comment"] = "SECRET";
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is read.
    std::ofstream(dir.Path() / "services.json") << file.dump();
    ServiceSettings s = ServiceSettings::Read((dir.Path() / "services.json").string());
    EXPECT_TRUE(s.found);
    std::vector<std::string> warnings;
    for (const LogEntry& e : Log::Recent())
        if (e.kind == LogKind::Warning)
            warnings.push_back(e.text);
    // The file was given with its full path, but the warnings begin with the bare file name.
    EXPECT_EQ(warnings, (std::vector<std::string>{"services.json: adService.androidGameId: expected a string",
                                                  "services.json: storePage.comment: unknown setting"}));
    EXPECT_EQ(EngineHarness::LogCount(LogKind::Error), 0);

    // Clears the earlier warnings, so that the single entry expected next is the one about the
    // absent file.
    Log::ClearRecent();
    ServiceSettings none = ServiceSettings::Read((dir.Path() / "missing.json").string());
    // An absent file is a warning and not an exception, so a caller can go on and look at found.
    EXPECT_FALSE(none.found);
    ASSERT_EQ(Log::Recent().size(), 1u);
    EXPECT_EQ(Log::Recent()[0].kind, LogKind::Warning);
    EXPECT_EQ(Log::Recent()[0].text,
              "missing.json: not found: no ad network starts, and the anti-addiction check is skipped");

    Log::ClearRecent();
    std::ofstream(dir.Path() / "broken.json") << "{";
    ServiceSettings broken = ServiceSettings::Read((dir.Path() / "broken.json").string());
    // Here found is true, as the file exists but cannot be parsed. Where Parse raises an error,
    // Read logs it and returns settings that every check refuses.
    EXPECT_TRUE(broken.found);
    EXPECT_EQ(EngineHarness::LogCount(LogKind::Error), 1);
    EXPECT_EQ(StoppedBy(broken), (Stopped{true, true, true, true, true}));
}

// Passes the settings of the assets to the simulators and then searches all they logged for six of
// the values.
TEST(ServiceSettingsTest, running_the_simulators_logs_no_key_or_identifier)
{
    EngineHarness harness;
    Log::SetConsole(false);
    const ServiceSettings& s = ServiceSettings::Get();
    MediationSdk::Start(s.mediation.androidAppId, s.mediation.androidAppKey, {});
    MediationSdk::AddAutoLoadPlacements({s.mediation.rewardPlacement});
    StoreAdSdk::Init({.mediaKey = s.storeAds.mediaKey, .clientId = s.storeAds.clientId}, nullptr, {});
    StoreLogin::Init(AndroidBridge::PlatformDeviceId());
    // Init was never called for the kit, which makes this one of the two warnings counted below.
    AntiAddictionKit::StartUp(AndroidBridge::PlatformDeviceId()); // warns: not initialised
    AndroidBridge::OaidGetDeviceId("Missing", "onOAIDRecv");      // warns: no such object
    harness.Simulate(2);
    // Makes sure there is something to search: with an empty log the loop below would pass without
    // testing anything.
    ASSERT_GE(EngineHarness::LogCount(LogKind::Warning), 2);
    // Finding nothing gives npos. None of the six values may be empty, since an empty string is
    // found at position 0 of every text.
    for (const LogEntry& e : Log::Recent())
        for (const std::string& secret : {s.mediation.androidAppId, s.mediation.androidAppKey, s.storeAds.mediaKey,
                                          s.storeAds.clientId, s.deviceSimulation.uniqueId, s.deviceSimulation.oaid})
            EXPECT_EQ(e.text.find(secret), std::string::npos) << e.text;
}

TEST(ServiceSettingsTest, the_placeholders_of_the_assets_have_the_formats_the_networks_accept)
{
    EngineHarness harness;
    const ServiceSettings& s = ServiceSettings::Get();
    // A check returns its problems as a list, and an empty list means the provider may start.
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
        // Damages a valid set of settings in one respect, or two in the case of the space and
        // media ids.
        std::function<void(ServiceSettings&)> spoil;
        std::vector<std::string> problems;
    };
    // Builds settings that pass all four checks, afresh for each case, so that the damage of one
    // cannot reach the next and any problem found comes from spoil.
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
    // Begins with the colon because the cases put the name of the setting in front of it.
    const std::string id = ": expected 1 to 64 letters, digits, '_' or '-'";
    const std::string page = "storePage.address: expected an https address of at most 2048 visible characters";
    // The damage sits right at the limits: 32 digits where 33 are needed, 63 characters for 64,
    // and 65 for a client id of at most 64. With both ids bad, both are reported, in that order.
    // The page without a host has nothing between its second and third slash.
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
        // The lists are joined in the order mediation, store ads, ad service, store page.
        for (auto list : {CheckSettings(s.mediation), CheckSettings(s.storeAds), CheckSettings(s.adService),
                          CheckSettings(s.storePage)})
            found.insert(found.end(), list.begin(), list.end());
        // Compares everything found with the exact texts, so a further problem or a message that
        // quotes the value fails as well.
        EXPECT_EQ(found, c.problems) << c.name;
    }
    // The check used by the anti-addiction side words the problem just as the store ads do.
    EXPECT_EQ(CheckStoreClientId(""), std::vector<std::string>{"storeAds.clientId" + id});
}
