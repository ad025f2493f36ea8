/*
 * Turns the services JSON into a ServiceSettings and tells which of its values a provider cannot
 * use. Parse walks the document with one Reader per object; a bad entry costs only itself, and its
 * problem is recorded rather than thrown. The CheckSettings overloads start from the problems
 * recorded for their provider and add rules on the values themselves, an empty result meaning that
 * the settings pass. Get loads the file on first use and shares one instance until Set replaces it
 * or Reset drops it.
 */
#include "engine/sdk/ServiceSettings.h"

#include "engine/core/App.h"
#include "engine/core/Exception.h"
#include "engine/core/JsonCheck.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>

namespace engine
{
namespace
{
using Json = nlohmann::json;

/// Whether `v` is a whole number that an I holds; compared as 64-bit numbers, so that nothing wraps.
template <class I>
bool FitsInteger(const Json& v)
{
    // A number written with a fraction is refused even when it is whole, such as 1.0, because the
    // parser stores it as floating point.
    if (!v.is_number_integer())
        return false;
    // Non-negative values are compared unsigned, which also covers those above the signed 64-bit
    // range. For a 32-bit int, 3000000000 is compared with 2147483647 and refused.
    if (v.is_number_unsigned() || v.get<std::int64_t>() >= 0)
        return v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<I>::max());
    // Only negative values get here, so an unsigned target refuses them without looking at its
    // minimum.
    return std::is_signed_v<I> && v.get<std::int64_t>() >= static_cast<std::int64_t>(std::numeric_limits<I>::min());
}

/// Reads the members of one JSON object into settings, entry by entry. An entry that cannot be read keeps its
/// default; its problem, naming the file and the member's path but never the value found there (it may be a
/// secret), goes to the file's problems and, when the reader has one, to the list of the provider needing it.
class Reader
{
public:
    Reader(const Json& object, const std::string& source, std::string path, std::vector<std::string>& problems,
           std::vector<std::string>* unread)
        : m_object(object), m_source(source), m_path(std::move(path)), m_problems(problems), m_unread(unread)
    {
    }

    /// The reader of the object member `key` (an empty one when it is missing or not an object, the latter
    /// noted), whose unread entries go to `unread`.
    Reader Child(const char* key, std::vector<std::string>* unread) const
    {
        // Static because the child keeps a reference to its object; a local one would be gone when
        // the child is used. Reads from it find nothing and leave the defaults.
        static const Json empty = Json::object();
        const Json* v = Find(key);
        Reader child(v && v->is_object() ? *v : empty, m_source, Where(key), m_problems, unread);
        // Noted through the child, so that the problem carries the child's path and also reaches
        // the list passed in as `unread`.
        if (v && !v->is_object())
            child.Note("", "expected an object");
        return child;
    }

    // A missing key leaves `out` alone without a note, here and in the other Read functions. A key
    // set to null counts as present, and is noted as the wrong type.
    void Read(const char* key, std::string& out) const
    {
        if (const Json* v = Find(key))
        {
            if (v->is_string())
                out = v->get<std::string>();
            else
                Note(key, "expected a string");
        }
    }

    // Bool is an integral type too; it is excluded here so that such settings go to the overload
    // that accepts only true and false.
    template <class I>
    requires std::is_integral_v<I> &&(!std::is_same_v<I, bool>)void Read(const char* key, I& out) const
    {
        if (const Json* v = Find(key))
        {
            if (FitsInteger<I>(*v))
                out = v->get<I>();
            else
                Note(key, "expected a whole number from " + std::to_string(std::numeric_limits<I>::min()) + " to " +
                              std::to_string(std::numeric_limits<I>::max()));
        }
    }

    void Read(const char* key, bool& out) const
    {
        if (const Json* v = Find(key))
        {
            if (v->is_boolean())
                out = v->get<bool>();
            else
                Note(key, "expected true or false");
        }
    }

