// The store's anti-addiction check at start-up: its timing and what it hands the store's modules, its codes with
// the agreement screen's hints, and its outcome, which outlives the screen that asked and builds the ad chain.
#include "services/ServicesHarness.h"

#include "engine/core/SceneManager.h"
#include "engine/sdk/AntiAddictionKit.h"
#include "services/antiaddiction/AntiAddictionService.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <optional>
#include <thread>

using namespace servicestest;
using engine::AntiAddictionKit;
using engine::SdkThread;

namespace
{
/// Stands for the agreement screen: it starts the check and keeps what its handler was told.
class AgreementProbe : public UIBase
{
    ENGINE_COMPONENT(AgreementProbe, UIBase)
public:
    std::vector<int> codes;
    std::optional<std::string> hint;
    bool onMain = true;

    void Confirm()
    {
        // Taken here and captured by value, because the handler can run long after this call has
        // returned.
        std::thread::id main = std::this_thread::get_id();
        AntiAddictionService::Start(
            AntiAddictionService::Listener(this,
                                           [main](AgreementProbe& self, int code, const std::string& message)
                                           {
                                               self.codes.push_back(code);
                                               // Holds the hint of the latest answer only, while
                                               // codes keeps the whole sequence.
                                               self.hint = AntiAddictionService::HintText(code, message);
                                               // The flag is sticky: one call on another thread
                                               // leaves it false, and a later call on the right
                                               // thread cannot hide that.
                                               self.onMain = self.onMain && std::this_thread::get_id() == main;
                                           }));
    }
};

class AntiAddictionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::TypeRegistry::Register<AgreementProbe>();
        agreement = h.Create("Agreement")->AddComponent<AgreementProbe>();
    }
    // Being a member, the harness is fully built before SetUp runs, so SetUp can already create
    // objects in it.
    ServicesHarness h;
    AgreementProbe* agreement = nullptr;
};
} // namespace

TEST_F(AntiAddictionTest, the_check_logs_in_then_half_a_second_later_starts_the_kit_for_the_device)
{
    const engine::ServiceSettings& s = engine::ServiceSettings::Get();
    agreement->Confirm();
    EXPECT_TRUE(engine::StoreLogin::IsInitialized());
    // The simulated device's unique identifier serves twice: as the client of the login here and
    // as the user of the kit below. The kit's game identifier comes from the store ad settings
    // instead.
    EXPECT_EQ(engine::StoreLogin::ClientId(), s.deviceSimulation.uniqueId);
    h.Run(0.25f);
    EXPECT_FALSE(AntiAddictionKit::IsInitialized());
    // The two runs bracket the half-second delay: after 0.25 s the kit must still be untouched,
    // after 0.55 s it must have started.
    h.Run(0.3f);
    ASSERT_TRUE(AntiAddictionKit::IsInitialized());
    EXPECT_EQ(AntiAddictionKit::Config().gameId, s.storeAds.clientId);
    EXPECT_FALSE(AntiAddictionKit::Config().showSwitchAccount);
    EXPECT_TRUE(AntiAddictionKit::Config().useAgeRange);
    EXPECT_EQ(AntiAddictionKit::UserId(), s.deviceSimulation.uniqueId);
    EXPECT_EQ(AntiAddictionKit::StartUpCount(), 1);
}

