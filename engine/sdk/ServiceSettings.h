#pragma once

#include "engine/sdk/SdkDispatcher.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine
{
struct EnumInfo;

/// How a simulated SDK answers a start or a load.
enum class SdkAnswer
{
    Succeed,
    Fail,
    Never, ///< no answer at all
};
const EnumInfo& DescribeEnum(SdkAnswer);

/// How a simulated ad answers a show.
enum class ShowAnswer
{
    Reward,   ///< plays to the end and grants the reward
    NoReward, ///< plays and closes without granting (skipped)
    Fail,     ///< playback fails
    Never,    ///< no answer at all
};
const EnumInfo& DescribeEnum(ShowAnswer);

/// The behaviour of one simulated ad network.
struct AdSimulation
{
    /// The platform offers the network at all (the engine ad service asks).
    bool supported = true;
    SdkAnswer start = SdkAnswer::Succeed;
    SdkAnswer load = SdkAnswer::Succeed;
    ShowAnswer show = ShowAnswer::Reward;
    /// Whether a granted reward is reported as verified by the network's server (the store network reports it).
    bool verified = true;
    /// Real seconds before each answer (>= 0).
    float delay = 0.25f;
    SdkThread thread = SdkThread::Worker;
    /// Real seconds between the end of a rewarded video and its reward event (>= 0): the mediation network may
    /// report the two apart, in different frames.
    float rewardAfterEnd = 0.0f;
};

/// The behaviour of the store's anti-addiction kit.
struct KitSimulation
{
    /// The result code of the check (500 lets the user play).
    int code = 500;
    std::string message{};
    float delay = 0.25f;
    SdkThread thread = SdkThread::Main;
};

/// What the Android bridge does with a permission request.
enum class PermissionAnswer
{
    Grant,
    Deny,
    Never, ///< the request stays unanswered
};
const EnumInfo& DescribeEnum(PermissionAnswer);

enum class NetworkReachability
{
    NotReachable,
    ViaCarrier,
    ViaLocalArea,
};
const EnumInfo& DescribeEnum(NetworkReachability);

/// The simulated device.
struct DeviceSimulation
{
    /// Android API level (the static field Build$VERSION.SDK_INT).
    int sdkLevel = 29;
    /// The platform's unique device identifier.
    std::string uniqueId{};
    /// Telephony answers per SIM slot; absent means the platform answers null.
    std::array<std::optional<std::string>, 2> deviceId{};
    std::array<std::optional<std::string>, 2> imei{};
    std::array<std::optional<std::string>, 2> meid{};
    /// The OAID plug-in's return code for GetDeviceID and the identifier it later sends.
    int oaidResult = 1008614;
    std::string oaid{};
    float oaidDelay = 0.5f;
    PermissionAnswer permission = PermissionAnswer::Grant;
    float permissionDelay = 0.5f;
    NetworkReachability network = NetworkReachability::ViaLocalArea;
};

struct MediationSettings
{
    // Secrets.
    std::string androidAppId{};
    /// 33 lower-case hexadecimal digits.
    std::string androidAppKey{};
    std::string iosAppId{};
    std::string iosAppKey{};
    std::string rewardPlacement{};
    // Test settings handed to the network at start; not secret.
    std::string customDataKey = "test_key";
    std::string customDataValue = "test_data";
    std::string channel = "test_channel";
    std::string subChannel = "test_sub_channel";
    /// The network's own debug log.
    bool debugLog = true;
    /// The entries of this section and of the network's simulation that could not be read: the network does not
    /// start. Each names the setting, never its value.
    std::vector<std::string> unread{};
};

struct StoreAdSettings
{
    // Secrets.
    /// The rewarded-video space, > 0.
    std::int32_t rewardSpaceId = 0;
    /// > 0.
    std::int64_t mediaId = 0;
    /// 64 letters and digits.
    std::string mediaKey{};
    /// The store client identifier, also the anti-addiction kit's game identifier.
    std::string clientId{};
    /// The entries of this section and of the network's simulation that could not be read: the network does not
    /// start (and an unread client identifier stays empty, which refuses the anti-addiction check).
    std::vector<std::string> unread{};
};

struct AdServiceSettings
{
    // Secrets.
    std::string androidGameId{};
    std::string iosGameId{};
    /// The entries of this section and of the service's simulation that could not be read: it does not start.
    std::vector<std::string> unread{};
};

struct StorePageSettings
{
    /// The product's page in the store, an https address.
    std::string address{};
    /// The entries of this section that could not be read: the page does not open.
    std::vector<std::string> unread{};
};

/// The settings of the platform services, read once from assets/services.json: the keys and identifiers of the
/// SDKs (placeholders in the repository) and the behaviour of their simulators. Key and identifier values are
/// secrets: nothing here ever writes them to the log, and errors name the setting, never its value.
///
/// The file is read entry by entry. An entry that cannot be read (a wrong type, a value out of range, a section
/// that is not an object) keeps its default and is listed in `problems`; one of a network's keys or of its
/// simulation is listed in that network's `unread` too, so that only the providers needing it fail to start. An
/// unknown member is a problem that stops nothing. The anti-addiction kit's and the device's simulations keep the
/// default of an unread entry.
struct ServiceSettings
{
    MediationSettings mediation;
    StoreAdSettings storeAds;
    AdServiceSettings adService;
    StorePageSettings storePage;
    AdSimulation mediationSimulation;
    AdSimulation storeAdsSimulation;
    AdSimulation adServiceSimulation;
    KitSimulation antiAddictionSimulation;
    DeviceSimulation deviceSimulation;

    /// False when there was no settings file: no ad network starts, and the anti-addiction check is skipped.
    bool found = true;
    /// Every entry that could not be read, each naming the file and the setting.
    std::vector<std::string> problems{};

    /// The settings in use: on first use, Read of the assets folder's services.json.
    static const ServiceSettings& Get();
    /// Reads a settings file, logging a warning for each of its problems. A missing file is one warning and gives
    /// the defaults with `found` false; a file that is not a JSON object is an error and gives the defaults, so that
    /// no provider and no check starts.
    static ServiceSettings Read(const std::string& path);
    /// Parses a settings file's text entry by entry; `source` names it in the problems. Members left out keep their
    /// defaults. A text that is not a JSON object throws FormatError.
    static ServiceSettings Parse(const std::string& text, const std::string& source);
    /// Replaces the settings in use (tests).
    static void Set(const ServiceSettings& settings);
    /// Forgets the settings: the next use reads the file again (engine boot and shutdown).
    static void Reset();
};

// The formats the networks accept, checked before a provider starts its SDK. Each returns one text per bad setting,
// naming the setting (its path in services.json) and the expected format, never the value; none when all are valid.
std::vector<std::string> CheckSettings(const MediationSettings& settings);
std::vector<std::string> CheckSettings(const StoreAdSettings& settings);
std::vector<std::string> CheckSettings(const AdServiceSettings& settings);
std::vector<std::string> CheckSettings(const StorePageSettings& settings);
/// The store client identifier alone (the anti-addiction kit needs only it).
std::vector<std::string> CheckStoreClientId(const std::string& clientId);
} // namespace engine