    void ReadSeconds(const char* key, float& out) const
    {
        if (const Json* v = Find(key))
        {
            // The type is tested first, since get<double>() throws on a value that is not a
            // number. The range is tested as a double, before the value is narrowed to float.
            if (v->is_number() && FitsFloat(v->get<double>()) && v->get<double>() >= 0)
                out = v->get<float>();
            else
                Note(key, "expected a number of seconds of at least 0 (and within a float)");
        }
    }

    template <class E>
    requires std::is_enum_v<E>
    void Read(const char* key, E& out) const
    {
        const Json* v = Find(key);
        if (!v)
            return;
        long long value = 0;
        // The value-initialised E only selects the DescribeEnum overload; its value plays no part.
        // A JSON number is refused even if it equals an enumerator's value.
        if (v->is_string() && DescribeEnum(E{}).FindValue(v->get<std::string>(), value))
        {
            out = static_cast<E>(value);
            return;
        }
        std::string names;
        for (const auto& [name, _] : DescribeEnum(E{}).values)
            names += (names.empty() ? "" : ", ") + name;
        Note(key, "expected one of " + names);
    }

    /// Both slots or neither: a bad entry leaves the pair as it was.
    void ReadSlots(const char* key, std::array<std::optional<std::string>, 2>& out) const
    {
        const Json* v = Find(key);
        if (!v)
            return;
        if (!v->is_array() || v->size() != 2)
        {
            Note(key, "expected two entries, one per SIM slot (a string or null)");
            return;
        }
        // Filled aside and copied out only after both entries have passed. With ["a", 5] the note
        // names entry [1] and `out` keeps both old slots; with ["a", null] the second slot becomes
        // empty.
        std::array<std::optional<std::string>, 2> slots;
        for (std::size_t i = 0; i < 2; ++i)
        {
            const Json& e = (*v)[i];
            if (e.is_string())
                slots[i] = e.get<std::string>();
            else if (!e.is_null())
            {
                Note(std::string(key) + "[" + std::to_string(i) + "]", "expected a string or null");
                return;
            }
        }
        out = slots;
    }

    /// Notes members that are not among `known`, so a misspelt setting is not silently ignored; they stop nothing.
    void OnlyKnown(std::initializer_list<const char*> known) const
    {
        for (const auto& item : m_object.items())
        {
            const std::string& name = item.key();
            // Goes to the general list only, not to m_unread, so an unknown name does not make
            // CheckSettings fail. A setting added to one of the readers below must be added to its
            // list of names too, or it is reported as unknown.
            if (std::none_of(known.begin(), known.end(), [&](const char* k) { return name == k; }))
                m_problems.push_back(m_source + ": " + Where(name) + ": unknown setting");
        }
    }

private:
    // Returns null for a missing key, otherwise a pointer into the parsed document, valid as long
    // as that document. m_object has to be a JSON object: Parse checks the root, and Child
    // substitutes an empty object for anything else.
    const Json* Find(const char* key) const
    {
        auto it = m_object.find(key);
        return it == m_object.end() ? nullptr : &*it;
    }

    // Joins the path with dots: "channel" under "mediation" gives "mediation.channel". At the root
    // the key stands alone, and an empty key names the object itself.
    std::string Where(const std::string& key) const
    {
        return m_path.empty() ? key : (key.empty() ? m_path : m_path + "." + key);
    }

    void Note(const std::string& key, const std::string& what) const
    {
        std::string text = m_source + ": " + Where(key) + ": " + what;
        // Copied here before the text is moved into the general list below.
        if (m_unread)
            m_unread->push_back(text);
        m_problems.push_back(std::move(text));
    }

