/*
 * Connects the mediation SDK to the request states. SDK events arrive on its own thread and are
 * posted through Callback, so the On handlers and both start results run as posted actions with
 * the manager's handle. InitReward hooks up the video events after a successful start. _showing
 * and _showSucceeded filter the events of a show, so that one video gives one outcome.
 */
#include "services/ads/MediationAds.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/sdk/MediationSdk.h"
#include "engine/sdk/ServiceSettings.h"
#include "framework/util/FwDebug.h"
#include "services/ads/AdsManager.h"

#include <map>

MediationAds::MediationAds(engine::Ref<AdsManager> manager) : _manager(std::move(manager))
{
    const engine::MediationSettings& s = engine::ServiceSettings::Get().mediation;
    _androidAppID = s.androidAppId;
    _androidAppKey = s.androidAppKey;
    _iosAppID = s.iosAppId;
    _iosAppKey = s.iosAppKey;
    _rewardID = s.rewardPlacement;
    _customDataKey = s.customDataKey;
    _customDataValue = s.customDataValue;
    _channel = s.channel;
    _subChannel = s.subChannel;
    _debugLog = s.debugLog;
    std::vector<std::string> problems = engine::CheckSettings(s);
    if (!problems.empty())
        _settingsProblem = problems.front();
}

// Static, and the provider is passed as a plain pointer, so nothing of it is touched on the
// calling thread; it is dereferenced only inside the posted action.
void MediationAds::Callback(const engine::Ref<AdsManager>& manager, MediationAds* ads,
                            std::function<void(MediationAds&)> action)
{
    // The manager owns the provider: while its handle resolves, the provider lives.
    engine::Engine::Post(manager, [ads, action = std::move(action)] { action(*ads); });
}

void MediationAds::Init()
{
    // Filled before anything can start: InitAdsConfig calls InitReward only when this map is set.
    _rewardIDs = std::make_shared<std::map<std::string, std::string>>();
    for (const char* placement : Placements)
        (*_rewardIDs)[placement] = placement;
    if (!_settingsProblem.empty())
    {
        engine::Log::Warning("the mediation ad network does not start: " + _settingsProblem);
        // Called directly and not posted, so the failed start is already marked when InitCN
        // chooses the first provider.
        initFail("bad settings");
        return;
    }
    engine::MediationSdk::SetCustomData({{_customDataKey, _customDataValue}});
    engine::MediationSdk::SetChannel(_channel);
    engine::MediationSdk::SetSubChannel(_subChannel);
    engine::MediationSdk::SetDebugLog(_debugLog);
    // The listener is called on the SDK's thread: it only copies the manager's handle and posts.
    engine::Ref<AdsManager> manager = _manager;
    MediationAds* self = this;
    engine::MediationSdk::Start(
        _androidAppID, _androidAppKey,
        {[manager, self] { Callback(manager, self, [](MediationAds& ads) { ads.initSuccess(); }); },
         [manager, self](const std::string& message)
         { Callback(manager, self, [message](MediationAds& ads) { ads.initFail(message); }); }});
}

void MediationAds::initSuccess()
{
    FwDebug::Log("mediation: started");
    // Only the reward map is filled here, so of all kinds only InitReward runs.
    InitAdsConfig();
}

void MediationAds::initFail(const std::string& message)
{
    FwDebug::Log("mediation: start failed", message);
    // Marked for good: a later request that reaches this provider fails at its Begin step without
    // a load.
    MarkStartFailed();
    // A request waiting here gets no video now: it passes on at once.
    Transition(AdsState::Begin, AdsState::Fail);
    // Requests from now on start at the next provider. During InitCN mainAds is not this provider
    // yet, so the test leaves the choice to InitCN.
    if (AdsManager* manager = _manager.Get(); manager && manager->mainAds == this)
        manager->mainAds = nextAds;
}