TEST(AntiAddictionCodes, each_code_gives_its_hint_and_only_the_success_code_builds_the_ad_chain)
{
    engine::TypeRegistry::Register<AgreementProbe>();
    struct Case
    {
        int code;
        const char* message;
        std::optional<std::string> hint;
        bool ads;
    };
    // The hint and the ad chain are checked separately because a missing hint does not mean
    // success: 500 and 777 both give none, yet only 500 builds the chain.
    const Case cases[] = {
        {500, "", std::nullopt, true},
        {1030, "minor", "防沉迷： 用户当前无法进行游戏 encounter exception:1030 message:minor", false},
        {1050, "kit says no", "防沉迷： 时长限制 encounter exception:1050 message:kit says no", false},
        {9002, "", "防沉迷： 错误 encounter exception:9002 message:", false},
        {777, "other", std::nullopt, false},
    };
    for (const Case& c : cases)
    {
        // Each row needs its own harness. The check keeps its first outcome and hands it to later
        // listeners, so with a shared harness the rows after the first would be told 500 again.
        ServicesHarness fresh;
        auto* probe = fresh.Create("Agreement")->AddComponent<AgreementProbe>();
        AntiAddictionKit::Simulation().code = c.code;
        AntiAddictionKit::Simulation().message = c.message;
        probe->Confirm();
        fresh.Run(1);
        EXPECT_EQ(probe->codes, std::vector<int>{c.code}) << c.code;
        EXPECT_EQ(probe->hint, c.hint) << c.code;
        // Stops the test when there is no outcome, since the next line dereferences it.
        ASSERT_TRUE(AntiAddictionService::Outcome()) << c.code;
        EXPECT_EQ(AntiAddictionService::Outcome()->code, c.code);
        EXPECT_EQ(fresh.Ads().mainAds != nullptr, c.ads) << c.code;
        // Every rewarded-ad button answers "Error" until a success; after one, requests run.
        fresh.Ask();
        EXPECT_EQ(fresh.LastToast(), c.ads ? "" : "Error") << c.code;
        EXPECT_EQ(fresh.Ads().Busy(), c.ads) << c.code;
    }
}

TEST_F(AntiAddictionTest, the_outcome_outlives_the_screen_that_asked_and_a_success_still_builds_the_chain)
{
    engine::SceneManager::RegisterSceneText("Next", R"({"format": 1, "objects": []})");
    agreement->Confirm();
    h.Run(0.25f);
    // At 0.25 s the login is done but the kit has not started, so the rest of the check has to run
    // without the component that asked for it.
    engine::SceneManager::Load("Next"); // the menu goes, its agreement screen with it, before the kit starts
    h.Run(1);
    // Confirms that the listener's owner is really gone. Otherwise the expectations below would
    // say nothing about an outcome that outlives its screen.
    ASSERT_FALSE(engine::FindFirst<AgreementProbe>(true));
    EXPECT_EQ(AntiAddictionKit::StartUpCount(), 1);
    ASSERT_TRUE(AntiAddictionService::Outcome());
    EXPECT_EQ(AntiAddictionService::Outcome()->code, 500);
    EXPECT_NE(h.Ads().mainAds, nullptr);
}

TEST_F(AntiAddictionTest, a_kit_answering_on_another_thread_is_handled_on_the_main_loop)
{
    // The kit now answers from a worker thread. The probe compares thread identifiers inside its
    // handler, so onMain stays true only if the answer was carried over to the thread that called
    // Confirm.
    AntiAddictionKit::Simulation().thread = SdkThread::Worker;
    agreement->Confirm();
    h.Run(1);
    EXPECT_EQ(agreement->codes, std::vector<int>{500});
    EXPECT_TRUE(agreement->onMain);
    EXPECT_NE(h.Ads().mainAds, nullptr);
}

TEST_F(AntiAddictionTest, the_check_runs_once_per_process_and_a_later_listener_gets_the_outcome_at_once)
{
    agreement->Confirm();
    // The second request arrives while the first is still waiting. It must join that check: one
    // start of the kit, but an answer for each of the two requests, hence 500 twice.
    agreement->Confirm();
    h.Run(1);
    EXPECT_EQ(AntiAddictionKit::StartUpCount(), 1);
    EXPECT_EQ(agreement->codes, (std::vector<int>{500, 500}));
    auto* later = h.Create("Later")->AddComponent<AgreementProbe>();
    later->Confirm();
    // No frame has run since Confirm, so the stored outcome must have been delivered inside the
    // call itself.
    EXPECT_EQ(later->codes, std::vector<int>{500});
    h.Run(1);
    EXPECT_EQ(AntiAddictionKit::StartUpCount(), 1);
    // Three providers, not six or more: answering further listeners does not build the chain
    // again.
    EXPECT_EQ(h.Ads().Providers().size(), 3u);
}

