#pragma once

#include "engine/core/Routine.h"
#include "framework/world/SingletonManager.h"
#include "services/ads/AdsBase.h"
#include "services/ads/BoundCallback.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

/// A reward callback: it runs on the main thread once the ad has rewarded the player, and only while its screen
/// lives (`AdsReward(this, [](UIBackpack& self) { ... })`).
using AdsReward = BoundCallback<>;

/// The single ad manager: screens ask it for an ad with a placement name and a reward; it hands the request to a
/// provider and follows the provider's state once per frame, at the end of the frame: load, show, reward, or hand
/// the request to the next provider of the chain. The player sees only the ad and the toasts "Error" and "TimeOut".
///
/// One request runs at a time, through one step routine; a request asked for while one runs is refused silently.
/// The 3-second time test applies only while the provider is loading: a show that runs long is not failed over, so
/// a watched ad never leads to a second ad or a second reward.
class AdsManager : public SingletonManager<AdsManager>
{
    ENGINE_COMPONENT(AdsManager, ManagerBase)
public:
    using AdsFunc = std::function<void(const std::string&)>;

    /// Game seconds a provider has to load its ad before the request passes on.
    static constexpr double LoadTimeLimit = 3.0;
    /// Real seconds a shown ad has to report how it ended (twice the longest rewarded video, 60 s) before the
    /// request ends without a reward; it is not handed on, as an ad may be on screen.
    static constexpr double ShowTimeLimit = 120.0;

    AdsManager();
    ~AdsManager() override;

    bool _adsInit = false;
    /// Where screens send their requests; null until the chain is built.
    AdsBase* mainAds = nullptr;

    // The current request.
    std::string _adsId;
    AdsReward _callback;
    AdsType _adsType = AdsType::Reward;
    /// Game time at which the request began on its current provider, seconds.
    float _time = 0;
    /// The provider state the last step acted on.
    AdsState _adsState = AdsState::None;
    AdsFunc _loadFunc;
    AdsFunc _showFunc;

    /// Builds and starts the chain once per process: mediation, then the store's network, then the engine maker's
    /// ad service; `mainAds` is the mediation provider, or the next one when its start has already failed. Without
    /// a settings file it builds none.
    void InitCN();
    /// Builds no chain: only marks the layer started when the network is reachable. Nothing calls it.
    void InitOther();
    /// Asks `ads` (screens pass `mainAds`) for an ad of `adsType` for the placement `id`; `callback` runs once the
    /// ad has rewarded. Toast "Error" without a provider or a network, or when the request has passed a chain
    /// none of whose providers could start; refused silently while a request runs.
    void Play(AdsBase* ads, AdsType adsType, const std::string& id, AdsReward callback);
    /// The step routine of the running request: one step at the end of each frame until the request is over.
    engine::Routine MainAdsState(AdsBase* ads);

    /// True while a request runs (its step routine may have been stopped from outside, which ends it).
    bool Busy() const { return _running && _routine.Running(); }
    /// The providers of the chain, in chain order (empty before InitCN).
    const std::vector<std::shared_ptr<AdsBase>>& Providers() const { return _providers; }
    /// Adds a provider to those the manager owns (InitCN does; tests build chains of their own).
    AdsBase* Own(std::shared_ptr<AdsBase> provider);

private:
    void Begin(AdsBase* ads);
    /// One step; false when the request is over.
    bool Step(AdsBase*& ads);
    bool Act(AdsBase*& ads, AdsState state);
    bool HandOn(AdsBase*& ads);
    /// Every provider of the request's chain has failed its start.
    bool NoneStarted() const;
    void Call(const AdsFunc& func, AdsBase* ads, const char* what);
    void Reward();
    void Finish();
    static void Toast(const std::string& text);

    std::vector<std::shared_ptr<AdsBase>> _providers;
    bool _running = false;
    bool _rewarded = false;
    /// The provider the request was asked of: the head of its chain.
    AdsBase* _first = nullptr;
    double _showTime = 0;
    engine::RoutineHandle _routine;
};
