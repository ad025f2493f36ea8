#pragma once

#include "engine/core/Routine.h"
#include "framework/util/Callbacks.h"
#include "services/ads/BoundCallback.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

/// An answer of the store's anti-addiction kit.
struct AntiAddictionOutcome
{
    int code = 0;
    std::string message;
};

/// The store's anti-addiction start-up check: the login module and the kit, whose answer (a code and a message)
/// goes to `callback`. The process runs one check (Start); its outcome lives for the process, apart from the
/// screen that asked for it, and its success code builds the ad chain.
class AntiAddictionService
{
public:
    /// The user may play; the ad chain is built.
    static constexpr int Playable = 500;
    /// The user may not play at present.
    static constexpr int NotNow = 1030;
    /// The play-time limit is reached.
    static constexpr int TimeLimit = 1050;
    /// The kit failed.
    static constexpr int KitError = 9002;
    /// Game seconds between the login and the kit's start.
    static constexpr float StartDelay = 0.5f;

    /// A screen's handler of an answer: it runs while the screen lives, never after.
    using Listener = BoundCallback<int, std::string>;

    AntiAddictionService();

    /// The result handler given to the kit; the caller sets it right after construction. Main thread.
    OnVoid<int, std::string> callback;

    /// Initialises the store's login module with the device's unique identifier as its client identifier.
    void Login();
    /// Waits StartDelay, then configures and initialises the kit (game identifier = the store client identifier,
    /// no account switch, age ranges used) and starts its check for the device's unique identifier. A kit that
    /// answers on another thread has its answer passed to the main loop first. A malformed store client identifier
    /// setting answers KitError at once, without the kit; without a settings file at all it answers Playable.
    engine::Routine AntiAddiction();

    /// Starts the process's one check (once: later calls start nothing) on the ad manager's kept object, so the
    /// check and its outcome outlive the screen that asked. At each answer, on the main thread: the outcome is kept,
    /// Playable builds the ad chain (AdsManager::InitCN), then every listener whose screen still lives runs. A
    /// listener given after an answer runs at once with the latest one.
    static void Start(Listener listener);
    static bool Started();
    /// The latest answer, none before the first.
    static const std::optional<AntiAddictionOutcome>& Outcome();
    /// The agreement screen's hint for a refusal or error (NotNow, TimeLimit, KitError); none for other codes.
    static std::optional<std::string> HintText(int code, const std::string& message);
    /// Forgets the check (engine boot and shutdown).
    static void Reset();

private:
    static void Answered(int code, const std::string& message);
};
