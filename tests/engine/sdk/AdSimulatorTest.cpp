/*
 * Drives three simulated ad SDKs through start, load and show, and compares the events they report
 * with an exact list. A test sets the Simulation of an SDK first, which decides the answers, their
 * delay and the thread they come on, then starts the SDK and lets frames run, since the answers
 * arrive as simulated time passes. Events may come from a worker thread, so they are gathered in a
 * locked EventLog that also notes whether one came off the main thread. The SDKs are static, so a
 * test that goes through several simulations resets them in between.
 */
#include "engine/sdk/AdServiceSdk.h"
#include "engine/sdk/MediationSdk.h"
#include "engine/sdk/SdkDispatcher.h"
#include "engine/sdk/StoreAdSdk.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace engine;
using testsupport::EngineHarness;

namespace
{
/// Collects events from any thread, with the thread each came on.
class EventLog
{
public:
    // The text and the thread check are done under one lock, as a worker may add while the test
    // reads.
    void Add(const std::string& event)
    {
        std::lock_guard lock(m_mutex);
        m_events.push_back(event);
        // Once true it stays true, so a single event off the main thread is enough to show.
        m_offMain = m_offMain || std::this_thread::get_id() != m_main;
    }
    // Returns a copy made under the lock, so the caller can compare it while further events
    // arrive.
    std::vector<std::string> Events()
    {
        std::lock_guard lock(m_mutex);
        return m_events;
    }
    bool AnyOffMain()
    {
        std::lock_guard lock(m_mutex);
        return m_offMain;
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_events;
    bool m_offMain = false;
    // Taken when the log is constructed, so the log must be created on the main thread for
    // AnyOffMain to mean anything.
    std::thread::id m_main = std::this_thread::get_id();
};

class AdSimulatorTest : public ::testing::Test
{
protected:
    /// Runs frames for `seconds`.
    void Run(float seconds) { harness.Simulate(seconds); }
    EngineHarness harness;
    EventLog log;
};

// Turns each video event into a short text. Load events keep the placement, the reward keeps its
// custom data, and error codes and messages are dropped. The handlers hold the log by reference,
// so it has to outlive their use.
MediationVideoEvents Record(EventLog& log)
{
    MediationVideoEvents e;
    e.loaded = [&log](const std::string& p) { log.Add("loaded " + p); };
    e.loadFailed = [&log](const std::string& p, int, const std::string&) { log.Add("loadFailed " + p); };
    e.videoStarted = [&log](const std::string&) { log.Add("started"); };
    e.videoEnded = [&log](const std::string&) { log.Add("ended"); };
    e.playbackFailed = [&log](const std::string&, int, const std::string&) { log.Add("playbackFailed"); };
    e.rewarded = [&log](const std::string&, const std::string& data) { log.Add("rewarded " + data); };
    e.closed = [&log](const std::string&) { log.Add("closed"); };
    return e;
}
} // namespace

TEST_F(AdSimulatorTest, a_mediation_video_loads_by_itself_and_rewards_on_the_sdk_thread)
{
    // The start and the load each take 0.25 s, one after the other. At 0.125 s nothing has come,
    // at 0.375 s the SDK has started, and at 0.625 s the video is ready.
    MediationSdk::Simulation() = AdSimulation{.delay = 0.25f, .thread = SdkThread::Worker};
    MediationSdk::Start("app", "key", {[this] { log.Add("start ok"); }, {}});
    MediationSdk::SetVideoEvents(Record(log));
    // Asked for before the start has answered; the load follows by itself once the SDK is up.
    MediationSdk::AddAutoLoadPlacements({"reward"});
    Run(0.125f);
    EXPECT_TRUE(log.Events().empty());
    Run(0.25f);
    EXPECT_TRUE(MediationSdk::IsStarted());
    Run(0.25f);
    ASSERT_TRUE(MediationSdk::IsReady("reward"));
    MediationSdk::Show("reward", {{"Scenario", "gift"}});
    // Showing uses the video up at once, before a frame has run.
    EXPECT_FALSE(MediationSdk::IsReady("reward"));
    Run(1.0f);
    // The custom data comes back with the reward as Scenario=gift. The second loaded shows that
    // the placement is filled again without being asked.
    EXPECT_EQ(log.Events(), (std::vector<std::string>{"start ok", "loaded reward", "started", "ended",
                                                      "rewarded Scenario=gift", "closed", "loaded reward"}));
    EXPECT_TRUE(log.AnyOffMain());
}

TEST_F(AdSimulatorTest, mediation_outcomes_follow_the_simulation)
{
    struct Case
    {
        const char* name;
        AdSimulation sim;
        std::vector<std::string> events;
    };
    // A failed show gives no start and no close, yet the next video is still loaded. A skipped
    // video starts and closes with neither an end nor a reward. After a start that fails or never
    // answers, no load event comes.
    const std::vector<Case> cases = {
        {"start fails", {.start = SdkAnswer::Fail, .thread = SdkThread::Main}, {"start failed"}},
        {"start never answers", {.start = SdkAnswer::Never, .thread = SdkThread::Main}, {}},
        {"load fails", {.load = SdkAnswer::Fail, .thread = SdkThread::Main}, {"start ok", "loadFailed reward"}},
        {"load never answers", {.load = SdkAnswer::Never, .thread = SdkThread::Main}, {"start ok"}},
        {"show fails",
         {.show = ShowAnswer::Fail, .thread = SdkThread::Main},
         {"start ok", "loaded reward", "playbackFailed", "loaded reward"}},
        {"video skipped",
         {.show = ShowAnswer::NoReward, .thread = SdkThread::Main},
         {"start ok", "loaded reward", "started", "closed", "loaded reward"}},
    };
    for (const Case& c : cases)
    {
        // The SDK keeps its state between cases, so without the reset the start and the ready
        // video of one case would reach into the next.
        MediationSdk::Reset();
        EventLog events;
        MediationSdk::Simulation() = c.sim;
        MediationSdk::Start(
            "app", "key",
            {[&events] { events.Add("start ok"); }, [&events](const std::string&) { events.Add("start failed"); }});
        MediationSdk::SetVideoEvents(Record(events));
        MediationSdk::AddAutoLoadPlacements({"reward"});
        Run(1.0f);
        // Cases whose start or load does not succeed have nothing to show, so their lists end
        // there.
        if (MediationSdk::IsReady("reward"))
            MediationSdk::Show("reward", {});
        Run(2.0f);
        EXPECT_EQ(events.Events(), c.events) << c.name;
        // All cases ask for the main thread, the opposite of the worker run in the test before.
        EXPECT_FALSE(events.AnyOffMain()) << c.name;
    }
}

TEST_F(AdSimulatorTest, a_store_video_loads_shows_and_rewards_once_and_a_disposed_one_stays_silent)
{
    StoreAdSdk::Simulation() = AdSimulation{.verified = false, .delay = 0.25f, .thread = SdkThread::Worker};
    StoreAdSdk::Init({.mediaName = "Blightgate"}, nullptr, [this] { log.Add("started"); });
    Run(0.5f);
    ASSERT_TRUE(StoreAdSdk::IsStarted());
    auto ad = StoreAdSdk::CreateRewardVideoAd({.spaceId = 7, .rewardName = "coins", .rewardCount = 1});
    ad->Load({[this](int, const std::string&) { log.Add("error"); }, [this] { log.Add("loaded"); },
              [this] { log.Add("cached"); }});
    Run(0.5f);
    StoreAdInteractionListener show;
    show.onShown = [this] { log.Add("shown"); };
    show.onVideoComplete = [this] { log.Add("complete"); };
    // The callback comes even though the simulation leaves the reward unverified, so a receiver
    // has to look at the flag and not take the call itself as proof.
    show.onRewardVerified = [this](bool verified, int amount, const std::string& name, int, const std::string&)
    { log.Add("reward " + name + " " + std::to_string(amount) + (verified ? " verified" : " unverified")); };
    show.onClosed = [this] { log.Add("closed"); };
    show.onVideoError = [this] { log.Add("video error"); };
    ad->Show(show);
    Run(1.0f);
    // The second show of the same ad answers with a video error and gives no second reward.
    // Another video needs a new ad object, since no new load follows the close.
    ad->Show(show); // a video is shown once
    Run(0.5f);
    EXPECT_EQ(log.Events(), (std::vector<std::string>{"started", "loaded", "cached", "shown", "complete",
                                                      "reward coins 1 unverified", "closed", "video error"}));

    auto second = StoreAdSdk::CreateRewardVideoAd({});
    second->Load({{}, [this] { log.Add("second loaded"); }, {}});
    // Disposed before the 0.25 s of the load are over, so its loaded event is dropped and the
    // count stays at the eight events above.
    second->Dispose();
    Run(1.0f);
    EXPECT_EQ(log.Events().size(), 8u);
}

TEST_F(AdSimulatorTest, the_ad_service_shows_only_where_supported_and_reports_how_the_ad_ended)
{
    // On an unsupported device the initialisation ends without a ready event, which is why the
    // final list holds a single ready, from the second attempt.
    AdServiceSdk::Simulation() = AdSimulation{.supported = false, .thread = SdkThread::Main};
    AdServiceSdk::Initialize("game", false, {[this] { log.Add("ready"); }, {}});
    Run(1.0f);
    EXPECT_FALSE(AdServiceSdk::IsSupported());
    EXPECT_FALSE(AdServiceSdk::IsInitialized());

    AdServiceSdk::Simulation() = AdSimulation{.show = ShowAnswer::NoReward, .thread = SdkThread::Main};
    // The refused attempt does not block a later one once the simulation says the device is
    // supported.
    AdServiceSdk::Initialize("game", false, {[this] { log.Add("ready"); }, {}});
    Run(0.5f);
    AdServiceSdk::Load("Rewarded", {[this](const std::string& p) { log.Add("loaded " + p); }, {}});
    Run(0.5f);
    AdServiceShowListener show;
    show.onStart = [this](const std::string&) { log.Add("start"); };
    show.onComplete = [this](const std::string&, AdShowCompletion c)
    { log.Add(c == AdShowCompletion::Skipped ? "skipped" : "completed"); };
    AdServiceSdk::Show("Rewarded", show);
    // True straight after the call, before any frame runs and the start is reported.
    EXPECT_TRUE(AdServiceSdk::IsShowing());
    Run(1.0f);
    EXPECT_FALSE(AdServiceSdk::IsShowing());
    EXPECT_EQ(log.Events(), (std::vector<std::string>{"ready", "loaded Rewarded", "start", "skipped"}));
}

TEST_F(AdSimulatorTest, a_mediation_reward_may_follow_the_end_of_its_video_in_a_later_frame)
{
    // The reward is held back by 0.5 s after the end of the video, so code that settles the reward
    // when the video ends would miss it.
    MediationSdk::Simulation() = AdSimulation{.delay = 0.25f, .thread = SdkThread::Main, .rewardAfterEnd = 0.5f};
    MediationSdk::Start("app", "key", {});
    MediationSdk::SetVideoEvents(Record(log));
    MediationSdk::AddAutoLoadPlacements({"reward"});
    Run(1.0f);
    ASSERT_TRUE(MediationSdk::IsReady("reward"));
    MediationSdk::Show("reward", {});
    Run(0.5f);
    EXPECT_EQ(log.Events(), (std::vector<std::string>{"loaded reward", "started", "ended"}));
    Run(0.5f);
    // The reward text ends in a space because no custom data was passed. The close has not come
    // yet at this point: it follows the reward.
    EXPECT_EQ(log.Events(), (std::vector<std::string>{"loaded reward", "started", "ended", "rewarded "}));
}

TEST_F(AdSimulatorTest, a_mediation_preload_answers_like_the_background_load_and_only_once_started)
{
    // No placement is loaded automatically here, so a load event can come from nothing but
    // Preload.
    MediationSdk::Simulation() = AdSimulation{.load = SdkAnswer::Fail, .delay = 0.25f, .thread = SdkThread::Main};
    MediationSdk::SetVideoEvents(Record(log));
    MediationSdk::Preload("reward"); // not started: nothing
    Run(1.0f);
    EXPECT_TRUE(log.Events().empty());
    MediationSdk::Start("app", "key", {});
    Run(1.0f);
    MediationSdk::Preload("reward");
    Run(1.0f);
    // One failure for two calls: the call made before the start was dropped, not kept for later.
    EXPECT_EQ(log.Events(), (std::vector<std::string>{"loadFailed reward"}));
}

TEST_F(AdSimulatorTest, the_mediation_debug_log_tells_what_the_sdk_does_without_its_identifiers)
{
    for (bool debug : {false, true})
    {
        MediationSdk::Reset();
        MediationSdk::Simulation() = AdSimulation{.delay = 0.25f, .thread = SdkThread::Main};
        // Empties the log so that each round sees just its own lines.
        Log::ClearRecent();
        MediationSdk::SetDebugLog(debug);
        MediationSdk::Start("APP-ID", "APP-KEY", {});
        MediationSdk::AddAutoLoadPlacements({"PLACEMENT-ID"});
        Run(1.0f);
        MediationSdk::Show("PLACEMENT-ID", {{"Scenario", "gift"}});
        Run(1.0f);
        std::vector<std::string> lines;
        for (const LogEntry& e : Log::Recent())
            lines.push_back(e.text);
        if (!debug)
        {
            // With the debug log off, the same run must leave no entry of any kind.
            EXPECT_TRUE(lines.empty());
            continue;
        }
        // The whole lines are compared, so an application id, key, placement or custom data
        // slipping into one would fail the test.
        EXPECT_EQ(lines, (std::vector<std::string>{"mediation sdk: started", "mediation sdk: a rewarded video is ready",
                                                   "mediation sdk: showing a rewarded video",
                                                   "mediation sdk: a rewarded video is ready"}));
    }
}
