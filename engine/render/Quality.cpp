/*
 * Holds the application's quality levels and the index of the one in use, in one static State
 * shared by the functions here. The first access that needs the levels reads quality.json through
 * EnsureLoaded, which falls back to a single default level when the file is absent or malformed.
 * LoadFromText parses into local variables and replaces the shared state at the end, so a
 * FormatError leaves the previous levels in place. SetCurrent moves the index and tells the
 * subscribers of Changed; loading does not raise that event.
 */
#include "engine/render/Quality.h"

#include "engine/core/App.h"
#include "engine/core/Exception.h"
#include "engine/core/JsonCheck.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Scalar.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <fstream>
#include <sstream>

namespace engine
{
namespace
{
using Json = nlohmann::json;

// After loading, levels holds at least one entry and current is a valid index into it;
// Quality::Current indexes without a check and relies on this.
struct State
{
    bool loaded = false;
    std::vector<QualityLevel> levels;
    int current = 0;
    Event<int> changed;
};

State& Get()
{
    static State state;
    return state;
}

[[noreturn]] void Fail(const std::string& source, const std::string& where, const std::string& what)
{
    throw FormatError(source + ": " + where + ": " + what);
}

// DescribeEnum(E{}) uses its argument to pick the overload, and the cast relies on the numbers in
// that table matching the enumerators. A failure lists the accepted names.
template <class E>
E ParseEnum(const Json& v, const std::string& source, const std::string& where)
{
    long long value = 0;
    if (!v.is_string() || !DescribeEnum(E{}).FindValue(v.get<std::string>(), value))
    {
        std::string names;
        for (const auto& [name, _] : DescribeEnum(E{}).values)
            names += (names.empty() ? "" : ", ") + name;
        Fail(source, where, "expected one of " + names);
    }
    return static_cast<E>(value);
}

float ParseFloat(const Json& v, const std::string& source, const std::string& where, float min)
{
    if (!v.is_number() || !FitsFloat(v.get<double>()) || v.get<double>() < min)
        Fail(source, where, "expected a number of at least " + std::to_string(min) + " (and within a float)");
    return v.get<float>();
}

int ParseChoice(const Json& v, const std::string& source, const std::string& where, std::initializer_list<int> allowed)
{
    // Compared as 64-bit numbers: 4294967297 is not 1.
    if (v.is_number_integer())
        for (int a : allowed)
            if (v.get<std::int64_t>() == a)
                return a;
    std::string list;
    for (int a : allowed)
        list += (list.empty() ? "" : ", ") + std::to_string(a);
    Fail(source, where, "expected one of " + list);
}

QualityLevel ParseLevel(const Json& v, const std::string& source, const std::string& where)
{
    if (!v.is_object())
        Fail(source, where, "expected an object");
    QualityLevel level;
    // The name is checked before the loop, which then skips it; the other keys are optional and
    // keep the defaults of QualityLevel when absent.
    auto name = v.find("name");
    if (name == v.end() || !name->is_string() || name->get<std::string>().empty())
        Fail(source, where + ".name", "expected a non-empty string");
    level.name = name->get<std::string>();
    for (const auto& [key, value] : v.items())
    {
        std::string at = where + "." + key;
        if (key == "name")
            continue;
        else if (key == "shadows")
            level.shadows = ParseEnum<ShadowQuality>(value, source, at);
        else if (key == "shadowResolution")
            level.shadowResolution = ParseEnum<ShadowResolution>(value, source, at);
        else if (key == "shadowDistance")
            level.shadowDistance = ParseFloat(value, source, at, 0.0f);
        else if (key == "shadowCascades")
            level.shadowCascades = ParseChoice(value, source, at, {1, 2, 4});
        else if (key == "antiAliasing")
            level.antiAliasing = ParseChoice(value, source, at, {0, 2, 4, 8});
        else if (key == "detailBias")
        {
            level.detailBias = ParseFloat(value, source, at, 0.0f);
            // ParseFloat accepts its minimum, so zero has to be refused separately.
            if (level.detailBias <= 0.0f)
                Fail(source, at, "expected a positive number");
        }
        else
            Fail(source, at, "unknown setting");
    }
    return level;
}

void UseDefault(State& s)
{
    s.levels = {QualityLevel{.name = "Default"}};
    s.current = 0;
}

void EnsureLoaded()
{
    State& s = Get();
    if (s.loaded)
        return;
    // Set before the file is tried, so an absent or malformed file is not read again at each
    // access until Reset.
    s.loaded = true;
    // The default level goes in first, which covers the early return when there is no file.
    UseDefault(s);
    const std::string path = App::AssetsPath() + "/quality.json";
    std::ifstream in(path);
    if (!in)
        return;
    std::stringstream text;
    text << in.rdbuf();
    try
    {
        Quality::LoadFromText(text.str(), "quality.json");
    }
    catch (const FormatError& e)
    {
        Log::Error(e.what());
        UseDefault(s);
    }
}
} // namespace

const EnumInfo& DescribeEnum(ShadowQuality)
{
    static const EnumInfo info{{{"Disabled", 0}, {"HardOnly", 1}, {"All", 2}}};
    return info;
}

const EnumInfo& DescribeEnum(ShadowResolution)
{
    static const EnumInfo info{{{"Low", 0}, {"Medium", 1}, {"High", 2}, {"VeryHigh", 3}}};
    return info;
}

void Quality::LoadFromText(const std::string& text, const std::string& source)
{
    CheckJsonText(text, source + ": file: not valid JSON");
    Json root = Json::parse(text);
    if (!root.is_object())
        Fail(source, "file", "expected an object");
    auto levels = root.find("levels");
    if (levels == root.end() || !levels->is_array() || levels->empty())
        Fail(source, "levels", "expected a non-empty list of levels");
    std::vector<QualityLevel> parsed;
    for (std::size_t i = 0; i < levels->size(); ++i)
    {
        std::string where = "levels[" + std::to_string(i) + "]";
        parsed.push_back(ParseLevel((*levels)[i], source, where));
        // Compares the new level with those before it; IndexOf returns the first match, so a
        // second level of the same name could not be reached by name.
        for (std::size_t j = 0; j + 1 < parsed.size(); ++j)
            if (parsed[j].name == parsed.back().name)
                Fail(source, where + ".name", "\"" + parsed.back().name + "\" names two levels");
    }
    int current = 0;
    if (auto it = root.find("current"); it != root.end())
    {
        // Checked as a 64-bit number before the narrowing to int; with three levels, 0 to 2 pass
        // and 3 fails.
        if (!it->is_number_integer() || it->get<long long>() < 0 ||
            it->get<long long>() >= static_cast<long long>(parsed.size()))
            Fail(source, "current", "expected a level index from 0 to " + std::to_string(parsed.size() - 1));
        current = it->get<int>();
    }
    State& s = Get();
    // Text loaded directly counts as loaded too, or the next access would replace it with
    // quality.json.
    s.loaded = true;
    s.levels = std::move(parsed);
    s.current = current;
}

int Quality::LevelCount()
{
    EnsureLoaded();
    return static_cast<int>(Get().levels.size());
}

const std::vector<QualityLevel>& Quality::Levels()
{
    EnsureLoaded();
    // The reference holds until LoadFromText or Reset changes the list, so callers should not keep
    // it across either.
    return Get().levels;
}

std::vector<std::string> Quality::LevelNames()
{
    std::vector<std::string> names;
    for (const QualityLevel& level : Levels())
        names.push_back(level.name);
    return names;
}

int Quality::CurrentIndex()
{
    EnsureLoaded();
    return Get().current;
}

const QualityLevel& Quality::Current()
{
    EnsureLoaded();
    return Get().levels[static_cast<std::size_t>(Get().current)];
}

void Quality::SetCurrent(int index)
{
    EnsureLoaded();
    State& s = Get();
    // With three levels, 7 becomes 2 and -1 becomes 0; the upper bound relies on the list not
    // being empty.
    int clamped = Scalar::Clamp(index, 0, static_cast<int>(s.levels.size()) - 1);
    if (clamped != index)
        Log::Warning("quality level " + std::to_string(index) + " does not exist; using " + std::to_string(clamped));
    if (clamped == s.current)
        return;
    // Stored before the event, so a handler that asks for Current sees the new level.
    s.current = clamped;
    s.changed.Invoke(clamped);
}

bool Quality::SetCurrent(const std::string& name)
{
    int index = IndexOf(name);
    if (index < 0)
        return false;
    SetCurrent(index);
    return true;
}

int Quality::IndexOf(const std::string& name)
{
    const auto& levels = Levels();
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (levels[i].name == name)
            return static_cast<int>(i);
    return -1;
}

Event<int>& Quality::Changed()
{
    // Does not load the levels, so subscribing reads no file.
    return Get().changed;
}

void Quality::Reset()
{
    State& s = Get();
    s.loaded = false;
    s.levels.clear();
    s.current = 0;
    // Subscribers are dropped too and have to subscribe again after a reset.
    s.changed.Clear();
}
} // namespace engine
