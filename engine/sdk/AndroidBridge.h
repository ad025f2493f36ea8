#pragma once

#include "engine/sdk/ServiceSettings.h"

#include <optional>
#include <string>
#include <vector>

namespace engine
{
/// The simulated Android platform behind the game: static fields of platform classes, runtime permissions, the
/// device's identifiers and the telephony service, and the OAID plug-in. Driven by Simulation() (from the
/// settings at boot; tests and the host change it).
class AndroidBridge
{
public:
    /// The static int field of a platform class ("android/os/Build$VERSION", "SDK_INT" is the API level).
    /// KeyNotFoundError naming the class and field when there is none.
    static int GetStaticInt(const std::string& className, const std::string& field);
    static void SetStaticInt(const std::string& className, const std::string& field, int value);

    /// Asks the user for a permission; the answer (Simulation().permission) comes after permissionDelay seconds.
    static void RequestPermission(const std::string& permission);
    static bool HasPermission(const std::string& permission);
    /// Grants or revokes at once (tests).
    static void SetPermission(const std::string& permission, bool granted);
    static const std::vector<std::string>& RequestedPermissions();

    /// The platform's unique device identifier.
    static std::string PlatformDeviceId();

    /// The telephony service's identifiers of SIM slot 0 or 1; none is the platform's null. They need the
    /// permission "android.permission.READ_PHONE_STATE" (InvalidOperationError without it), and the device id is
    /// refused from API level 29 on, as the platform does. A slot outside 0..1 answers none.
    static std::optional<std::string> GetDeviceId(int slot);
    static std::optional<std::string> GetImei(int slot);
    static std::optional<std::string> GetMeid(int slot);

    /// The OAID plug-in's GetDeviceID: returns Simulation().oaidResult; with 1008614 ("the answer follows") the
    /// identifier is sent oaidDelay seconds later, on the main thread, as the message `methodName` with the
    /// identifier as its string argument to the root scene object named `objectName`.
    static int OaidGetDeviceId(const std::string& objectName, const std::string& methodName);
    static int OaidCallCount();

    static DeviceSimulation& Simulation();
    static void Reset();
};

/// Whether and how the device reaches the internet (Simulation().network of the Android bridge).
class Network
{
public:
    static NetworkReachability Reachability();
    static bool IsReachable() { return Reachability() != NetworkReachability::NotReachable; }
    static void SetReachability(NetworkReachability reachability);
};
} // namespace engine
