#include "engine/core/Engine.h"
#include "engine/core/Script.h"
#include "engine/core/Time.h"
#include "engine/sdk/AdServiceSdk.h"
#include "engine/sdk/MediationSdk.h"
#include "engine/sdk/SdkDispatcher.h"
#include "support/EngineHarness.h"
#include "support/ThrowingThreadCheck.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace engine;
using testsupport::EngineHarness;
using testsupport::ThrowingThreadCheck;

namespace
{
/// What the listeners did, with a mark for anything done off the main thread or outside the posted-actions step.
std::mutex g_notesMutex;
std::vector<std::string> g_notes;

void Note(const std::string& what)
{
    bool inPlace = IsMainThread() && Engine::CurrentPhase() == FramePhase::PostedActions;
    std::lock_guard lock(g_notesMutex);
    g_notes.push_back(inPlace ? what : what + " (out of place)");
}

/// Stands for an ad provider: the owner of the handed-over listeners.
class Provider : public Script
{
    ENGINE_COMPONENT(Provider, Script)
};

MediationVideoEvents HandedOver(Provider* provider)
{
    Ref<Provider> target(provider);
    MediationVideoEvents e;
    e.loaded = ToMainThread(target, [](Provider&, const std::string& p) { Note("loaded " + p); });
    e.videoEnded = ToMainThread(target, [](Provider&, const std::string&) { Note("ended"); });
    e.rewarded =
        ToMainThread(target, [](Provider&, const std::string&, const std::string& data) { Note("rewarded " + data); });
    e.closed = ToMainThread(target, [](Provider&, const std::string&) { Note("closed"); });
    return e;
}

class SdkThreadTest : public ::testing::Test
{
protected:
    void SetUp() override { g_notes.clear(); }

    /// Runs `seconds` of frames while making and destroying objects, so that the handle table grows and changes
    /// while the SDK's thread answers, then one more frame.
    void Run(float seconds)
    {
        for (float t = 0; t < seconds; t += EngineHarness::Step)
        {
            Destroy(harness.Create("Churn"));
            harness.Create("Kept");
            harness.Frame();
        }
        harness.Frame();
    }
    EngineHarness harness;
};
} // namespace

TEST_F(SdkThreadTest, mediation_events_handed_over_reach_their_owner_on_the_main_thread_until_it_is_destroyed)
{
    SceneObject* object = harness.Create("Ads");
    MediationSdk::Simulation() = AdSimulation{.delay = 0.25f, .thread = SdkThread::Worker};
    MediationSdk::Start("app", "key", {});
    MediationSdk::SetVideoEvents(HandedOver(object->AddComponent<Provider>()));
    MediationSdk::AddAutoLoadPlacements({"reward"});
    Run(0.75f);
    ASSERT_TRUE(MediationSdk::IsReady("reward"));
    MediationSdk::Show("reward", {{"Scenario", "gift"}});
    Run(1.0f);
    EXPECT_EQ(g_notes, (std::vector<std::string>{"loaded reward", "ended", "rewarded Scenario=gift", "closed",
                                                 "loaded reward"}));

    g_notes.clear();
    MediationSdk::Show("reward", {});
    Run(0.3f); // the video has started; the end, the reward and the close are on their way
    Destroy(object);
    Run(1.0f);
    EXPECT_TRUE(g_notes.empty()) << "events for a destroyed provider are dropped";
}

TEST_F(SdkThreadTest, an_sdk_called_from_a_handed_over_listener_answers_as_from_the_main_thread)
{
    Ref<Provider> provider(harness.Create("Ads")->AddComponent<Provider>());
    AdServiceSdk::Simulation() = AdSimulation{.delay = 0.25f, .thread = SdkThread::Worker};
    AdServiceSdk::Initialize(
        "game", false,
        {ToMainThread(provider,
                      [](Provider&) {
                          AdServiceSdk::Load("Rewarded", {[](const std::string& p) { Note("loaded " + p); }, {}});
                      }),
         {}});
    Run(0.5f); // initialised: the handed-over listener asks for a load
    Run(0.5f);
    EXPECT_EQ(AdServiceSdk::LoadCount(), 1);
    EXPECT_EQ(g_notes, (std::vector<std::string>{"loaded Rewarded (out of place)"}))
        << "the load's own answer comes on the SDK's thread, as the simulation says";
}

