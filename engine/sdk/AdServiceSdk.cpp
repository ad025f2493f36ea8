/*
 * Plays an ad service by scheduling the answers its simulation chooses. Initialize, Load and Show
 * hand sdkdetail::Answer a state change and a listener call as separate functions, and all of them
 * share one static State. Load puts a placement into the loaded set and Show takes it out, so each
 * show needs a load before it. Reset replaces the whole state, counters and simulation included.
 */
#include "engine/sdk/AdServiceSdk.h"

#include "engine/core/ThreadCheck.h"
#include "engine/core/TypeRegistry.h"
#include "engine/sdk/SdkAnswerDetail.h"

#include <atomic>
#include <optional>
#include <set>

namespace engine
{
namespace
{
enum ErrorCode
{
    NotInitialized = 1,
    NoFill = 2,
    NotReady = 3,
    VideoPlayerError = 4,
};

struct State
{
    std::optional<AdSimulation> simulation;
    std::string gameId;
    bool testMode = false;
    bool initialized = false;
    bool showing = false;
    // Placements with an ad to show. Being a set, it holds a placement once, so two loads in a row
    // still allow a single show.
    std::set<std::string> loaded;
    int loads = 0;
    int shows = 0;
};

State& S()
{
    static State state;
    return state;
}
} // namespace

const EnumInfo& DescribeEnum(AdShowCompletion)
{
    static const EnumInfo info{{{"Completed", 0}, {"Skipped", 1}, {"Unknown", 2}}};
    return info;
}

bool AdServiceSdk::IsSupported()
{
    return Simulation().supported;
}

void AdServiceSdk::Initialize(const std::string& gameId, bool testMode, AdServiceInitListener listener)
{
    ENGINE_MAIN_THREAD_ONLY("AdServiceSdk::Initialize");
    State& s = S();
    s.gameId = gameId;
    s.testMode = testMode;
    const AdSimulation& sim = Simulation();
    // On these paths the listener is never called, though the game id and test mode are already
    // stored.
    if (!sim.supported || sim.start == SdkAnswer::Never)
        return;
    if (sim.start == SdkAnswer::Succeed)
        sdkdetail::Answer(
            sim.delay, sim.thread, [] { S().initialized = true; },
            [listener] { sdkdetail::Call(listener.onComplete); });
    else
        sdkdetail::Answer(sim.delay, sim.thread, {},
                          [listener] { sdkdetail::Call(listener.onFailed, NotInitialized, "initialization failed"); });
}

bool AdServiceSdk::IsInitialized()
{
    return S().initialized;
}

bool AdServiceSdk::IsShowing()
{
    return S().showing;
}

void AdServiceSdk::Load(const std::string& placement, AdServiceLoadListener listener)
{
    ENGINE_MAIN_THREAD_ONLY("AdServiceSdk::Load");
    ++S().loads;
    const AdSimulation& sim = Simulation();
    // Before initialization a load fails with NotInitialized whatever the simulation says, even
    // SdkAnswer::Never. Once initialized, a simulated failure reports NoFill.
    if (!S().initialized || sim.load == SdkAnswer::Fail)
    {
        int code = S().initialized ? NoFill : NotInitialized;
        sdkdetail::Answer(sim.delay, sim.thread, {},
                          [listener, placement, code]
                          { sdkdetail::Call(listener.onFailed, placement, code, "load failed"); });
        return;
    }
    if (sim.load == SdkAnswer::Never)
        return;
    sdkdetail::Answer(
        sim.delay, sim.thread, [placement] { S().loaded.insert(placement); },
        [listener, placement] { sdkdetail::Call(listener.onLoaded, placement); });
}

void AdServiceSdk::Show(const std::string& placement, AdServiceShowListener listener)
{
    ENGINE_MAIN_THREAD_ONLY("AdServiceSdk::Show");
    State& s = S();
    ++s.shows;
    const AdSimulation& sim = Simulation();
    // The erase both tests for the loaded ad and uses it up. It is evaluated first, so a simulated
    // failure consumes the ad too.
    if (!s.loaded.erase(placement) || sim.show == ShowAnswer::Fail)
    {
        // A simulated failure takes precedence: it gives VideoPlayerError even when nothing was
        // loaded.
        int code = sim.show == ShowAnswer::Fail ? VideoPlayerError : NotReady;
        sdkdetail::Answer(sim.delay, sim.thread, {},
                          [listener, placement, code]
                          { sdkdetail::Call(listener.onFailed, placement, code, "show failed"); });
        return;
    }
    // Set at once, before onStart is answered. Under ShowAnswer::Never this show schedules nothing
    // that would clear it.
    s.showing = true;
    if (sim.show == ShowAnswer::Never)
        return;
    AdShowCompletion completion =
        sim.show == ShowAnswer::Reward ? AdShowCompletion::Completed : AdShowCompletion::Skipped;
    sdkdetail::Answer(sim.delay, sim.thread, {},
                      [listener, placement] { sdkdetail::Call(listener.onStart, placement); });
    // With a delay of 0.5 the start is answered after 0.5 and the end after 1.0, when showing is
    // cleared.
    sdkdetail::Answer(
        sim.delay * 2, sim.thread, [] { S().showing = false; },
        [listener, placement, completion] { sdkdetail::Call(listener.onComplete, placement, completion); });
}

AdSimulation& AdServiceSdk::Simulation()
{
    auto& sim = S().simulation;
    // The settings are copied on first use; changes made through the returned reference last until
    // Reset empties the optional.
    if (!sim)
        sim = ServiceSettings::Get().adServiceSimulation;
    return *sim;
}

const std::string& AdServiceSdk::GameId()
{
    return S().gameId;
}
bool AdServiceSdk::TestMode()
{
    return S().testMode;
}
int AdServiceSdk::LoadCount()
{
    return S().loads;
}
int AdServiceSdk::ShowCount()
{
    return S().shows;
}

void AdServiceSdk::Reset()
{
    S() = State{};
}
} // namespace engine
