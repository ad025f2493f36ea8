#pragma once

#include "engine/sdk/ServiceSettings.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine
{
/// The configuration of the store's ad network.
struct StoreAdConfig
{
    std::int64_t mediaId = 0;
    std::string mediaName{};
    std::string mediaKey{};
    std::string mediaVersion{};
    std::string channel{};
    std::string clientId{};
    bool debugLog = false;
    bool shakeEnabled = true;
};

/// The app's answers to the store SDK's questions about device data (asked once, at Init).
class StoreAdPrivacyController
{
public:
    virtual ~StoreAdPrivacyController() = default;
    virtual bool CanUseLocation() const = 0;
    /// A location to use instead of the device's (latitude, longitude), or none.
    virtual std::optional<std::pair<double, double>> Location() const = 0;
    virtual bool CanUsePhoneState() const = 0;
    virtual std::string Imei() const = 0;
    virtual bool CanUseWifiState() const = 0;
    virtual bool CanWriteExternalStorage() const = 0;
    virtual std::string Oaid() const = 0;
    virtual bool CanReadInstalledPackages() const = 0;
    virtual bool CanUseAndroidId() const = 0;
    /// A custom user record, or none.
    virtual std::optional<std::string> CustomUser() const = 0;
};

/// The answers the SDK received, recorded for tests.
struct StoreAdPrivacyAnswers
{
    bool canUseLocation = false;
    std::optional<std::pair<double, double>> location{};
    bool canUsePhoneState = false;
    std::string imei{};
    bool canUseWifiState = false;
    bool canWriteExternalStorage = false;
    std::string oaid{};
    bool canReadInstalledPackages = false;
    bool canUseAndroidId = false;
    std::optional<std::string> customUser{};
};

struct StoreAdRequest
{
    std::int32_t spaceId = 0;
    std::string rewardName{};
    int rewardCount = 1;
};

struct StoreAdLoadListener
{
    std::function<void(int code, const std::string& message)> onError;
    std::function<void()> onLoaded;
    std::function<void()> onCached;
};

struct StoreAdInteractionListener
{
    std::function<void(bool verified, int amount, const std::string& name, int code, const std::string& message)>
        onRewardVerified;
    std::function<void()> onVideoError;
    std::function<void()> onShown;
    std::function<void()> onClicked;
    std::function<void()> onClosed;
    std::function<void()> onSkipped;
    std::function<void()> onVideoComplete;
};

/// One rewarded video of the store's ad network: load it, then show it. A disposed ad answers nothing more.
class StoreRewardVideoAd : public std::enable_shared_from_this<StoreRewardVideoAd>
{
public:
    explicit StoreRewardVideoAd(StoreAdRequest request) : m_request(std::move(request)) {}

    const StoreAdRequest& Request() const { return m_request; }
    void Load(StoreAdLoadListener listener);
    void Show(StoreAdInteractionListener listener);
    void Dispose() { m_disposed = true; }
    bool IsDisposed() const { return m_disposed; }
    bool IsLoaded() const { return m_loaded; }

private:
    StoreAdRequest m_request;
    bool m_loaded = false;
    std::atomic<bool> m_disposed = false; // read by answers on the SDK's thread
};

/// A simulated store ad network: Init starts it (answering through `onStarted`), then rewarded videos are made
/// from requests, loaded and shown. Answers follow Simulation(). Call it from the main thread.
class StoreAdSdk
{
public:
    /// `privacy` is asked at once; it is not kept.
    static void Init(const StoreAdConfig& config, const StoreAdPrivacyController* privacy,
                     std::function<void()> onStarted);
    static bool IsStarted();
    static std::shared_ptr<StoreRewardVideoAd> CreateRewardVideoAd(const StoreAdRequest& request);

    static AdSimulation& Simulation();

    static const StoreAdConfig& Config();
    static const std::optional<StoreAdPrivacyAnswers>& PrivacyAnswers();
    static int LoadCount();
    static int ShowCount();

    static void Reset();

private:
    friend class StoreRewardVideoAd;
};
} // namespace engine
