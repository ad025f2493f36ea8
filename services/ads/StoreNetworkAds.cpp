/*
 * Runs one rewarded video at a time on the store's ad network and turns the SDK's answers into
 * state changes of the ad request. The constructor reads the settings, Init starts the network,
 * and InitSuccess follows on the main loop. LoadReward then creates a video that ShowReward plays,
 * both sharing _rewardVideoAd. The object must be owned by a shared_ptr, since its callbacks are
 * built from weak_from_this and shared_from_this.
 */
#include "services/ads/StoreNetworkAds.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/sdk/ServiceSettings.h"
#include "framework/util/FwDebug.h"

StoreNetworkAds::StoreNetworkAds()
{
    const engine::StoreAdSettings& s = engine::ServiceSettings::Get().storeAds;
    _rewardID = s.rewardSpaceId;
    Media_Id = s.mediaId;
    Media_Key = s.mediaKey;
    StoreClientId = s.clientId;
    // The first problem is only stored here; Init logs it and marks the start as failed, so
    // construction itself never reports anything.
    std::vector<std::string> problems = engine::CheckSettings(s);
    if (!problems.empty())
        _settingsProblem = problems.front();
}

void StoreNetworkAds::Init()
{
    if (!_settingsProblem.empty())
    {
        engine::Log::Warning("the store ad network does not start: " + _settingsProblem);
        MarkStartFailed();
        return;
    }
    engine::StoreAdConfig config;
    config.mediaId = Media_Id;
    config.mediaName = Media_Name;
    config.mediaKey = Media_Key;
    config.mediaVersion = std::string(Media_Version); // a move: g++ 12 at -O3 reports a false overlap in the copy
    config.channel = Channel;
    config.clientId = StoreClientId;
    config.debugLog = false;
    config.shakeEnabled = true;
    // A weak handle, so a pending start answer does not keep the provider alive; if it is gone
    // when the posted step runs, InitSuccess is skipped.
    std::weak_ptr<StoreNetworkAds> self = weak_from_this();
    engine::StoreAdSdk::Init(config, this,
                             [self]
                             {
                                 // The SDK may answer on its thread; the provider's own work runs on the main one.
                                 engine::Engine::Post(
                                     [self]
                                     {
                                         if (auto ads = self.lock())
                                             ads->InitSuccess();
                                     });
                             });
    engine::Log::Message("store ad network: started");
}

void StoreNetworkAds::InitSuccess()
{
    FwDebug::Log("store network: start finished");
    InitAdsConfig();
}

void StoreNetworkAds::LoadReward(const std::string&)
{
    // Returns without moving the state, so the request stays in Begin instead of failing.
    if (!engine::StoreAdSdk::IsStarted())
    {
        FwDebug::Log("store network: load before the start finished");
        return;
    }
    // The held video is disposed of before its replacement is made, so each load starts from a
    // fresh object with its own listener.
    if (_rewardVideoAd)
    {
        _rewardVideoAd->Dispose();
        _rewardVideoAd.reset();
    }
    _rewardVideoAd = engine::StoreAdSdk::CreateRewardVideoAd({_rewardID, RewardName, 1});
    // The listener holds the provider: a late answer writes a state that nobody reads, never freed memory.
    std::shared_ptr<AdsBase> ads = shared_from_this();
    engine::StoreAdLoadListener listener;
    listener.onError = [ads](int, const std::string&) { ads->Transition(AdsState::Begin, AdsState::Fail); };
    listener.onLoaded = [ads] { ads->Transition(AdsState::Begin, AdsState::LoadComplete); };
    listener.onCached = [] {};
    _rewardVideoAd->Load(std::move(listener));
}

void StoreNetworkAds::ShowReward(const std::string&)
{
    if (!engine::StoreAdSdk::IsStarted() || !_rewardVideoAd)
    {
        FwDebug::Log("store network: nothing to show");
        Transition(AdsState::LoadComplete, AdsState::Fail);
        return;
    }
    std::shared_ptr<AdsBase> ads = shared_from_this();
    // Close and skip share this ending. It names LoadComplete as the state to leave, so a close
    // that follows a verified reward finds Succeed and must not turn it into End.
    auto endWithoutReward = [ads] { ads->Transition(AdsState::LoadComplete, AdsState::End); };
    engine::StoreAdInteractionListener listener;
    listener.onRewardVerified = [ads](bool verified, int, const std::string&, int, const std::string&)
    { ads->Transition(AdsState::LoadComplete, verified ? AdsState::Succeed : AdsState::End); };
    listener.onVideoError = [ads] { ads->Transition(AdsState::LoadComplete, AdsState::Fail); };
    listener.onShown = [] {};
    listener.onClicked = [] {};
    listener.onClosed = endWithoutReward;
    listener.onSkipped = endWithoutReward;
    listener.onVideoComplete = [] {};
    _rewardVideoAd->Show(std::move(listener));
}
