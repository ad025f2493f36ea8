/*
 * Ties the simulated SDKs to the engine: the dispatcher's pump becomes a system of the frame, and
 * one reset handler clears the pending answers, the settings and the state kept by the SDKs.
 */
#include "engine/RegisterEngineTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/RunOnce.h"
#include "engine/sdk/AdServiceSdk.h"
#include "engine/sdk/AndroidBridge.h"
#include "engine/sdk/AntiAddictionKit.h"
#include "engine/sdk/MediationSdk.h"
#include "engine/sdk/SdkDispatcher.h"
#include "engine/sdk/ServiceSettings.h"
#include "engine/sdk/StoreAdSdk.h"

namespace engine
{
void RegisterSdkTypes()
{
    RunOnce(
        []
        {
            RegisterMathTypes();
            RegisterCoreTypes();

            Engine::AddSystem(FrameSystem::SdkAnswers, "sdk answers", &SdkDispatcher::Pump);
            Engine::AddResetHandler(
                []
                {
                    // Comes first because it joins the worker thread, so no worker answer still
                    // runs while the state below is cleared.
                    SdkDispatcher::Reset();
                    ServiceSettings::Reset();
                    MediationSdk::Reset();
                    StoreAdSdk::Reset();
                    AdServiceSdk::Reset();
                    StoreLogin::Reset();
                    AntiAddictionKit::Reset();
                    AndroidBridge::Reset();
                });
        });
}
} // namespace engine
