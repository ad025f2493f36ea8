// The user agreement and the privacy notice: consent asked on the first start and saved before the store's
// anti-addiction check, which runs once per process; the check's codes with their hints; its success closes the
// screen with the ad chain built, and its answer outlives the screen that asked.
#include "ui/menus/MenuHarness.h"

#include "engine/core/App.h"
#include "engine/sdk/AntiAddictionKit.h"
#include "services/ads/AdsManager.h"
#include "services/antiaddiction/AntiAddictionService.h"
#include "ui/menus/UIAgreement.h"
#include "ui/menus/UIPrivacy.h"

#include <gtest/gtest.h>

using namespace menutest;
using engine::AntiAddictionKit;

namespace
{
// Covers two waits that follow each other: StartDelay before the kit is started, then the kit's
// own 0.25 s until it answers. The last 0.1 s is slack, so a test that waits this long looks at
// the state after the answer. If the kit's delay in the settings grows beyond the slack, this sum
// has to grow with it.
constexpr float Answer = AntiAddictionService::StartDelay + 0.25f + 0.1f; // the kit's delay in the settings

// Reads the record into a fresh SavaData instead of asking GameData, so a consent that was set in
// memory but not written still gives false.
bool ConsentOnDisk()
{
    SavaData onDisk;
    onDisk.Init();
    return onDisk.agreement;
}

bool AgreementOpen()
{
    return MenuHarness::Shown("Canvas/Agreement");
}

std::string Hint()
{
    return MenuHarness::TextOf("Canvas/Agreement/Hint");
}
} // namespace

TEST(UIAgreementFirstStart, the_agreement_asks_and_the_check_waits_for_the_consent)
{
    MenuHarness h{MenuHarness::FirstStart{}};
    EXPECT_TRUE(h.Shown("Canvas/Agreement/Content"));
    // Nobody presses anything here. The wait gives a check that ignored the missing consent time
    // to start and be noticed.
    h.Seconds(2);
    EXPECT_FALSE(AntiAddictionService::Started());
    EXPECT_FALSE(engine::StoreLogin::IsInitialized());
    EXPECT_FALSE(ConsentOnDisk());
    EXPECT_TRUE(AgreementOpen());
}

TEST(UIAgreementFirstStart, confirming_saves_the_consent_then_logs_in_and_starts_the_kit_half_a_second_later)
{
    MenuHarness h{MenuHarness::FirstStart{}};
    h.Click("Canvas/Agreement/Content/Confirm");
    EXPECT_FALSE(h.Shown("Canvas/Agreement/Content"));
    EXPECT_TRUE(AgreementOpen()) << "the screen stays until the check answers";
    EXPECT_TRUE(ConsentOnDisk()) << "saved before the check runs";
    EXPECT_TRUE(engine::StoreLogin::IsInitialized());
    // The login belongs to the click itself, while the kit's start does not: the count is still 0
    // in the same moment and becomes 1 after StartDelay.
    EXPECT_EQ(AntiAddictionKit::StartUpCount(), 0);
    h.Seconds(AntiAddictionService::StartDelay);
    EXPECT_EQ(AntiAddictionKit::StartUpCount(), 1);
    EXPECT_EQ(AdsManager::Instance()->mainAds, nullptr) << "no ad chain before the answer";
    // Longer than the kit's 0.25 s, so the answer falls between the null chain above and the
    // checks below.
    h.Seconds(0.3f);
    EXPECT_FALSE(AgreementOpen());
    EXPECT_NE(AdsManager::Instance()->mainAds, nullptr) << "the success code built the chain";
    EXPECT_EQ(Hint(), "");
    EXPECT_EQ(h.Errors(), 0) << h.FirstError();
}

TEST(UIAgreementFirstStart, declining_quits_and_saves_nothing)
{
    MenuHarness h{MenuHarness::FirstStart{}};
    h.Click("Canvas/Agreement/Content/Quit");
    EXPECT_TRUE(engine::App::QuitRequested());
    EXPECT_FALSE(ConsentOnDisk());
    EXPECT_FALSE(AntiAddictionService::Started());
}

