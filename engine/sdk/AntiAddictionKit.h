#pragma once

#include "engine/sdk/ServiceSettings.h"

#include <functional>
#include <string>

namespace engine
{
/// The store's login module (simulated): it only records the client identifier it was initialised with.
class StoreLogin
{
public:
    static void Init(const std::string& clientId);
    static bool IsInitialized();
    static const std::string& ClientId();
    static void Reset();
};

struct AntiAddictionConfig
{
    std::string gameId{};
    /// Whether the kit offers to switch the account.
    bool showSwitchAccount = false;
    /// Whether the kit applies the rules by age range.
    bool useAgeRange = true;
};

/// The store's anti-addiction kit (simulated): after Init, StartUp checks the user and answers through the
/// callback with the code and message chosen in Simulation() (500: the user may play; 1030: not at present;
/// 1050: the play-time limit is reached; 9002: the kit failed), on the chosen thread, after the chosen delay.
class AntiAddictionKit
{
public:
    using Callback = std::function<void(int code, const std::string& message)>;

    static void Init(const AntiAddictionConfig& config, Callback callback);
    static bool IsInitialized();
    /// Starts the check for `userId` with the store account. Without Init there is nobody to answer: a warning is
    /// logged and nothing else happens.
    static void StartUp(const std::string& userId);

    static KitSimulation& Simulation();

    static const AntiAddictionConfig& Config();
    static const std::string& UserId();
    static int StartUpCount();

    static void Reset();
};
} // namespace engine
