/*
 * Gives the states their log names and starts the ad kinds a provider has filled in.
 */
#include "services/ads/AdsBase.h"

const char* AdsStateName(AdsState state)
{
    switch (state)
    {
    case AdsState::None:
        return "None";
    case AdsState::Begin:
        return "Begin";
    case AdsState::End:
        return "End";
    case AdsState::LoadComplete:
        return "LoadComplete";
    case AdsState::Succeed:
        return "Succeed";
    case AdsState::Fail:
        return "Fail";
    }
    // Reached only by a number cast to AdsState that matches no enumerator, such as 6.
    return "?";
}

void AdsBase::InitAdsConfig()
{
    if (_splashIDs)
        InitSplash();
    if (_bannerIDs)
        InitBanner();
    if (_interstitialIDs)
        InitInterstitial();
    if (_rewardIDs)
        InitReward();
    if (_fullScreenVideoIDs)
        InitFullScreenVideo();
}
