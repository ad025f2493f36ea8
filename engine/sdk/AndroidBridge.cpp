/*
 * Answers platform queries from a simulated device, together with the overrides and grants held in
 * one static State. Permission requests and the OAID identifier are answered later on the main
 * thread through sdkdetail::Answer, while the other queries reply at once. The telephony getters
 * check the phone permission before they read a slot. Network reads and writes the same
 * simulation, so Reset affects it as well.
 */
#include "engine/sdk/AndroidBridge.h"

#include "engine/core/Exception.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/sdk/SdkAnswerDetail.h"

#include <algorithm>
#include <map>
#include <set>

namespace engine
{
namespace
{
constexpr const char* PhoneStatePermission = "android.permission.READ_PHONE_STATE";
constexpr int OaidAnswerFollows = 1008614;

struct State
{
    std::optional<DeviceSimulation> simulation;
    // Values from SetStaticInt, keyed by class name and field name.
    std::map<std::pair<std::string, std::string>, int> staticInts;
    std::set<std::string> granted;
    std::vector<std::string> requested;
    int oaidCalls = 0;
};

State& S()
{
    static State state;
    return state;
}

std::optional<std::string> Slot(const std::array<std::optional<std::string>, 2>& slots, int slot)
{
    // The bounds test comes before the cast: slot -1 would otherwise turn into a huge index into
    // the two-element array.
    if (slot < 0 || slot > 1)
        return std::nullopt;
    return slots[static_cast<std::size_t>(slot)];
}

void RequirePhoneState(const char* method)
{
    if (!AndroidBridge::HasPermission(PhoneStatePermission))
        throw InvalidOperationError(std::string("TelephonyManager.") + method + ": the app lacks " +
                                    PhoneStatePermission);
}
} // namespace

int AndroidBridge::GetStaticInt(const std::string& className, const std::string& field)
{
    // Overrides are looked up first, so one for SDK_INT hides the simulated sdkLevel, also in the
    // level check of GetDeviceId.
    auto it = S().staticInts.find({className, field});
    if (it != S().staticInts.end())
        return it->second;
    if (className == "android/os/Build$VERSION" && field == "SDK_INT")
        return Simulation().sdkLevel;
    throw KeyNotFoundError("no static int field " + field + " in class " + className);
}

void AndroidBridge::SetStaticInt(const std::string& className, const std::string& field, int value)
{
    S().staticInts[{className, field}] = value;
}

void AndroidBridge::RequestPermission(const std::string& permission)
{
    S().requested.push_back(permission);
    const DeviceSimulation& sim = Simulation();
    // The request is already recorded here, even if no answer follows. A permission that is held
    // is left alone, so a simulated refusal cannot revoke it.
    if (sim.permission == PermissionAnswer::Never || HasPermission(permission))
        return;
    // The outcome is fixed now and captured; changing the simulation during the delay does not
    // alter a pending request.
    bool grant = sim.permission == PermissionAnswer::Grant;
    sdkdetail::Answer(sim.permissionDelay, SdkThread::Main, [permission, grant] { SetPermission(permission, grant); },
                      {});
}

bool AndroidBridge::HasPermission(const std::string& permission)
{
    return S().granted.contains(permission);
}

void AndroidBridge::SetPermission(const std::string& permission, bool granted)
{
    if (granted)
        S().granted.insert(permission);
    else
        S().granted.erase(permission);
}

const std::vector<std::string>& AndroidBridge::RequestedPermissions()
{
    return S().requested;
}

std::string AndroidBridge::PlatformDeviceId()
{
    return Simulation().uniqueId;
}

std::optional<std::string> AndroidBridge::GetDeviceId(int slot)
{
    // The permission is checked before the API level, so at level 29 without the permission the
    // error names the permission.
    RequirePhoneState("getDeviceId");
    if (GetStaticInt("android/os/Build$VERSION", "SDK_INT") >= 29)
        throw InvalidOperationError("TelephonyManager.getDeviceId: not available to apps from API level 29");
    return Slot(Simulation().deviceId, slot);
}

std::optional<std::string> AndroidBridge::GetImei(int slot)
{
    RequirePhoneState("getImei");
    return Slot(Simulation().imei, slot);
}

std::optional<std::string> AndroidBridge::GetMeid(int slot)
{
    RequirePhoneState("getMeid");
    return Slot(Simulation().meid, slot);
}

int AndroidBridge::OaidGetDeviceId(const std::string& objectName, const std::string& methodName)
{
    ++S().oaidCalls;
    const DeviceSimulation& sim = Simulation();
    if (sim.oaidResult == OaidAnswerFollows)
    {
        // Copied because the lambda runs later, when the simulation may hold another identifier or
        // have been reset.
        std::string oaid = sim.oaid;
        sdkdetail::Answer(sim.oaidDelay, SdkThread::Main,
                          [objectName, methodName, oaid]
                          {
                              // The object is looked up at delivery, not at the call, so one
                              // created during the delay can still get the message and no pointer
                              // is held meanwhile.
                              SceneObject* target = FindByPath(objectName, true);
                              // An object with a parent counts as not found, since only a root
                              // object may receive the answer.
                              if (!target || target->Parent())
                              {
                                  Log::Warning("OAID answer: no root scene object named \"" + objectName + "\"");
                                  return;
                              }
                              target->Send(methodName, oaid);
                          },
                          {});
    }
    // The code is returned at once in either case; with any other code no message is scheduled.
    return sim.oaidResult;
}

int AndroidBridge::OaidCallCount()
{
    return S().oaidCalls;
}

DeviceSimulation& AndroidBridge::Simulation()
{
    auto& sim = S().simulation;
    // Filled from the settings on first use and again after Reset; in between, callers edit this
    // copy.
    if (!sim)
        sim = ServiceSettings::Get().deviceSimulation;
    return *sim;
}

void AndroidBridge::Reset()
{
    S() = State{};
}

NetworkReachability Network::Reachability()
{
    return AndroidBridge::Simulation().network;
}

void Network::SetReachability(NetworkReachability reachability)
{
    AndroidBridge::Simulation().network = reachability;
}
} // namespace engine
