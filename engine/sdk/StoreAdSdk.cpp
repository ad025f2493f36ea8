/*
 * Simulates the store's ad network: outcomes are passed to sdkdetail::Answer with the delay and
 * thread that the simulation names. A load succeeds only after Init has marked the network
 * started, and a show only after a load has marked the ad loaded. Network state sits in one static
 * record, while the loaded and disposed flags belong to each ad. Load and Show listeners are
 * called only if their ad still exists and is not disposed when the answer runs.
 */
#include "engine/sdk/StoreAdSdk.h"

#include "engine/core/ThreadCheck.h"
#include "engine/sdk/SdkAnswerDetail.h"

namespace engine
{
namespace
{
// Sent for both load failures, so a listener can tell them apart only by the message.
constexpr int NoFillCode = 40001;

struct State
{
    // Empty until Simulation() first needs it, so settings put in place before then are still
    // picked up.
    std::optional<AdSimulation> simulation;
    StoreAdConfig config;
    std::optional<StoreAdPrivacyAnswers> privacy;
    bool started = false;
    int loads = 0;
    int shows = 0;
};

State& S()
{
    static State state;
    return state;
}

StoreAdPrivacyAnswers Ask(const StoreAdPrivacyController& c)
{
    // The initializers fill the struct by position and run left to right. Swapping two
    // neighbouring bool answers would still compile, so keep this order equal to the member order.
    return {c.CanUseLocation(),
            c.Location(),
            c.CanUsePhoneState(),
            c.Imei(),
            c.CanUseWifiState(),
            c.CanWriteExternalStorage(),
            c.Oaid(),
            c.CanReadInstalledPackages(),
            c.CanUseAndroidId(),
            c.CustomUser()};
}
} // namespace

void StoreAdSdk::Init(const StoreAdConfig& config, const StoreAdPrivacyController* privacy,
                      std::function<void()> onStarted)
{
    ENGINE_MAIN_THREAD_ONLY("StoreAdSdk::Init");
    State& s = S();
    s.config = config;
    s.privacy.reset();
    if (privacy)
        s.privacy = Ask(*privacy);
    const AdSimulation& sim = Simulation();
    // Fail and Never look the same to the caller: onStarted is not called and no error is
    // reported.
    if (sim.start == SdkAnswer::Succeed)
        sdkdetail::Answer(
            sim.delay, sim.thread, [] { S().started = true; }, [onStarted] { sdkdetail::Call(onStarted); });
}

bool StoreAdSdk::IsStarted()
{
    return S().started;
}

std::shared_ptr<StoreRewardVideoAd> StoreAdSdk::CreateRewardVideoAd(const StoreAdRequest& request)
{
    ENGINE_MAIN_THREAD_ONLY("StoreAdSdk::CreateRewardVideoAd");
    return std::make_shared<StoreRewardVideoAd>(request);
}

void StoreRewardVideoAd::Load(StoreAdLoadListener listener)
{
    ENGINE_MAIN_THREAD_ONLY("StoreRewardVideoAd::Load");
    ++S().loads;
    const AdSimulation& sim = StoreAdSdk::Simulation();
    // A weak pointer lets a pending answer outlive the ad without keeping it alive. It needs an ad
    // owned by a shared_ptr, as CreateRewardVideoAd makes; otherwise it is empty and no listener
    // is called.
    std::weak_ptr<StoreRewardVideoAd> self = weak_from_this();
    auto alive = [self]
    {
        auto ad = self.lock();
        return ad && !ad->m_disposed;
    };
    // The start check comes first, so a network that has not started answers with an error even
    // when the load answer is Never.
    if (!StoreAdSdk::IsStarted() || sim.load == SdkAnswer::Fail)
    {
        std::string message = StoreAdSdk::IsStarted() ? "no ad to show" : "the ad network has not started";
        sdkdetail::Answer(sim.delay, sim.thread, {},
                          [listener, alive, message]
                          {
                              if (alive())
                                  sdkdetail::Call(listener.onError, NoFillCode, message);
                          });
        return;
    }
    if (sim.load == SdkAnswer::Never)
        return;
    sdkdetail::Answer(
        sim.delay, sim.thread,
        [self]
        {
            if (auto ad = self.lock())
                ad->m_loaded = true;
        },
        [listener, alive]
        {
            if (!alive())
                return;
            sdkdetail::Call(listener.onLoaded);
            sdkdetail::Call(listener.onCached);
        });
}

void StoreRewardVideoAd::Show(StoreAdInteractionListener listener)
{
    ENGINE_MAIN_THREAD_ONLY("StoreRewardVideoAd::Show");
    ++S().shows;
    const AdSimulation& sim = StoreAdSdk::Simulation();
    std::weak_ptr<StoreRewardVideoAd> self = weak_from_this();
    auto alive = [self]
    {
        auto ad = self.lock();
        return ad && !ad->m_disposed;
    };
    if (!m_loaded || m_disposed || sim.show == ShowAnswer::Fail)
    {
        sdkdetail::Answer(sim.delay, sim.thread, {},
                          [listener, alive]
                          {
                              if (alive())
                                  sdkdetail::Call(listener.onVideoError);
                          });
        return;
    }
    m_loaded = false; // a video is shown once
    if (sim.show == ShowAnswer::Never)
        return;
    // Copied now, so a later change to Simulation() does not alter an answer already under way.
    bool reward = sim.show == ShowAnswer::Reward;
    bool verified = sim.verified;
    std::string name = m_request.rewardName;
    int amount = m_request.rewardCount;
    sdkdetail::Answer(sim.delay, sim.thread, {},
                      [listener, alive]
                      {
                          if (alive())
                              sdkdetail::Call(listener.onShown);
                      });
    // The end is due at twice the delay: with 0.25 s, onShown comes at 0.25 s and the closing
    // events at 0.5 s. Either way onClosed is sent last.
    sdkdetail::Answer(sim.delay * 2, sim.thread, {},
                      [listener, alive, reward, verified, name, amount]
                      {
                          if (!alive())
                              return;
                          if (reward)
                          {
                              sdkdetail::Call(listener.onVideoComplete);
                              sdkdetail::Call(listener.onRewardVerified, verified, amount, name, 0, std::string());
                          }
                          else
                              sdkdetail::Call(listener.onSkipped);
                          sdkdetail::Call(listener.onClosed);
                      });
}

// The reference is writable and edits last until Reset, which destroys the value it refers to, so
// do not keep it across a Reset.
AdSimulation& StoreAdSdk::Simulation()
{
    auto& sim = S().simulation;
    if (!sim)
        sim = ServiceSettings::Get().storeAdsSimulation;
    return *sim;
}

const StoreAdConfig& StoreAdSdk::Config()
{
    return S().config;
}
const std::optional<StoreAdPrivacyAnswers>& StoreAdSdk::PrivacyAnswers()
{
    return S().privacy;
}
int StoreAdSdk::LoadCount()
{
    return S().loads;
}
int StoreAdSdk::ShowCount()
{
    return S().shows;
}

void StoreAdSdk::Reset()
{
    S() = State{};
}
} // namespace engine
