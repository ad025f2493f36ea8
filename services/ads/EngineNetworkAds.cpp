/*
 * Connects the engine's ad service to the request states. The constructor reads and checks the
 * settings, Init starts the service or marks the start failed, and load and show each pass a fresh
 * listener that reports back through Transition.
 */
#include "services/ads/EngineNetworkAds.h"

#include "engine/core/Log.h"
#include "engine/sdk/ServiceSettings.h"
#include "framework/util/FwDebug.h"

engine::AdServiceLoadListener EngineNetworkAds::AdsListener::ForLoad() const
{
    // The handlers capture this copy and not the listener, which is a temporary that is gone once
    // the load call returns.
    std::shared_ptr<AdsBase> a = ads;
    engine::AdServiceLoadListener l;
    // Moves on only from Begin: an ad that arrives after the time limit finds Fail and changes
    // nothing.
    l.onLoaded = [a](const std::string&) { a->Transition(AdsState::Begin, AdsState::LoadComplete); };
    l.onFailed = [a](const std::string&, int, const std::string& message)
    {
        FwDebug::Log("engine ad service: load failed", message);
        a->Transition(AdsState::Begin, AdsState::Fail);
    };
    return l;
}

engine::AdServiceShowListener EngineNetworkAds::AdsListener::ForShow() const
{
    std::shared_ptr<AdsBase> a = ads;
    engine::AdServiceShowListener l;
    l.onStart = [](const std::string&) { FwDebug::Log("ShowStart"); };
    l.onClick = [](const std::string&) {};
    l.onComplete = [a](const std::string&, engine::AdShowCompletion completion)
    {
        // Any result other than Completed becomes End, which closes the request without trying
        // another provider.
        bool completed = completion == engine::AdShowCompletion::Completed;
        a->Transition(AdsState::LoadComplete, completed ? AdsState::Succeed : AdsState::End);
    };
    l.onFailed = [a](const std::string&, int, const std::string& message)
    {
        FwDebug::Log("engine ad service: show failed", message);
        a->Transition(AdsState::LoadComplete, AdsState::Fail);
    };
    return l;
}

EngineNetworkAds::EngineNetworkAds()
{
    const engine::AdServiceSettings& s = engine::ServiceSettings::Get().adService;
    _androidID = s.androidGameId;
    _iosID = s.iosGameId;
    std::vector<std::string> problems = engine::CheckSettings(s);
    // Only the first problem is kept; a non-empty text is what stops Init.
    if (!problems.empty())
        _settingsProblem = problems.front();
}

void EngineNetworkAds::Init()
{
    if (!_settingsProblem.empty())
    {
        engine::Log::Warning("the engine ad service does not start: " + _settingsProblem);
        MarkStartFailed();
        return;
    }
    if (!engine::AdServiceSdk::IsSupported())
    {
        MarkStartFailed();
        return;
    }
    engine::AdServiceInitListener listener;
    listener.onComplete = [] { FwDebug::Log("engine ad service: started"); };
    listener.onFailed = [](int, const std::string& message)
    { FwDebug::Log("engine ad service: start failed", message); };
    engine::AdServiceSdk::Initialize(_androidID, false, std::move(listener));
}

void EngineNetworkAds::LoadReward(const std::string&)
{
    if (engine::AdServiceSdk::IsShowing())
        return;
    // shared_from_this needs an existing shared owner, which the manager's provider list supplies.
    engine::AdServiceSdk::Load(_rewardAndoridID, AdsListener{shared_from_this()}.ForLoad());
}

void EngineNetworkAds::ShowReward(const std::string&)
{
    if (engine::AdServiceSdk::IsShowing())
    {
        // Fail, unlike End, lets the manager pass the request on if a provider follows.
        Transition(AdsState::LoadComplete, AdsState::Fail);
        return;
    }
    engine::AdServiceSdk::Show(_rewardAndoridID, AdsListener{shared_from_this()}.ForShow());
}
