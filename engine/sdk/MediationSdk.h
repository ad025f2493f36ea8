#pragma once

#include "engine/sdk/ServiceSettings.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine
{
/// The answer to the mediation SDK's start.
struct MediationStartListener
{
    std::function<void()> onSuccess;
    std::function<void(const std::string& message)> onFail;
};

/// The eight rewarded-video events of the mediation SDK, each with the placement it concerns.
struct MediationVideoEvents
{
    std::function<void(const std::string& placement)> loaded;
    std::function<void(const std::string& placement, int code, const std::string& message)> loadFailed;
    std::function<void(const std::string& placement)> videoStarted;
    std::function<void(const std::string& placement)> videoEnded;
    std::function<void(const std::string& placement, int code, const std::string& message)> playbackFailed;
    std::function<void(const std::string& placement)> clicked;
    /// The reward of a watched video, with the extra data given to Show as "key=value" pairs joined by ";".
    std::function<void(const std::string& placement, const std::string& data)> rewarded;
    std::function<void(const std::string& placement)> closed;
};

/// A simulated ad-mediation SDK whose rewarded videos load by themselves: after a successful start, each
/// placement added for auto-loading loads in the background and reports `loaded` (or `loadFailed`); a shown video
/// is used up and the next one loads after it closes. Answers follow Simulation() (delay, thread, outcome).
/// Call it from the main thread; answers already scheduled go to the handlers that were set when they were. With its
/// debug log on it writes what it does to the log, never an identifier or key.
class MediationSdk
{
public:
    static void SetCustomData(const std::map<std::string, std::string>& data);
    static void SetChannel(const std::string& channel);
    static void SetSubChannel(const std::string& subChannel);
    static void SetDebugLog(bool enabled);
    static void Start(const std::string& appId, const std::string& appKey, MediationStartListener listener);
    /// True once the start has succeeded.
    static bool IsStarted();

    /// Replaces the rewarded-video event handlers.
    static void SetVideoEvents(MediationVideoEvents events);
    static void AddAutoLoadPlacements(const std::vector<std::string>& placements);
    /// Starts a background load of the placement now, as the SDK does on its own while a video plays (once started;
    /// tests place one with it).
    static void Preload(const std::string& placement);
    /// True when a video of the placement has loaded and not yet been shown.
    static bool IsReady(const std::string& placement);
    static void EnterScenario(const std::string& placement, const std::string& scenario);
    static void Show(const std::string& placement, const std::map<std::string, std::string>& extra);

    /// How the simulator answers; from the settings at boot, changeable by tests and the host.
    static AdSimulation& Simulation();

    // What the game asked for, for tests.
    static const std::string& StartedAppId();
    static const std::string& StartedAppKey();
    static const std::map<std::string, std::string>& CustomData();
    static const std::string& Channel();
    static const std::string& SubChannel();
    static bool DebugLog();
    static const std::vector<std::string>& EnteredScenarios();
    static const std::vector<std::string>& ShownPlacements();

    static void Reset();
};
} // namespace engine
