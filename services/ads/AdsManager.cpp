/*
 * Runs one ad request at a time as a state machine polled once per frame. Play records the request
 * and starts the routine; Step compares the provider's atomic state with the last one acted on,
 * and Act answers a change by loading, showing, rewarding or handing on. Providers answer by
 * moving their own state, possibly from another thread, so Step changes it only through Transition
 * and reads it again afterwards. Finish drops the request's callbacks once Step reports the end.
 */
#include "services/ads/AdsManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/sdk/AndroidBridge.h"
#include "engine/sdk/ServiceSettings.h"
#include "framework/util/FwDebug.h"
#include "services/ads/EngineNetworkAds.h"
#include "services/ads/MediationAds.h"
#include "services/ads/StoreNetworkAds.h"
#include "ui/popups/UIHint.h"

AdsManager::AdsManager() = default;
AdsManager::~AdsManager() = default;

void AdsManager::InitCN()
{
    if (_adsInit)
        return;
    // Set before the settings are looked up, so a start without a settings file is not tried
    // again.
    _adsInit = true;
    if (!engine::ServiceSettings::Get().found)
        return; // no network has its settings: the game runs without ads, and every request toasts "Error"
    auto* mediation = static_cast<MediationAds*>(Own(std::make_shared<MediationAds>(engine::Ref<AdsManager>(this))));
    AdsBase* store = Own(std::make_shared<StoreNetworkAds>());
    AdsBase* engineAds = Own(std::make_shared<EngineNetworkAds>());
    mediation->Init();
    mediation->nextAds = store;
    store->nextAds = engineAds;
    store->Init();
    engineAds->Init();
    // A start refused at once (a bad setting) leaves the chain to the next provider, as a later refusal does.
    mainAds = mediation->StartFailed() ? mediation->nextAds : mediation;
}

void AdsManager::InitOther()
{
    if (engine::Network::IsReachable() && !_adsInit)
        _adsInit = true;
}

AdsBase* AdsManager::Own(std::shared_ptr<AdsBase> provider)
{
    // The list holds the ownership. The raw pointer returned here and the nextAds links stay valid
    // while the list grows, because the providers themselves do not move.
    _providers.push_back(std::move(provider));
    return _providers.back().get();
}

void AdsManager::Play(AdsBase* ads, AdsType adsType, const std::string& id, AdsReward callback)
{
    if (!ads || !engine::Network::IsReachable())
    {
        Toast("Error");
        return;
    }
    // Both tests are needed: _running stays set when the routine is stopped from outside, and the
    // second test then lets the next request in.
    if (_running && _routine.Running())
    {
        FwDebug::Log("AdsManager: refused, a request is running", id);
        return;
    }
    auto kind = static_cast<std::int32_t>(adsType);
    // Checked before the fields of the request are overwritten. Begin's switch has no default, so
    // a kind of 5 would set no load or show function.
    if (kind < static_cast<std::int32_t>(AdsType::Splash) || kind > static_cast<std::int32_t>(AdsType::FullScreenVideo))
    {
        engine::Log::Warning("AdsManager::Play: no ad kind " + std::to_string(kind));
        Toast("Error");
        return;
    }
    _adsId = id;
    _callback = std::move(callback);
    _adsType = adsType;
    _rewarded = false;
    _first = ads;
    _running = true;
    Begin(ads);
    _routine = StartRoutine(MainAdsState(ads));
}

// Puts the request on one provider; Play calls it for the head of the chain and HandOn for each
// successor, so each gets the full load time. If three providers time out in turn, a little over 3
// + 3 + 3 = 9 game seconds pass.
void AdsManager::Begin(AdsBase* ads)
{
    _adsState = AdsState::None;
    _time = static_cast<float>(engine::Time::GameTime());
    // An unconditional store, because the provider may still hold Fail from an earlier request.
    ads->SetState(AdsState::Begin);
    switch (_adsType)
    {
    case AdsType::Splash:
        _loadFunc = [ads](const std::string& id) { ads->LoadSplash(id); };
        _showFunc = [ads](const std::string& id) { ads->ShowSplash(id); };
        break;
    case AdsType::Banner:
        _loadFunc = [ads](const std::string& id) { ads->LoadBanner(id); };
        _showFunc = [ads](const std::string& id) { ads->ShowBanner(id); };
        break;
    case AdsType::Interstitial:
        _loadFunc = [ads](const std::string& id) { ads->LoadInterstitial(id); };
        _showFunc = [ads](const std::string& id) { ads->ShowInterstitial(id); };
        break;
    case AdsType::Reward:
        _loadFunc = [ads](const std::string& id) { ads->LoadReward(id); };
        _showFunc = [ads](const std::string& id) { ads->ShowReward(id); };
        break;
    case AdsType::FullScreenVideo:
        _loadFunc = [ads](const std::string& id) { ads->LoadFullScreenVideo(id); };
        _showFunc = [ads](const std::string& id) { ads->ShowFullScreenVideo(id); };
        break;
    }
}

