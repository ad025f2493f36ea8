#pragma once

// Boots the engine with an empty scene holding the hint screen (for the toasts) and starts the world; frames are
// stepped at an exact binary step, as the host steps them: an SDK answer on the SDK thread runs in the frame it falls
// due, and what its listener posts runs at that frame's posted-actions step.

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/sdk/AdServiceSdk.h"
#include "engine/sdk/AndroidBridge.h"
#include "engine/sdk/MediationSdk.h"
#include "engine/sdk/SdkDispatcher.h"
#include "engine/sdk/ServiceSettings.h"
#include "engine/sdk/StoreAdSdk.h"
#include "engine/ui/Text.h"
#include "framework/managers/UIBase.h"
#include "framework/world/World.h"
#include "services/ads/AdsManager.h"
#include "support/EngineHarness.h"
#include "ui/popups/UIHint.h"

#include <string>
#include <thread>
#include <vector>

namespace servicestest
{
/// A screen that asks for ads as the game's screens do, and counts its rewards with the thread each came on.
class RewardScreen : public UIBase
{
    ENGINE_COMPONENT(RewardScreen, UIBase)
public:
    int rewards = 0;
    bool offMain = false;

    AdsReward Reward()
    {
        std::thread::id main = std::this_thread::get_id();
        return AdsReward(this,
                         [main](RewardScreen& self)
                         {
                             ++self.rewards;
                             self.offMain = self.offMain || std::this_thread::get_id() != main;
                         });
    }
};

inline void RegisterProbes()
{
    engine::TypeRegistry::Register<RewardScreen>();
}

/// Answers of every simulated network on the main thread or the SDK thread, after `delay` real seconds.
inline void AllNetworks(engine::SdkThread thread, float delay = 0.25f)
{
    for (engine::AdSimulation* sim :
         {&engine::MediationSdk::Simulation(), &engine::StoreAdSdk::Simulation(), &engine::AdServiceSdk::Simulation()})
    {
        sim->thread = thread;
        sim->delay = delay;
    }
}

class ServicesHarness : public testsupport::EngineHarness
{
public:
    ServicesHarness()
    {
        RegisterProbes();
        engine::SceneObject* hintObject = Create("Hint");
        hint = hintObject->AddComponent<UIHint>();
        engine::SceneObject* toast = Create("Toast", hintObject);
        hint->show2 = toast;
        hint->content2 = Create("Text", toast)->AddComponent<engine::Text>();
        hint->show1 = Create("Dialog", hintObject);
        engine::SceneObject* screenObject = Create("Screen");
        screen = screenObject->AddComponent<RewardScreen>();
        World::RuntimeInitializeInitialize();
        Frame();
    }

    AdsManager& Ads() { return *AdsManager::Instance(); }

    /// Frames of the harness's step for `seconds` of real time.
    void Run(float seconds)
    {
        for (float t = 0; t < seconds; t += Step)
            Tick();
    }
    void Tick() { Frame(); }
    /// Runs until the ad manager has no request, at most `limit` seconds; false when one still runs.
    bool RunUntilIdle(float limit = 10)
    {
        for (float t = 0; t < limit; t += Step)
        {
            Tick();
            if (!Ads().Busy())
                return true;
        }
        return false;
    }

    /// Asks the chain's head for a rewarded ad, as a screen does.
    void Ask(const std::string& placement = "backpack_dilatation", RewardScreen* from = nullptr)
    {
        RewardScreen* s = from ? from : screen;
        Ads().Play(Ads().mainAds, AdsType::Reward, placement, s->Reward());
    }

    /// The text of the latest toast ("" when none was shown).
    std::string LastToast() const { return hint->content2->GetText(); }
    bool ToastShown() const { return hint->show2.Get() && hint->show2->OwnActive(); }

    UIHint* hint = nullptr;
    RewardScreen* screen = nullptr;
};
} // namespace servicestest