// The check runs once per process, so every case needs its own harness. A hint is built from a
// prefix for the code, then the code, then the kit's message; an empty message, as with 1050,
// leaves the text ending at "message:".
TEST(UIAgreementCheck, each_code_gives_its_hint_and_only_the_success_code_closes_the_screen)
{
    struct Case
    {
        int code;
        const char* message;
        // The thread the simulated kit answers on. Codes 500 and 1050 come from a worker, so an
        // answer that changes the screen has to work from there too.
        engine::SdkThread thread;
        const char* hint;
    };
    const Case cases[] = {
        {500, "ok", engine::SdkThread::Worker, ""},
        {1030, "minor", engine::SdkThread::Main,
         "防沉迷： 用户当前无法进行游戏 encounter exception:1030 message:minor"},
        {1050, "", engine::SdkThread::Worker, "防沉迷： 时长限制 encounter exception:1050 message:"},
        {9002, "net down", engine::SdkThread::Main, "防沉迷： 错误 encounter exception:9002 message:net down"},
        {1234, "what", engine::SdkThread::Main, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.code);
        MenuHarness h;
        // The harness has already confirmed the saved consent, but the kit starts only after
        // StartDelay, so the simulation can still be set here. It must be done before any time
        // passes.
        AntiAddictionKit::Simulation().code = c.code;
        AntiAddictionKit::Simulation().message = c.message;
        AntiAddictionKit::Simulation().thread = c.thread;
        h.Seconds(Answer);
        EXPECT_EQ(Hint(), c.hint);
        // An empty hint does not mean success: 1234 shows no text either, yet the screen stays
        // open and no chain is built.
        EXPECT_EQ(AgreementOpen(), c.code != AntiAddictionService::Playable);
        EXPECT_EQ(AdsManager::Instance()->mainAds != nullptr, c.code == AntiAddictionService::Playable);
        EXPECT_EQ(h.Errors(), 0) << h.FirstError();
    }
}

TEST(UIAgreementCheck, after_a_refusal_every_rewarded_ad_answers_Error)
{
    MenuHarness h;
    AntiAddictionKit::Simulation().code = AntiAddictionService::NotNow;
    h.Seconds(Answer);
    ASSERT_TRUE(AgreementOpen());
    AdsManager* ads = AdsManager::Instance();
    // The refusal left mainAds null, and that null is what Play receives. The caller gets the
    // "Error" toast instead of a crash.
    ads->Play(ads->mainAds, AdsType::Reward, "gift", AdsReward{});
    EXPECT_EQ(h.Toast(), "Error");
    h.ReturnToMenu();
    EXPECT_FALSE(AgreementOpen()) << "nothing retries the check";
    EXPECT_EQ(AntiAddictionKit::StartUpCount(), 1);
    EXPECT_EQ(ads->mainAds, nullptr);
}

TEST(UIAgreementLaterStarts, a_saved_consent_confirms_by_itself_and_never_shows_the_panel)
{
    MenuHarness h;
    EXPECT_FALSE(h.Shown("Canvas/Agreement/Content"));
    EXPECT_TRUE(engine::StoreLogin::IsInitialized()) << "confirmed at the start";
    EXPECT_TRUE(ConsentOnDisk()) << "saved again";
    h.Seconds(Answer);
    EXPECT_FALSE(AgreementOpen());
    EXPECT_NE(AdsManager::Instance()->mainAds, nullptr);
}

TEST(UIAgreementLaterStarts, returning_to_the_menu_neither_shows_the_agreement_nor_checks_again)
{
    MenuHarness h;
    h.Seconds(Answer);
    // Kept as a pointer to compare later: a non-null test alone would also pass if a return to the
    // menu had built a second chain.
    AdsBase* chain = AdsManager::Instance()->mainAds;
    for (int i = 0; i < 2; ++i)
    {
        h.ReturnToMenu();
        EXPECT_FALSE(AgreementOpen());
        EXPECT_FALSE(h.Shown("Canvas/Agreement/Content"));
        // Waits the full time after each return, so a repeated check would have started and raised
        // the count.
        h.Seconds(Answer);
    }
    EXPECT_EQ(AntiAddictionKit::StartUpCount(), 1);
    EXPECT_EQ(AdsManager::Instance()->mainAds, chain);
}

TEST(UIAgreementLaterStarts, the_answer_outlives_the_screen_that_asked)
{
    // The menu is left before the kit answers: its agreement screen is gone, and the check's answer must still
    // build the ad chain.
    MenuHarness h;
    // Shorter than the kit's 0.25 s alone, so the answer cannot have arrived before the menu is
    // left.
    h.Seconds(0.2f);
    h.ReturnToMenu();
    h.Seconds(Answer);
    EXPECT_EQ(AntiAddictionKit::StartUpCount(), 1);
    EXPECT_NE(AdsManager::Instance()->mainAds, nullptr);
    EXPECT_EQ(h.Errors(), 0) << h.FirstError();
}

TEST(UIPrivacyNotice, confirm_hides_it_and_quit_quits)
{
    MenuHarness h;
    // After this wait the agreement is closed, and the store notice is closed next, so neither is
    // open when the privacy buttons are clicked.
    h.Seconds(Answer);
    h.Click("Canvas/StoreNotice/Close");
    auto* privacy = UIManager::Instance()->Get<UIPrivacy>("Privacy");
    ASSERT_NE(privacy, nullptr);
    privacy->EntityEnable();
    h.Frame();
    ASSERT_TRUE(h.Shown("Canvas/Privacy"));
    h.Click("Canvas/Privacy/Confirm");
    EXPECT_FALSE(h.Shown("Canvas/Privacy"));
    // Has to stand before the second half: it shows that Confirm did not ask to quit, so the
    // request seen at the end comes from Quit.
    EXPECT_FALSE(engine::App::QuitRequested());
    privacy->GetSceneObject()->SetActive(true);
    h.Click("Canvas/Privacy/Quit");
    EXPECT_TRUE(engine::App::QuitRequested());
}