void MediationAds::InitReward()
{
    engine::Ref<AdsManager> manager = _manager;
    MediationAds* self = this;
    // Each handler runs on whatever thread the SDK calls it and only re-posts its action.
    auto on = [manager, self](void (MediationAds::*action)())
    {
        // The generic parameter list accepts whatever arguments an event carries and drops them,
        // so one wrapper fits handlers of different signatures.
        return [manager, self, action](const auto&...)
        { Callback(manager, self, [action](MediationAds& ads) { (ads.*action)(); }); };
    };
    auto nothing = [](const auto&...) {};
    engine::MediationVideoEvents events;
    events.loaded = on(&MediationAds::OnLoaded);
    events.loadFailed = on(&MediationAds::OnLoadFailed);
    events.videoStarted = nothing;
    // The end of the video and the reward event share one handler; whichever comes first counts as
    // the success.
    events.videoEnded = on(&MediationAds::OnShowSucceeded);
    events.playbackFailed = on(&MediationAds::OnPlaybackFailed);
    events.clicked = nothing;
    events.rewarded = on(&MediationAds::OnShowSucceeded);
    events.closed = on(&MediationAds::OnClosed);
    engine::MediationSdk::SetVideoEvents(std::move(events));
    // The SDK loads this placement by itself, so LoadReward only asks whether a video is ready.
    engine::MediationSdk::AddAutoLoadPlacements({_rewardID});
}

void MediationAds::LoadReward(const std::string&)
{
    // When none is ready the state stays Begin, and the request waits for OnLoaded, OnLoadFailed
    // or the manager's time limit.
    if (engine::MediationSdk::IsReady(_rewardID))
        Transition(AdsState::Begin, AdsState::LoadComplete);
}

void MediationAds::ShowReward(const std::string& id)
{
    // Asked again because the manager shows in a later step than it loads, and the video may no
    // longer be ready by then.
    if (!engine::MediationSdk::IsReady(_rewardID))
    {
        Transition(AdsState::LoadComplete, AdsState::Fail);
        return;
    }
    // Both flags are set before Show, so that the events of this video find them in place and
    // nothing carries over from the last one.
    _showing = true;
    _showSucceeded = false;
    // The id is the game's name for the place that asked; the network's placement is _rewardID for
    // all of them.
    engine::MediationSdk::EnterScenario(_rewardID, id);
    engine::MediationSdk::Show(_rewardID, {{"Scenario", id}});
}

void MediationAds::OnLoaded()
{
    FwDebug::Log("mediation: loaded");
    // A preload that finishes outside a waiting request finds no Begin and changes nothing.
    Transition(AdsState::Begin, AdsState::LoadComplete);
}

void MediationAds::OnLoadFailed()
{
    FwDebug::Log("mediation: load failed");
    // A background preload that fails while a video plays is not this request's failure.
    Transition(AdsState::Begin, AdsState::Fail);
}

void MediationAds::OnShowSucceeded()
{
    FwDebug::Log("mediation: video ended or rewarded");
    // Drops events outside a show and the second event of a pair. If the video end comes first, it
    // sets Succeed; the reward event that follows returns here, even if the manager has already
    // moved the state on.
    if (!_showing || _showSucceeded)
        return;
    _showSucceeded = true;
    Transition(AdsState::LoadComplete, AdsState::Succeed);
}

void MediationAds::OnPlaybackFailed()
{
    FwDebug::Log("mediation: playback failed");
    // A failure reported after the success is ignored, so a rewarded request is not handed to
    // another provider.
    if (!_showing || _showSucceeded)
        return;
    _showing = false;
    Transition(AdsState::LoadComplete, AdsState::Fail);
}

void MediationAds::OnClosed()
{
    FwDebug::Log("mediation: closed");
    if (!_showing)
        return;
    // Later events of this video are ignored until the next ShowReward.
    _showing = false;
    // Closing without a success ends the request unrewarded; after a success the state has already
    // moved and is left to the manager.
    if (!_showSucceeded)
        Transition(AdsState::LoadComplete, AdsState::End);
}