    // The document, the source name and both lists are borrowed and must outlive the reader. Parse
    // keeps them all alive until its readers are done.
    const Json& m_object;
    const std::string& m_source;
    std::string m_path;
    std::vector<std::string>& m_problems;
    // Null when no provider depends on the object; its problems then go to the general list alone.
    std::vector<std::string>* m_unread;
};

// Shared by the three ad simulations, so an entry added here becomes available to each of them.
void ReadAd(const Reader& r, AdSimulation& s)
{
    r.OnlyKnown({"supported", "start", "load", "show", "verified", "delay", "thread", "rewardAfterEnd"});
    r.Read("supported", s.supported);
    r.Read("start", s.start);
    r.Read("load", s.load);
    r.Read("show", s.show);
    r.Read("verified", s.verified);
    r.ReadSeconds("delay", s.delay);
    r.Read("thread", s.thread);
    r.ReadSeconds("rewardAfterEnd", s.rewardAfterEnd);
}

void ReadDevice(const Reader& r, DeviceSimulation& d)
{
    r.OnlyKnown({"sdkLevel", "uniqueId", "deviceId", "imei", "meid", "oaidResult", "oaid", "oaidDelay", "permission",
                 "permissionDelay", "network"});
    r.Read("sdkLevel", d.sdkLevel);
    r.Read("uniqueId", d.uniqueId);
    r.ReadSlots("deviceId", d.deviceId);
    r.ReadSlots("imei", d.imei);
    r.ReadSlots("meid", d.meid);
    r.Read("oaidResult", d.oaidResult);
    r.Read("oaid", d.oaid);
    r.ReadSeconds("oaidDelay", d.oaidDelay);
    r.Read("permission", d.permission);
    r.ReadSeconds("permissionDelay", d.permissionDelay);
    r.Read("network", d.network);
}

// Each provider's reader is given that provider's own unread list, so a mistyped entry fails the
// check of that provider and not of the others.
void ReadKeys(const Reader& root, ServiceSettings& s)
{
    Reader m = root.Child("mediation", &s.mediation.unread);
    m.OnlyKnown({"androidAppId", "androidAppKey", "iosAppId", "iosAppKey", "rewardPlacement", "customDataKey",
                 "customDataValue", "channel", "subChannel", "debugLog"});
    m.Read("androidAppId", s.mediation.androidAppId);
    m.Read("androidAppKey", s.mediation.androidAppKey);
    m.Read("iosAppId", s.mediation.iosAppId);
    m.Read("iosAppKey", s.mediation.iosAppKey);
    m.Read("rewardPlacement", s.mediation.rewardPlacement);
    m.Read("customDataKey", s.mediation.customDataKey);
    m.Read("customDataValue", s.mediation.customDataValue);
    m.Read("channel", s.mediation.channel);
    m.Read("subChannel", s.mediation.subChannel);
    m.Read("debugLog", s.mediation.debugLog);

    Reader st = root.Child("storeAds", &s.storeAds.unread);
    st.OnlyKnown({"rewardSpaceId", "mediaId", "mediaKey", "clientId"});
    st.Read("rewardSpaceId", s.storeAds.rewardSpaceId);
    st.Read("mediaId", s.storeAds.mediaId);
    st.Read("mediaKey", s.storeAds.mediaKey);
    st.Read("clientId", s.storeAds.clientId);

    Reader a = root.Child("adService", &s.adService.unread);
    a.OnlyKnown({"androidGameId", "iosGameId"});
    a.Read("androidGameId", s.adService.androidGameId);
    a.Read("iosGameId", s.adService.iosGameId);

    Reader page = root.Child("storePage", &s.storePage.unread);
    page.OnlyKnown({"address"});
    page.Read("address", s.storePage.address);
}

void ReadSimulation(const Reader& sim, ServiceSettings& s)
{
    sim.OnlyKnown({"mediation", "storeAds", "adService", "antiAddiction", "device"});
    // A bad simulation entry lands in the same list as the provider's keys, so it too makes that
    // provider's CheckSettings report a problem.
    ReadAd(sim.Child("mediation", &s.mediation.unread), s.mediationSimulation);
    ReadAd(sim.Child("storeAds", &s.storeAds.unread), s.storeAdsSimulation);
    ReadAd(sim.Child("adService", &s.adService.unread), s.adServiceSimulation);
    Reader kit = sim.Child("antiAddiction", nullptr);
    kit.OnlyKnown({"code", "message", "delay", "thread"});
    kit.Read("code", s.antiAddictionSimulation.code);
    kit.Read("message", s.antiAddictionSimulation.message);
    kit.ReadSeconds("delay", s.antiAddictionSimulation.delay);
    kit.Read("thread", s.antiAddictionSimulation.thread);
    ReadDevice(sim.Child("device", nullptr), s.deviceSimulation);
}

bool IdentifierChar(char c)
{
    // The cast is needed because isalnum is undefined for negative values, which a plain char can
    // hold for bytes above 127.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
}

// True for an empty text, so a caller that needs at least one character has to test for that
// itself.
bool AllOf(const std::string& text, bool (*ok)(char))
{
    return std::all_of(text.begin(), text.end(), ok);
}

// Identifiers of the networks: 1 to 64 letters, digits, '_' and '-'.
void CheckIdentifier(std::vector<std::string>& problems, const char* path, const std::string& value)
{
    if (value.empty() || value.size() > 64 || !AllOf(value, IdentifierChar))
        problems.push_back(std::string(path) + ": expected 1 to 64 letters, digits, '_' or '-'");
}

// Upper-case digits are refused. The problem names the path and the expected form but leaves out
// the value, since these texts can end up in the log.
void CheckHexKey(std::vector<std::string>& problems, const char* path, const std::string& value)
{
    auto lowerHex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); };
    if (value.size() != 33 || !std::all_of(value.begin(), value.end(), lowerHex))
        problems.push_back(std::string(path) + ": expected 33 lower-case hexadecimal digits");
}

