#pragma once

#include "engine/core/Ref.h"
#include "services/ads/AdsBase.h"

#include <functional>
#include <string>

class AdsManager;

/// The first provider of the chain: an ad-mediation network whose rewarded videos load by themselves in the
/// background. Every SDK event is re-posted to the main loop (through the ad manager's handle, so it is dropped
/// once the manager is gone) before it touches the state.
///
/// One show is one outcome: the first of the video-end and reward events succeeds, a show closed before either
/// ends the request without a reward, and load events matter only while the request waits for its video.
class MediationAds : public AdsBase
{
public:
    /// The game's placements, each mapped to itself; they reach the network as the show's scenario.
    static constexpr const char* Placements[] = {"menu_dress",       "gift",         "pet", "backpack_dilatation",
                                                 "stash_dilatation", "death_penalty"};

    /// Reads its settings (services.json); `manager` is the ad manager, whose handle carries the re-posted events.
    explicit MediationAds(engine::Ref<AdsManager> manager);

    std::string _androidAppID;
    std::string _androidAppKey;
    std::string _iosAppID;
    std::string _iosAppKey;
    std::string _rewardID;

    const char* Name() const override { return "mediation"; }

    /// Fills the placements, hands the network its test data, channels and debug switch, and starts it. With a bad
    /// setting it does not start and its start counts as failed.
    void Init() override;
    /// The network has started: InitAdsConfig (which starts the rewarded kind).
    void initSuccess();
    /// The network refused to start: requests begin at the next provider from now on.
    void initFail(const std::string& message);
    /// Subscribes the event handlers and puts the placement on the network's auto-load list.
    void InitReward() override;
    /// LoadComplete at once when the auto-loaded video is ready; otherwise the load event will tell.
    void LoadReward(const std::string& id) override;
    /// Shows the ready video with the scenario `id`; Fail at once when none is ready.
    void ShowReward(const std::string& id) override;

    /// Runs `action` on `ads` on the main thread at the end of the frame, unless the ad manager (which owns `ads`)
    /// is gone by then. Any thread; `manager` is a copy of a handle taken on the main thread.
    static void Callback(const engine::Ref<AdsManager>& manager, MediationAds* ads,
                         std::function<void(MediationAds&)> action);

private:
    void OnLoaded();
    void OnLoadFailed();
    void OnShowSucceeded();
    void OnPlaybackFailed();
    void OnClosed();

    engine::Ref<AdsManager> _manager;
    std::string _customDataKey;
    std::string _customDataValue;
    std::string _channel;
    std::string _subChannel;
    bool _debugLog = true;
    std::string _settingsProblem;
    // The show in progress (main thread only).
    bool _showing = false;
    bool _showSucceeded = false;
};
