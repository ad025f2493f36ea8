/*
 * Runs the store's anti-addiction check once per process and hands its answer to the ad chain and
 * to the waiting screens. Start registers the listener, creates the service and runs AntiAddiction
 * as a routine on the ad manager. The routine ends in Answered, directly or through a post to the
 * main loop, and Answered stores the outcome before telling anyone. The service, outcome and
 * listeners share one static Check, which Reset empties.
 */
#include "services/antiaddiction/AntiAddictionService.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/sdk/AndroidBridge.h"
#include "engine/sdk/AntiAddictionKit.h"
#include "engine/sdk/ServiceSettings.h"
#include "services/ads/AdsManager.h"

namespace
{
// The state of the process's one check. A non-null service means the check was started; an outcome
// exists only after the first answer.
struct Check
{
    std::unique_ptr<AntiAddictionService> service;
    std::optional<AntiAddictionOutcome> outcome;
    std::vector<AntiAddictionService::Listener> listeners;
};

Check& TheCheck()
{
    static Check check;
    return check;
}

std::string Format(const char* what, int code, const std::string& message)
{
    return std::string("防沉迷： ") + what + " encounter exception:" + std::to_string(code) + " message:" + message;
}
} // namespace

AntiAddictionService::AntiAddictionService() = default;

void AntiAddictionService::Login()
{
    engine::StoreLogin::Init(engine::AndroidBridge::PlatformDeviceId());
}

engine::Routine AntiAddictionService::AntiAddiction()
{
    co_await engine::Wait(StartDelay);
    // Both early exits answer through callback, so a listener hears a result even when the kit is
    // never initialised.
    if (!engine::ServiceSettings::Get().found)
    {
        // A build without the settings file has no store modules to ask (its read gave the one warning): the game
        // runs, without ads.
        if (callback)
            callback(Playable, "");
        co_return;
    }
    const std::string& clientId = engine::ServiceSettings::Get().storeAds.clientId;
    std::vector<std::string> problems = engine::CheckStoreClientId(clientId);
    if (!problems.empty())
    {
        engine::Log::Warning("the anti-addiction check does not start: " + problems.front());
        if (callback)
            callback(KitError, "the store client identifier setting is malformed");
        co_return;
    }
    engine::AntiAddictionConfig config;
    config.gameId = clientId;
    config.showSwitchAccount = false;
    config.useAgeRange = true;
    // The kit's handler holds a copy of the callback rather than this, so it does not depend on
    // the service object still existing when an answer comes.
    OnVoid<int, std::string> handler = callback;
    engine::AntiAddictionKit::Init(config,
                                   [handler](int code, const std::string& message)
                                   {
                                       // Dropped with the session, so an answer never reaches the next boot.
                                       engine::Engine::Post(
                                           [handler, code, message]
                                           {
                                               if (handler)
                                                   handler(code, message);
                                           });
                                   });
    engine::AntiAddictionKit::StartUp(engine::AndroidBridge::PlatformDeviceId());
}

void AntiAddictionService::Start(Listener listener)
{
    Check& check = TheCheck();
    if (check.outcome)
        listener(check.outcome->code, check.outcome->message);
    else if (listener)
        check.listeners.push_back(std::move(listener));
    // Tested after the listener is handled, so a second caller is still registered or answered
    // although no new check begins.
    if (check.service)
        return;
    check.service = std::make_unique<AntiAddictionService>();
    // Set before the routine starts, because AntiAddiction copies it for the kit and also calls it
    // on its early exits.
    check.service->callback = &AntiAddictionService::Answered;
    check.service->Login();
    AdsManager::Instance()->StartRoutine(check.service->AntiAddiction());
}

bool AntiAddictionService::Started()
{
    return TheCheck().service != nullptr;
}

const std::optional<AntiAddictionOutcome>& AntiAddictionService::Outcome()
{
    return TheCheck().outcome;
}

void AntiAddictionService::Answered(int code, const std::string& message)
{
    Check& check = TheCheck();
    // Stored before the listeners run, so one that calls Start from its handler gets this answer
    // at once.
    check.outcome = AntiAddictionOutcome{code, message};
    if (code == Playable)
        AdsManager::Instance()->InitCN();
    // A copy: a listener may start things that add listeners.
    std::vector<Listener> listeners = check.listeners;
    for (const Listener& l : listeners)
        l(code, message);
    // Live listeners stay registered after being answered, so a later answer from the kit, such as
    // TimeLimit after Playable, reaches them too.
    std::erase_if(check.listeners, [](const Listener& l) { return !l.Live(); });
}

std::optional<std::string> AntiAddictionService::HintText(int code, const std::string& message)
{
    // For example, code 1050 with message "x" gives "防沉迷： 时长限制 encounter exception:1050
    // message:x", while 500 gives no hint.
    switch (code)
    {
    case NotNow:
        return Format("用户当前无法进行游戏", code, message);
    case TimeLimit:
        return Format("时长限制", code, message);
    case KitError:
        return Format("错误", code, message);
    default:
        return std::nullopt;
    }
}

void AntiAddictionService::Reset()
{
    // Drops the service, outcome and listeners together, so the next Start runs the whole check
    // again.
    TheCheck() = Check{};
}
