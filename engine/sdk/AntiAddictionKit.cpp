/*
 * Keeps two independent static states, one for the store login and one for the kit, each with its
 * own Reset. StartUp needs an earlier Init: it records the user, then schedules the callback with
 * the simulated code and message. The kit does not check whether the login was initialised.
 */
#include "engine/sdk/AntiAddictionKit.h"

#include "engine/core/Log.h"
#include "engine/core/ThreadCheck.h"
#include "engine/sdk/SdkAnswerDetail.h"

#include <optional>

namespace engine
{
namespace
{
struct LoginState
{
    bool initialized = false;
    std::string clientId;
};

struct KitState
{
    std::optional<KitSimulation> simulation;
    bool initialized = false;
    AntiAddictionConfig config;
    AntiAddictionKit::Callback callback;
    std::string userId;
    int startUps = 0;
};

LoginState& Login()
{
    static LoginState state;
    return state;
}

KitState& Kit()
{
    static KitState state;
    return state;
}
} // namespace

void StoreLogin::Init(const std::string& clientId)
{
    Login().initialized = true;
    Login().clientId = clientId;
}

bool StoreLogin::IsInitialized()
{
    return Login().initialized;
}

const std::string& StoreLogin::ClientId()
{
    return Login().clientId;
}

void StoreLogin::Reset()
{
    Login() = LoginState{};
}

void AntiAddictionKit::Init(const AntiAddictionConfig& config, Callback callback)
{
    ENGINE_MAIN_THREAD_ONLY("AntiAddictionKit::Init");
    // A second Init replaces the configuration and the callback but keeps the user id, the
    // start-up count and the simulation.
    KitState& k = Kit();
    k.initialized = true;
    k.config = config;
    k.callback = std::move(callback);
}

bool AntiAddictionKit::IsInitialized()
{
    return Kit().initialized;
}

void AntiAddictionKit::StartUp(const std::string& userId)
{
    ENGINE_MAIN_THREAD_ONLY("AntiAddictionKit::StartUp");
    KitState& k = Kit();
    // Returns before the user id is stored or the count raised, so a refused start changes no
    // state.
    if (!k.initialized)
    {
        Log::Warning("the anti-addiction check was started before the kit was initialised; it will not answer");
        return;
    }
    k.userId = userId;
    ++k.startUps;
    const KitSimulation& sim = Simulation();
    // Callback, code and message are copied, so a pending answer keeps the values of this call
    // even if Init, Reset or a change of the simulation comes first.
    Callback callback = k.callback;
    int code = sim.code;
    std::string message = sim.message;
    sdkdetail::Answer(sim.delay, sim.thread, {},
                      [callback, code, message] { sdkdetail::Call(callback, code, message); });
}

KitSimulation& AntiAddictionKit::Simulation()
{
    auto& sim = Kit().simulation;
    // An empty optional means the settings have not been copied since the program started or since
    // the last Reset.
    if (!sim)
        sim = ServiceSettings::Get().antiAddictionSimulation;
    return *sim;
}

const AntiAddictionConfig& AntiAddictionKit::Config()
{
    return Kit().config;
}

const std::string& AntiAddictionKit::UserId()
{
    return Kit().userId;
}

int AntiAddictionKit::StartUpCount()
{
    return Kit().startUps;
}

void AntiAddictionKit::Reset()
{
    Kit() = KitState{};
}
} // namespace engine