template <class I>
void CheckPositive(std::vector<std::string>& problems, const char* path, I value)
{
    if (value <= 0)
        problems.push_back(std::string(path) + ": expected a whole number above 0");
}

// The one shared instance behind Get, Set and Reset; null means that nothing is loaded. There is
// no lock around it.
std::unique_ptr<ServiceSettings>& Current()
{
    static std::unique_ptr<ServiceSettings> current;
    return current;
}
} // namespace

std::vector<std::string> CheckSettings(const MediationSettings& m)
{
    // Starts from the entries that could not be read: they kept their defaults, and a default that
    // passes the rules below would otherwise hide the mistake.
    std::vector<std::string> problems = m.unread;
    CheckIdentifier(problems, "mediation.androidAppId", m.androidAppId);
    CheckHexKey(problems, "mediation.androidAppKey", m.androidAppKey);
    CheckIdentifier(problems, "mediation.iosAppId", m.iosAppId);
    CheckHexKey(problems, "mediation.iosAppKey", m.iosAppKey);
    CheckIdentifier(problems, "mediation.rewardPlacement", m.rewardPlacement);
    return problems;
}

std::vector<std::string> CheckSettings(const StoreAdSettings& st)
{
    std::vector<std::string> problems = st.unread;
    CheckPositive(problems, "storeAds.rewardSpaceId", st.rewardSpaceId);
    CheckPositive(problems, "storeAds.mediaId", st.mediaId);
    auto alnum = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    if (st.mediaKey.size() != 64 || !std::all_of(st.mediaKey.begin(), st.mediaKey.end(), alnum))
        problems.push_back("storeAds.mediaKey: expected 64 letters and digits");
    // The client id has a check of its own, so it can be tested without the other store settings;
    // its problems are appended here.
    for (std::string& p : CheckStoreClientId(st.clientId))
        problems.push_back(std::move(p));
    return problems;
}

std::vector<std::string> CheckStoreClientId(const std::string& clientId)
{
    std::vector<std::string> problems;
    CheckIdentifier(problems, "storeAds.clientId", clientId);
    return problems;
}

std::vector<std::string> CheckSettings(const AdServiceSettings& a)
{
    std::vector<std::string> problems = a.unread;
    CheckIdentifier(problems, "adService.androidGameId", a.androidGameId);
    CheckIdentifier(problems, "adService.iosGameId", a.iosGameId);
    return problems;
}

