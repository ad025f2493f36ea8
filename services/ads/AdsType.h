#pragma once

#include <cstdint>

/// The kinds of ads a provider may offer; the game asks only for Reward.
enum class AdsType : std::int32_t
{
    Splash = 0,
    Banner = 1,
    Interstitial = 2,
    Reward = 3,
    FullScreenVideo = 4,
};

/// A provider's request state. End is 2, before LoadComplete 3.
enum class AdsState : std::int32_t
{
    None = 0,
    Begin = 1,
    End = 2,
    LoadComplete = 3,
    Succeed = 4,
    Fail = 5,
};

const char* AdsStateName(AdsState state);