TEST_F(SdkThreadTest, a_listener_that_calls_an_sdk_on_the_sdk_thread_is_refused_in_checked_builds)
{
    if (!BLIGHTGATE_MAIN_THREAD_CHECKS)
        GTEST_SKIP() << "main-thread checks are compiled into debug and thread-sanitized builds only";
    ThrowingThreadCheck throwing;
    AdServiceSdk::Simulation() = AdSimulation{.delay = 0.25f, .thread = SdkThread::Worker};
    AdServiceSdk::Initialize("game", false, {[] { AdServiceSdk::Load("Rewarded", {}); }, {}});
    Run(1.0f);
    EXPECT_EQ(AdServiceSdk::LoadCount(), 0);
    ASSERT_FALSE(Log::Recent().empty());
    EXPECT_EQ(Log::Recent().back().kind, LogKind::Error);
    EXPECT_EQ(Log::Recent().back().text.find("SDK listener failed on its thread: AdServiceSdk::Load called off the "
                                             "main thread"),
              0u)
        << Log::Recent().back().text;
}

TEST(SdkThreadShutdownTest, an_action_a_listener_posts_while_the_engine_shuts_down_never_runs_in_the_next_boot)
{
    static std::atomic<int> ran{0};
    ran = 0;
    std::atomic<bool> running{false};
    {
        EngineHarness first;
        Time::SetWallClock(true); // the worker races the main thread, as on a phone
        SdkDispatcher::Schedule(0, SdkThread::Worker,
                                [&running]
                                {
                                    running = true;
                                    // The shutdown goes on meanwhile, up to stopping this thread.
                                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                                    Engine::Post([] { ++ran; });
                                });
        SdkDispatcher::Pump();
        while (!running)
            std::this_thread::yield();
    }
    EngineHarness second;
    second.Frames(2);
    EXPECT_EQ(ran, 0);
}

// Stepped frames take no wall time: the frame in which a worker answer is due waits for it, so the answer and what it
// posts land in that frame in every run, however slow the worker.
TEST(SdkThreadTimingTest, a_worker_answer_and_what_it_posts_land_in_the_frame_it_falls_due)
{
    EngineHarness harness;
    static std::uint64_t postedIn = 0;
    postedIn = 0;
    SdkDispatcher::Schedule(0.1f, SdkThread::Worker,
                            []
                            {
                                std::this_thread::sleep_for(std::chrono::milliseconds(30));
                                Engine::Post([] { postedIn = Time::FrameCount(); });
                            });
    harness.Frames(6); // 6/64 s: not yet due
    EXPECT_EQ(SdkDispatcher::Pending(), 1u);
    harness.Frame(); // 7/64 s
    EXPECT_EQ(postedIn, 7u);
    EXPECT_EQ(SdkDispatcher::Pending(), 0u);
}

// On the wall clock the worker races the frames, as on a phone: the pump hands the answer over and goes on.
TEST(SdkThreadTimingTest, on_the_wall_clock_the_pump_hands_answers_over_without_waiting)
{
    EngineHarness harness;
    Time::SetWallClock(true);
    static std::atomic<bool> released{false}, sawRelease{false};
    released = false;
    sawRelease = false;
    SdkDispatcher::Schedule(0, SdkThread::Worker,
                            []
                            {
                                auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
                                while (!released && std::chrono::steady_clock::now() < until)
                                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                                sawRelease = released.load();
                            });
    SdkDispatcher::Pump();
    released = true;
    SdkDispatcher::WaitForWorker();
    EXPECT_TRUE(sawRelease) << "the pump waited for the worker";
}