std::vector<std::string> CheckSettings(const StorePageSettings& page)
{
    // An address that could not be read is reported by that problem alone, without a second one
    // about the default left in its place.
    if (!page.unread.empty())
        return page.unread;
    const std::string scheme = "https://";
    const std::string& a = page.address;
    auto visible = [](char c) { return c > ' ' && c < 127; };
    std::size_t hostEnd = a.find('/', scheme.size());
    bool hasHost = a.size() > scheme.size() && hostEnd != scheme.size();
    if (a.compare(0, scheme.size(), scheme) != 0 || !hasHost || a.size() > 2048 ||
        !std::all_of(a.begin(), a.end(), visible))
        return {"storePage.address: expected an https address of at most 2048 visible characters"};
    return {};
}

// The number beside each name is cast straight to the enum by Reader::Read, so it must equal the
// enumerator's value, here and in the three tables below.
const EnumInfo& DescribeEnum(SdkAnswer)
{
    static const EnumInfo info{{{"Succeed", 0}, {"Fail", 1}, {"Never", 2}}};
    return info;
}

const EnumInfo& DescribeEnum(ShowAnswer)
{
    static const EnumInfo info{{{"Reward", 0}, {"NoReward", 1}, {"Fail", 2}, {"Never", 3}}};
    return info;
}

const EnumInfo& DescribeEnum(PermissionAnswer)
{
    static const EnumInfo info{{{"Grant", 0}, {"Deny", 1}, {"Never", 2}}};
    return info;
}

const EnumInfo& DescribeEnum(NetworkReachability)
{
    static const EnumInfo info{{{"NotReachable", 0}, {"ViaCarrier", 1}, {"ViaLocalArea", 2}}};
    return info;
}

// Throws FormatError when the root is not an object; problems with single entries are collected in
// `problems` instead.
ServiceSettings ServiceSettings::Parse(const std::string& text, const std::string& source)
{
    // Runs ahead of Json::parse, whose own exception type the FormatError handler in Read would
    // not catch.
    CheckJsonText(text, source + ": file: not valid JSON", JsonQuoting::NoText);
    Json root = Json::parse(text);
    if (!root.is_object())
        throw FormatError(source + ": file: expected an object");
    ServiceSettings s;
    // The empty path makes reported paths start at the top-level key, and the null list means that
    // problems of the root belong to no provider.
    Reader r(root, source, "", s.problems, nullptr);
    r.OnlyKnown({"mediation", "storeAds", "adService", "storePage", "simulation"});
    ReadKeys(r, s);
    ReadSimulation(r.Child("simulation", nullptr), s);
    return s;
}

ServiceSettings ServiceSettings::Read(const std::string& path)
{
    // Messages carry the file name without its directory.
    const std::string source = std::filesystem::path(path).filename().string();
    std::ifstream in(path);
    if (!in)
    {
        Log::Warning(source + ": not found: no ad network starts, and the anti-addiction check is skipped");
        ServiceSettings none;
        // Lets callers tell a missing file from one that was found but left everything at its
        // defaults.
        none.found = false;
        return none;
    }
    std::stringstream text;
    text << in.rdbuf();
    try
    {
        ServiceSettings s = Parse(text.str(), source);
        for (const std::string& problem : s.problems)
            Log::Warning(problem);
        return s;
    }
    catch (const FormatError& e)
    {
        // One error that concerns the whole file discards it: the caller gets plain defaults,
        // never a half-read result.
        Log::Error(e.what());
        return ServiceSettings{};
    }
}

// The reference is valid until the next Set or Reset, which destroy the instance, so it should not
// be kept across them. The file is read once, and its warnings logged once, per load.
const ServiceSettings& ServiceSettings::Get()
{
    auto& current = Current();
    if (!current)
        current = std::make_unique<ServiceSettings>(Read(App::AssetsPath() + "/services.json"));
    return *current;
}

void ServiceSettings::Set(const ServiceSettings& settings)
{
    // The copy is made before the old instance is released, so passing in the result of Get works.
    Current() = std::make_unique<ServiceSettings>(settings);
}

// The next Get reads the file again, which also discards anything given to Set.
void ServiceSettings::Reset()
{
    Current().reset();
}
} // namespace engine