TEST_F(AntiAddictionTest, a_malformed_store_client_identifier_answers_the_kit_error_without_the_kit)
{
    // The current settings are copied, changed in one field and set again, so the other fields
    // keep their values.
    engine::ServiceSettings settings = engine::ServiceSettings::Get();
    // The space is what makes this value malformed: the rule quoted in the log line below accepts
    // letters, digits, '_' and '-' only.
    settings.storeAds.clientId = "SECRET VALUE";
    engine::ServiceSettings::Set(settings);
    agreement->Confirm();
    h.Run(1);
    EXPECT_EQ(agreement->codes, std::vector<int>{AntiAddictionService::KitError});
    EXPECT_EQ(agreement->hint,
              "防沉迷： 错误 encounter exception:9002 message:the store client identifier setting is malformed");
    EXPECT_EQ(AntiAddictionKit::StartUpCount(), 0);
    EXPECT_EQ(h.Ads().mainAds, nullptr);
    // Guards the call to back() below, which is undefined on an empty list.
    ASSERT_FALSE(engine::Log::Recent().empty());
    // The log line names the setting and the rule it breaks but does not repeat the value, and
    // comparing the full text keeps it that way.
    EXPECT_EQ(
        engine::Log::Recent().back().text,
        "the anti-addiction check does not start: storeAds.clientId: expected 1 to 64 letters, digits, '_' or '-'");
}

TEST_F(AntiAddictionTest, a_bad_entry_of_the_settings_stops_only_its_network_and_the_check_lets_the_user_play)
{
    nlohmann::json file = nlohmann::json::parse(std::ifstream(testsupport::AssetsDir() / "services.json"));
    // Only the JSON type changes, from string to number. The file is then serialized and parsed as
    // usual, so the mistake takes the same path as one in a real file.
    file["adService"]["androidGameId"] = 5123456; // a numeric id: a natural slip
    engine::ServiceSettings::Set(engine::ServiceSettings::Parse(file.dump(), "services.json"));
    agreement->Confirm();
    h.Run(1);
    EXPECT_EQ(agreement->codes, std::vector<int>{AntiAddictionService::Playable});
    ASSERT_EQ(h.Ads().Providers().size(), 3u);
    // The providers stay in the list even when their start fails. The third is the one whose entry
    // was broken, and the first two must be unaffected.
    EXPECT_FALSE(h.Ads().Providers()[0]->StartFailed());
    EXPECT_FALSE(h.Ads().Providers()[1]->StartFailed());
    EXPECT_TRUE(h.Ads().Providers()[2]->StartFailed());
    // The first provider leads the chain, so the request below can earn its reward without the
    // broken network.
    EXPECT_EQ(h.Ads().mainAds, h.Ads().Providers()[0].get());
    h.Ask();
    ASSERT_TRUE(h.RunUntilIdle());
    EXPECT_EQ(h.screen->rewards, 1);
    std::vector<std::string> warnings;
    for (const engine::LogEntry& e : engine::Log::Recent())
        if (e.kind == engine::LogKind::Warning)
            warnings.push_back(e.text);
    // Comparing the whole list also proves that the bad entry is reported once and that nothing
    // else warns.
    EXPECT_EQ(warnings, std::vector<std::string>{"the engine ad service does not start: services.json: "
                                                 "adService.androidGameId: expected a string"});
}

TEST_F(AntiAddictionTest, without_a_settings_file_the_check_lets_the_user_play_and_ad_buttons_toast_error)
{
    // The folder is new and empty, so reading the settings from it meets a missing file.
    testsupport::TempDir dir;
    engine::ServiceSettings::Set(engine::ServiceSettings::Read((dir.Path() / "services.json").string()));
    ASSERT_EQ(h.LogCount(engine::LogKind::Warning), 1); // the one warning of the missing file
    agreement->Confirm();
    h.Run(1);
    EXPECT_EQ(agreement->codes, std::vector<int>{AntiAddictionService::Playable});
    EXPECT_EQ(AntiAddictionKit::StartUpCount(), 0);
    EXPECT_TRUE(h.Ads().Providers().empty());
    h.Ask();
    h.Run(0.5f);
    EXPECT_EQ(h.screen->rewards, 0);
    EXPECT_EQ(h.LastToast(), "Error");
    // The count is the same as before the check, so neither the check nor the ad request added a
    // warning of its own.
    EXPECT_EQ(h.LogCount(engine::LogKind::Warning), 1);
    EXPECT_EQ(h.LogCount(engine::LogKind::Error), 0);
}
