/*
 * Holds the physics settings that the engine's worlds share and fills them from a JSON file. The
 * first access through Settings() looks for physics.json under the assets path, unless
 * LoadSettings was called before. The text is parsed into a fresh value that replaces the live
 * settings only when every key was accepted, so a half-read file never takes effect. Gravity lives
 * both here and inside Bullet's worlds, so LoadSettings and SetGravity also push it to the worlds
 * in use.
 */
#include "engine/core/App.h"
#include "engine/core/Exception.h"
#include "engine/core/JsonCheck.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorldImpl.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace engine
{
namespace
{
detail::PhysicsSettingsData g_settings;
// Set before a load is tried, not after it succeeds, so a missing or broken file is not looked for
// again at the next query.
bool g_loaded = false;

/// A layer number; read as a 64-bit number first, so that 4294967297 is not taken for 1.
int ParseLayer(const nlohmann::json& value, const std::string& where)
{
    if (!value.is_number_integer() || value.get<std::int64_t>() < 0 || value.get<std::int64_t>() > 31)
        throw std::runtime_error(where + ": a layer must be a number from 0 to 31, found " + value.dump());
    return value.get<int>();
}

// Accepts "all", an unsigned number up to 4294967295, or a list: [0, 3] gives 1 | 8 = 9. An empty
// list gives 0, which selects no layer, and a repeated layer changes nothing. A negative number
// matches no branch and reaches the throw.
std::uint32_t ParseMask(const nlohmann::json& value, const std::string& where)
{
    if (value.is_string() && value.get<std::string>() == "all")
        return Physics::AllLayers;
    if (value.is_number_unsigned() && value.get<std::uint64_t>() <= 0xffffffffull)
        return value.get<std::uint32_t>();
    if (value.is_array())
    {
        std::uint32_t mask = 0;
        for (std::size_t i = 0; i < value.size(); ++i)
            mask |= 1u << ParseLayer(value[i], where + "[" + std::to_string(i) + "]");
        return mask;
    }
    throw std::runtime_error(where + ": expected \"all\", a 32-bit mask or a list of layers");
}

float ParseFloat(const nlohmann::json& value, const std::string& where)
{
    if (!value.is_number())
        throw std::runtime_error(where + ": expected a number, found " + value.dump());
    if (!FitsFloat(value.get<double>()))
        throw std::runtime_error(where + ": the number " + value.dump() + " is out of range for a 32-bit float");
    return value.get<float>();
}

// Throws on the first bad or unknown key and may leave s partly filled; the caller must then
// discard it, as LoadSettings does.
void Apply(const nlohmann::json& j, detail::PhysicsSettingsData& s)
{
    if (!j.is_object())
        throw std::runtime_error("the file must hold an object");
    for (const auto& [key, value] : j.items())
    {
        if (key == "defaultQueryMask")
            s.defaultMask = ParseMask(value, key);
        else if (key == "queriesSeeTriggers")
        {
            if (!value.is_boolean())
                throw std::runtime_error(key + ": expected true or false, found " + value.dump());
            s.queriesSeeTriggers = value.get<bool>();
        }
        else if (key == "gravity")
        {
            if (!value.is_array() || value.size() != 3)
                throw std::runtime_error("gravity: expected [x, y, z]");
            s.gravity = {ParseFloat(value[0], "gravity[0]"), ParseFloat(value[1], "gravity[1]"),
                         ParseFloat(value[2], "gravity[2]")};
        }
        else if (key == "ignoreLayerCollisions")
        {
            if (!value.is_array())
                throw std::runtime_error("ignoreLayerCollisions: expected pairs of layers [a, b]");
            for (std::size_t i = 0; i < value.size(); ++i)
            {
                const nlohmann::json& pair = value[i];
                std::string where = "ignoreLayerCollisions[" + std::to_string(i) + "]";
                if (!pair.is_array() || pair.size() != 2)
                    throw std::runtime_error(where + ": expected a pair of layers [a, b]");
                int a = ParseLayer(pair[0], where + "[0]"), b = ParseLayer(pair[1], where + "[1]");
                // Both rows are set so that the answer does not depend on the order of the layers:
                // [3, 5] sets bit 5 in row 3 and bit 3 in row 5.
                s.ignore[a] |= 1u << b;
                s.ignore[b] |= 1u << a;
            }
        }
        else
            throw std::runtime_error("unknown setting \"" + key + "\"");
    }
}

void EnsureLoaded()
{
    if (g_loaded)
        return;
    g_loaded = true;
    const std::string& assets = App::AssetsPath();
    if (assets.empty())
        return;
    std::filesystem::path file = std::filesystem::path(assets) / "physics.json";
    if (std::filesystem::exists(file))
        Physics::LoadSettings(file.string());
}

void ApplyGravityToWorlds()
{
    detail::PhysicsWorldImpl* worlds[2];
    int count = detail::QueryWorlds(worlds);
    for (int w = 0; w < count; ++w)
        worlds[w]->World().setGravity(detail::ToBullet(g_settings.gravity));
}
} // namespace

namespace detail
{
PhysicsSettingsData& Settings()
{
    EnsureLoaded();
    return g_settings;
}
} // namespace detail

void Physics::LoadSettings(const std::string& path)
{
    // An explicit load counts as the first one, so a later query does not read physics.json over
    // it.
    g_loaded = true;
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        Log::Error("physics settings " + path + ": cannot be opened; the defaults apply");
        return;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Starts from the struct's own defaults, so a key absent from the file gets its default and
    // not the value in force before.
    detail::PhysicsSettingsData parsed;
    try
    {
        CheckJsonText(text, "not valid JSON");
        Apply(nlohmann::json::parse(text), parsed);
    }
    catch (const std::exception& e)
    {
        Log::Error("physics settings " + path + ": " + e.what() + "; the defaults apply");
        return;
    }
    g_settings = parsed;
    ApplyGravityToWorlds();
}

void Physics::ResetSettings()
{
    g_settings = {};
    // The next access through Settings() reads physics.json again.
    g_loaded = false;
}

std::uint32_t Physics::DefaultMask()
{
    return detail::Settings().defaultMask;
}

void Physics::SetDefaultMask(std::uint32_t mask)
{
    detail::Settings().defaultMask = mask;
}

bool Physics::QueriesSeeTriggers()
{
    return detail::Settings().queriesSeeTriggers;
}

void Physics::SetQueriesSeeTriggers(bool hit)
{
    detail::Settings().queriesSeeTriggers = hit;
}

void Physics::SetLayersCollide(int a, int b, bool collide)
{
    // The destructor runs after the masks below have changed and makes the worlds drop stored
    // pairs that the new masks refuse. Bullet keeps overlapping pairs between steps, so changing
    // the masks alone would leave old pairs colliding.
    struct Refilter
    {
        ~Refilter()
        {
            detail::PhysicsWorldImpl* worlds[2];
            int count = detail::QueryWorlds(worlds);
            for (int w = 0; w < count; ++w)
                worlds[w]->DropFilteredPairs();
        }
    } refilter;
    if (a < 0 || a > 31 || b < 0 || b > 31)
        throw IndexOutOfRangeError("SetLayersCollide: layers must be 0..31, got " + std::to_string(a) + " and " +
                                   std::to_string(b));
    auto& s = detail::Settings();
    if (!collide)
    {
        s.ignore[a] |= 1u << b;
        s.ignore[b] |= 1u << a;
    }
    else
    {
        s.ignore[a] &= ~(1u << b);
        s.ignore[b] &= ~(1u << a);
    }
}

bool Physics::LayersCollide(int a, int b)
{
    // A layer outside 0..31 counts as colliding; the range tests come first so that LayersIgnore
    // never gets such an index.
    return !(a >= 0 && a <= 31 && b >= 0 && b <= 31 && detail::LayersIgnore(a, b));
}

Vector3 Physics::Gravity()
{
    return detail::Settings().gravity;
}

void Physics::SetGravity(Vector3 gravity)
{
    detail::Settings().gravity = gravity;
    ApplyGravityToWorlds();
}
} // namespace engine
