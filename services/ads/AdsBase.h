#pragma once

#include "services/ads/AdsType.h"

#include <atomic>
#include <map>
#include <memory>
#include <string>

/// Base of every advertising provider, one per network. The ad manager drives a request through `adsState`; the
/// provider and its SDK's listeners move it on. Listeners that an SDK calls on its own thread change the state only
/// through Transition, one 32-bit value written and read whole, so a late or stray event cannot undo a newer state.
class AdsBase
{
public:
    using IdMap = std::shared_ptr<std::map<std::string, std::string>>;

    virtual ~AdsBase() = default;

    /// Placement name the game asks for -> the network's identifier for it, per kind; null until filled.
    IdMap _splashIDs;
    IdMap _bannerIDs;
    IdMap _interstitialIDs;
    IdMap _rewardIDs;
    IdMap _fullScreenVideoIDs;
    /// The provider that takes over a failed request; null at the end of the chain. The manager owns both.
    AdsBase* nextAds = nullptr;
    /// The request state (None at construction); any thread may read and change it.
    std::atomic<AdsState> adsState{AdsState::None};

    /// A short name for the log (never an identifier of the network).
    virtual const char* Name() const = 0;

    virtual void Init() {}
    virtual void LoadSplash(const std::string&) {}
    virtual void LoadBanner(const std::string&) {}
    virtual void LoadInterstitial(const std::string&) {}
    virtual void LoadReward(const std::string&) {}
    virtual void LoadFullScreenVideo(const std::string&) {}
    virtual void ShowSplash(const std::string&) {}
    virtual void ShowBanner(const std::string&) {}
    virtual void ShowInterstitial(const std::string&) {}
    virtual void ShowReward(const std::string&) {}
    virtual void ShowFullScreenVideo(const std::string&) {}
    virtual void InitSplash() {}
    virtual void InitBanner() {}
    virtual void InitInterstitial() {}
    virtual void InitReward() {}
    virtual void InitFullScreenVideo() {}

    /// Runs the Init of each kind whose map is set, in kind order; a provider calls it once its SDK has started.
    void InitAdsConfig();

    AdsState State() const { return adsState.load(); }
    void SetState(AdsState state) { adsState.store(state); }
    /// Moves the state from `from` to `to`; false (and no change) when it is not `from`.
    bool Transition(AdsState from, AdsState to) { return adsState.compare_exchange_strong(from, to); }

    /// True once the provider's start has failed for good (a bad setting, a refused start, no service on the
    /// platform): its loads fail at once instead of waiting out the time test.
    bool StartFailed() const { return _startFailed.load(); }

protected:
    void MarkStartFailed() { _startFailed.store(true); }

private:
    std::atomic<bool> _startFailed{false};
};
