#pragma once

#include "engine/sdk/ServiceSettings.h"

#include <functional>
#include <string>

namespace engine
{
struct EnumInfo;

/// How a shown ad ended.
enum class AdShowCompletion
{
    Completed,
    Skipped,
    Unknown,
};
const EnumInfo& DescribeEnum(AdShowCompletion);

struct AdServiceInitListener
{
    std::function<void()> onComplete;
    std::function<void(int error, const std::string& message)> onFailed;
};

struct AdServiceLoadListener
{
    std::function<void(const std::string& placement)> onLoaded;
    std::function<void(const std::string& placement, int error, const std::string& message)> onFailed;
};

struct AdServiceShowListener
{
    std::function<void(const std::string& placement)> onStart;
    std::function<void(const std::string& placement)> onClick;
    std::function<void(const std::string& placement, AdShowCompletion completion)> onComplete;
    std::function<void(const std::string& placement, int error, const std::string& message)> onFailed;
};

/// A simulated ad service of an engine maker: Initialize starts it where the platform supports it; placements
/// are loaded, then shown. While an ad is on screen IsShowing is true. Answers follow Simulation(). Call it from
/// the main thread.
class AdServiceSdk
{
public:
    static bool IsSupported();
    static void Initialize(const std::string& gameId, bool testMode, AdServiceInitListener listener);
    static bool IsInitialized();
    /// True from a successful Show until the ad ends or fails.
    static bool IsShowing();
    static void Load(const std::string& placement, AdServiceLoadListener listener);
    static void Show(const std::string& placement, AdServiceShowListener listener);

    static AdSimulation& Simulation();

    static const std::string& GameId();
    static bool TestMode();
    static int LoadCount();
    static int ShowCount();

    static void Reset();
};
} // namespace engine