engine::Routine AdsManager::MainAdsState(AdsBase* ads)
{
    for (;;)
    {
        co_await engine::EndOfFrame();
        // Stays false when Step throws, so the exception ends the request and Finish still runs.
        bool goOn = false;
        try
        {
            goOn = Step(ads);
        }
        catch (const std::exception& e)
        {
            // A failing step must not leave the layer busy for the rest of the process.
            engine::Engine::ReportException(e);
        }
        if (!goOn)
        {
            Finish();
            co_return;
        }
    }
}

bool AdsManager::Step(AdsBase*& ads)
{
    AdsState state = ads->State();
    bool loading = state == AdsState::None || state == AdsState::Begin;
    // Both must be LoadComplete: the provider gets there first, and _showTime belongs to this show
    // only after Act has handled that state.
    bool showing = state == AdsState::LoadComplete && _adsState == AdsState::LoadComplete;
    // A request begun at game time 10.0 is still loading at 13.0 and times out in the first step
    // after that.
    if (loading && engine::Time::GameTime() - _time > LoadTimeLimit)
    {
        if (ads->Transition(state, AdsState::Fail))
        {
            FwDebug::Log("TimeOut");
            Toast("TimeOut");
        }
        // If the provider answered between the read and the Transition, nothing was changed and no
        // toast shown; the step then goes on with that answer, for example LoadComplete.
        state = ads->State();
    }
    else if (showing && engine::Time::RealTime() - _showTime > ShowTimeLimit)
    {
        if (ads->Transition(AdsState::LoadComplete, AdsState::End))
            Toast("TimeOut");
        state = ads->State();
    }
    if (state == AdsState::Succeed && _rewarded)
    {
        // A second success of one request (a provider reporting twice) ends it; it never rewards again.
        ads->Transition(AdsState::Succeed, AdsState::End);
        state = ads->State();
    }
    // Acting only on a change is what makes load and show run once per provider instead of in each
    // frame.
    if (state == _adsState)
        return true;
    _adsState = state;
    FwDebug::Log("AdsManager:", ads->Name(), AdsStateName(state));
    return Act(ads, state);
}

bool AdsManager::Act(AdsBase*& ads, AdsState state)
{
    switch (state)
    {
    case AdsState::None:
        ads->Transition(AdsState::None, AdsState::Begin);
        return true;
    case AdsState::Begin:
        FwDebug::Log("LoadReward");
        // The load is skipped for a provider that cannot start; the next step sees Fail and hands
        // the request on.
        if (ads->StartFailed())
            ads->Transition(AdsState::Begin, AdsState::Fail);
        else
            Call(_loadFunc, ads, "load");
        return true;
    case AdsState::LoadComplete:
        FwDebug::Log("ShowReward");
        // Taken before the show is called, so the show limit also covers the call itself.
        _showTime = engine::Time::RealTime();
        Call(_showFunc, ads, "show");
        return true;
    case AdsState::Succeed:
        Reward();
        // End is acted on in the next step, which closes the request; until then _running stays
        // set and the callback is kept.
        ads->Transition(AdsState::Succeed, AdsState::End);
        return true;
    case AdsState::End:
        ads->Transition(AdsState::End, AdsState::None);
        return false;
    case AdsState::Fail:
        return HandOn(ads);
    }
    return false;
}

bool AdsManager::HandOn(AdsBase*& ads)
{
    AdsBase* next = ads->nextAds;
    if (!next)
    {
        // The end of the chain: the request is dropped, the provider keeps Fail. When no provider of the chain could
        // start, the player is told, as for a request without a chain.
        if (NoneStarted())
            Toast("Error");
        return false;
    }
    if (!engine::Network::IsReachable())
    {
        Toast("Error");
        return false;
    }
    // The reference leads back to the routine's own variable, so the next step polls the new
    // provider.
    ads = next;
    Begin(next);
    return true;
}

bool AdsManager::NoneStarted() const
{
    // Walks from the provider the request was asked of, not from the current one, which at this
    // point is the last of the chain.
    for (const AdsBase* p = _first; p; p = p->nextAds)
        if (!p->StartFailed())
            return false;
    return true;
}

void AdsManager::Call(const AdsFunc& func, AdsBase* ads, const char* what)
{
    if (!func)
        return;
    try
    {
        func(_adsId);
        return;
    }
    catch (const std::exception&)
    {
    }
    catch (...)
    {
    }
    // The exception's text may carry what the SDK was given, so only the step is named.
    engine::Log::Warning(std::string("ad provider ") + ads->Name() + ": the " + what +
                         " failed with an exception; the request goes on to the next provider");
    // Overwrites whatever state the provider reached before it threw, so the next step is certain
    // to find a failure unless a listener moves it first.
    ads->SetState(AdsState::Fail);
}

void AdsManager::Reward()
{
    if (_rewarded)
        return;
    // Set before the callback runs, so a callback that throws is not run a second time.
    _rewarded = true;
    engine::Engine::Guard([this] { _callback(); });
}

void AdsManager::Finish()
{
    _running = false;
    _first = nullptr;
    // Releases what the callback captured; the provider's state is left as it is, and Begin sets
    // it anew.
    _callback = {};
    _loadFunc = {};
    _showFunc = {};
}

void AdsManager::Toast(const std::string& text)
{
    if (UIHint* hint = UIHint::Instance())
        hint->Show2(text);
}
