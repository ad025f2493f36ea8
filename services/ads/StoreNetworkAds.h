#pragma once

#include "engine/sdk/StoreAdSdk.h"
#include "services/ads/AdsBase.h"

#include <cstdint>
#include <memory>
#include <string>

/// The second provider of the chain: the game store's own rewarded-video network. Each request loads one new video
/// and shows it once loaded; only a verified reward rewards, and a video skipped, closed early or not verified ends
/// the request without a reward. Its listeners may be called on the SDK's thread: they only move the state, and
/// they hold the provider, so a late one never writes freed memory. Make it with std::make_shared.
class StoreNetworkAds : public AdsBase,
                        public engine::StoreAdPrivacyController,
                        public std::enable_shared_from_this<StoreNetworkAds>
{
public:
    static constexpr const char* Media_Name = "Blightgate";
    static constexpr const char* Media_Version = "1";
    static constexpr const char* Channel = "none";
    static constexpr const char* RewardName = "激励";

    /// Reads its identifiers and key (services.json).
    StoreNetworkAds();

    std::int32_t _rewardID = 0;
    std::shared_ptr<engine::StoreRewardVideoAd> _rewardVideoAd;
    std::int64_t Media_Id = 0;
    std::string Media_Key;
    std::string StoreClientId;

    const char* Name() const override { return "store network"; }

    /// Starts the network (with a bad setting it does not, and its start counts as failed) and writes the start
    /// notice to the log.
    void Init() override;
    void InitSuccess();
    /// Loads a new video (disposing of the one held); with the network not yet started the request waits.
    void LoadReward(const std::string& id) override;
    /// Shows the loaded video; Fail at once when there is none or the network has not started.
    void ShowReward(const std::string& id) override;

    // The privacy answers.
    bool CanUseLocation() const override { return true; }
    std::optional<std::pair<double, double>> Location() const override { return std::nullopt; }
    bool CanUsePhoneState() const override { return true; }
    std::string Imei() const override { return ""; }
    bool CanUseWifiState() const override { return true; }
    bool CanWriteExternalStorage() const override { return true; }
    std::string Oaid() const override { return ""; }
    bool CanReadInstalledPackages() const override { return false; }
    bool CanUseAndroidId() const override { return true; }
    std::optional<std::string> CustomUser() const override { return std::nullopt; }

private:
    std::string _settingsProblem;
};
