#pragma once

#include "engine/sdk/AdServiceSdk.h"
#include "services/ads/AdsBase.h"

#include <memory>
#include <string>

/// The last provider of the chain: the engine maker's ad service. A rewarded placement is loaded on request and
/// then shown; only a show that completed rewards, one skipped ends the request without a reward. Its listeners may
/// be called on the service's thread: they only move the state. Make it with std::make_shared.
class EngineNetworkAds : public AdsBase, public std::enable_shared_from_this<EngineNetworkAds>
{
public:
    static constexpr const char* RewardedAndroid = "Rewarded_Android";
    static constexpr const char* RewardedIos = "Rewarded_iOS";

    /// The listener of one load or show; it holds the provider, so a late answer never writes freed memory.
    struct AdsListener
    {
        std::shared_ptr<AdsBase> ads;
        engine::AdServiceLoadListener ForLoad() const;
        engine::AdServiceShowListener ForShow() const;
    };

    /// Reads its game identifiers (services.json).
    EngineNetworkAds();

    std::string _androidID;
    std::string _iosID;
    std::string _rewardAndoridID = RewardedAndroid;
    std::string _rewardIosID = RewardedIos;

    const char* Name() const override { return "engine ad service"; }

    /// Starts the service where the platform has it, test mode off; without it, or with a bad setting, its start
    /// counts as failed.
    void Init() override;
    /// Loads the placement, unless an ad of the service is on screen (the request then waits out its time).
    void LoadReward(const std::string& id) override;
    /// Shows the placement; Fail at once while another ad of the service is on screen.
    void ShowReward(const std::string& id) override;

private:
    std::string _settingsProblem;
};
