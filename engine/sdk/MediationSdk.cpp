/*
 * Simulates a rewarded-video service in which starts, loads and shows become delayed answers
 * chosen by the simulation. A placement enters the ready set through LoadInBackground and leaves
 * it in Show; one registered for automatic loading is loaded again when its video closes or its
 * playback fails. State changes and event calls go to sdkdetail::Answer as separate functions.
 * Everything shares one static State, which pending state changes reach again through S() when
 * they run.
 */
#include "engine/sdk/MediationSdk.h"

#include "engine/core/Log.h"
#include "engine/core/ThreadCheck.h"
#include "engine/sdk/SdkAnswerDetail.h"

#include <algorithm>
#include <optional>
#include <set>

namespace engine
{
namespace
{
constexpr int LoadFailedCode = 1001;
constexpr int NotReadyCode = 2001;
constexpr int PlaybackFailedCode = 2002;

struct State
{
    std::optional<AdSimulation> simulation;
    std::map<std::string, std::string> customData;
    std::string channel;
    std::string subChannel;
    bool debugLog = false;
    std::string appId;
    std::string appKey;
    bool started = false;
    MediationVideoEvents events;
    // Placements to keep loaded. They may be added before the start, whose success then loads them
    // all.
    std::set<std::string> autoLoad;
    // Placements with a video waiting. Each name is held once, so two loads before a show still
    // allow a single show.
    std::set<std::string> ready;
    std::vector<std::string> scenarios;
    // One entry for each Show call, in order, including calls that found no video ready.
    std::vector<std::string> shown;
};

State& S()
{
    static State state;
    return state;
}

const AdSimulation& Sim()
{
    return MediationSdk::Simulation();
}

// The SDK's own debug log: what it does, never the application's identifier, key or placement identifiers.
void DebugLine(const std::string& text)
{
    if (S().debugLog)
        Log::Message("mediation sdk: " + text);
}

void LoadInBackground(const std::string& placement)
{
    const AdSimulation& sim = Sim();
    // The handlers are copied at the request, so a later SetVideoEvents does not redirect an
    // answer already pending.
    const MediationVideoEvents events = S().events;
    if (sim.load == SdkAnswer::Succeed)
        sdkdetail::Answer(
            sim.delay, sim.thread,
            [placement]
            {
                S().ready.insert(placement);
                DebugLine("a rewarded video is ready");
            },
            [events, placement] { sdkdetail::Call(events.loaded, placement); });
    else if (sim.load == SdkAnswer::Fail)
        sdkdetail::Answer(
            sim.delay, sim.thread, [] { DebugLine("a rewarded video failed to load"); },
            [events, placement] { sdkdetail::Call(events.loadFailed, placement, LoadFailedCode, "no fill"); });
}

std::string JoinExtra(const std::map<std::string, std::string>& extra)
{
    std::string data;
    // The map iterates in key order, so b=2 and a=1 give "a=1;b=2" whatever the order of
    // insertion. Keys and values are joined unescaped, and an empty map gives an empty string.
    for (const auto& [key, value] : extra)
        data += (data.empty() ? "" : ";") + key + "=" + value;
    return data;
}
} // namespace

void MediationSdk::SetCustomData(const std::map<std::string, std::string>& data)
{
    S().customData = data;
}
void MediationSdk::SetChannel(const std::string& channel)
{
    S().channel = channel;
}
void MediationSdk::SetSubChannel(const std::string& subChannel)
{
    S().subChannel = subChannel;
}
void MediationSdk::SetDebugLog(bool enabled)
{
    S().debugLog = enabled;
}

void MediationSdk::Start(const std::string& appId, const std::string& appKey, MediationStartListener listener)
{
    ENGINE_MAIN_THREAD_ONLY("MediationSdk::Start");
    State& s = S();
    // Stored before the outcome is known, so StartedAppId and StartedAppKey also report a start
    // that failed or got no answer.
    s.appId = appId;
    s.appKey = appKey;
    const AdSimulation& sim = Sim();
    if (sim.start == SdkAnswer::Succeed)
        sdkdetail::Answer(
            sim.delay, sim.thread,
            []
            {
                S().started = true;
                DebugLine("started");
                // Loads what was registered before the start. Each load waits its own delay, so
                // with a delay of 1 these videos are ready about 2 seconds after Start.
                for (const std::string& p : S().autoLoad)
                    LoadInBackground(p);
            },
            [listener] { sdkdetail::Call(listener.onSuccess); });
    else if (sim.start == SdkAnswer::Fail)
        sdkdetail::Answer(
            sim.delay, sim.thread, [] { DebugLine("the start failed"); },
            [listener] { sdkdetail::Call(listener.onFail, "start failed: invalid application"); });
}

bool MediationSdk::IsStarted()
{
    return S().started;
}

void MediationSdk::SetVideoEvents(MediationVideoEvents events)
{
    ENGINE_MAIN_THREAD_ONLY("MediationSdk::SetVideoEvents");
    S().events = std::move(events);
}

void MediationSdk::AddAutoLoadPlacements(const std::vector<std::string>& placements)
{
    ENGINE_MAIN_THREAD_ONLY("MediationSdk::AddAutoLoadPlacements");
    // The insert reports whether the name is new, so repeating a placement starts no second load.
    // Before the start a name is only recorded.
    for (const std::string& p : placements)
        if (S().autoLoad.insert(p).second && S().started)
            LoadInBackground(p);
}

void MediationSdk::Preload(const std::string& placement)
{
    ENGINE_MAIN_THREAD_ONLY("MediationSdk::Preload");
    // A preload before the start is dropped, not queued, unlike an automatic placement.
    if (S().started)
        LoadInBackground(placement);
}

bool MediationSdk::IsReady(const std::string& placement)
{
    ENGINE_MAIN_THREAD_ONLY("MediationSdk::IsReady");
    return S().ready.contains(placement);
}

void MediationSdk::EnterScenario(const std::string& placement, const std::string& scenario)
{
    ENGINE_MAIN_THREAD_ONLY("MediationSdk::EnterScenario");
    S().scenarios.push_back(placement + "/" + scenario);
}

void MediationSdk::Show(const std::string& placement, const std::map<std::string, std::string>& extra)
{
    ENGINE_MAIN_THREAD_ONLY("MediationSdk::Show");
    State& s = S();
    s.shown.push_back(placement);
    DebugLine("showing a rewarded video");
    const AdSimulation& sim = Sim();
    // One copy serves the whole show, so its events all go to the same handlers even if
    // SetVideoEvents is called during playback.
    const MediationVideoEvents events = s.events;
    // The erase tests for a video and uses it up in one step. It comes before the simulated
    // outcome, so without a ready video the answer is NotReadyCode even under ShowAnswer::Never.
    if (!s.ready.erase(placement))
    {
        sdkdetail::Answer(sim.delay, sim.thread, {},
                          [events, placement]
                          { sdkdetail::Call(events.playbackFailed, placement, NotReadyCode, "no video ready"); });
        return;
    }
    // The registration is looked up when this runs, not when Show is called. A placement loaded
    // only through Preload is not loaded again.
    auto reloadAfterClose = [placement]
    {
        if (S().autoLoad.contains(placement))
            LoadInBackground(placement);
    };
    std::string data = JoinExtra(extra);
    switch (sim.show)
    {
    case ShowAnswer::Reward:
        sdkdetail::Answer(sim.delay, sim.thread, {},
                          [events, placement] { sdkdetail::Call(events.videoStarted, placement); });
        // With a delay of 1 and rewardAfterEnd 0.5, the video starts at 1, ends at 2, is rewarded
        // at 2.5 and closes at 3.5.
        if (sim.rewardAfterEnd > 0.0f)
        {
            sdkdetail::Answer(sim.delay * 2, sim.thread, {},
                              [events, placement] { sdkdetail::Call(events.videoEnded, placement); });
            sdkdetail::Answer(sim.delay * 2 + sim.rewardAfterEnd, sim.thread, {},
                              [events, placement, data] { sdkdetail::Call(events.rewarded, placement, data); });
        }
        else
            sdkdetail::Answer(sim.delay * 2, sim.thread, {},
                              [events, placement, data]
                              {
                                  // Both events share one answer, which fixes their order without
                                  // relying on how two answers due at the same time are sorted.
                                  sdkdetail::Call(events.videoEnded, placement);
                                  sdkdetail::Call(events.rewarded, placement, data);
                              });
        // Adding rewardAfterEnd keeps the close one delay behind a late reward.
        sdkdetail::Answer(sim.delay * 3 + sim.rewardAfterEnd, sim.thread, reloadAfterClose,
                          [events, placement] { sdkdetail::Call(events.closed, placement); });
        break;
    case ShowAnswer::NoReward:
        sdkdetail::Answer(sim.delay, sim.thread, {},
                          [events, placement] { sdkdetail::Call(events.videoStarted, placement); });
        // Without a reward, videoEnded is left out too: the video starts after one delay and
        // closes after two.
        sdkdetail::Answer(sim.delay * 2, sim.thread, reloadAfterClose,
                          [events, placement] { sdkdetail::Call(events.closed, placement); });
        break;
    case ShowAnswer::Fail:
        // The failed show has already used up its ready entry, so an automatic placement is loaded
        // again here as well.
        sdkdetail::Answer(sim.delay, sim.thread, reloadAfterClose,
                          [events, placement] {
                              sdkdetail::Call(events.playbackFailed, placement, PlaybackFailedCode, "playback failed");
                          });
        break;
    // The video is used up, but no event follows and no reload is scheduled.
    case ShowAnswer::Never:
        break;
    }
}

AdSimulation& MediationSdk::Simulation()
{
    auto& sim = S().simulation;
    if (!sim)
        sim = ServiceSettings::Get().mediationSimulation;
    return *sim;
}

const std::string& MediationSdk::StartedAppId()
{
    return S().appId;
}
const std::string& MediationSdk::StartedAppKey()
{
    return S().appKey;
}
const std::map<std::string, std::string>& MediationSdk::CustomData()
{
    return S().customData;
}
const std::string& MediationSdk::Channel()
{
    return S().channel;
}
const std::string& MediationSdk::SubChannel()
{
    return S().subChannel;
}
bool MediationSdk::DebugLog()
{
    return S().debugLog;
}
const std::vector<std::string>& MediationSdk::EnteredScenarios()
{
    return S().scenarios;
}
const std::vector<std::string>& MediationSdk::ShownPlacements()
{
    return S().shown;
}

void MediationSdk::Reset()
{
    // Assigns in place, so references from getters such as Channel stay valid and read as empty. A
    // reference from Simulation does not survive, because the optional loses its value.
    S() = State{};
}
} // namespace engine
