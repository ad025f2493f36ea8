/*
 * Loads and saves the settings record and holds a loaded one to the values the settings controls
 * can produce. Three constant tables pair field names with member pointers, and SettingsMender
 * walks them to compare each listed field with its range or its two values. A field that fails
 * takes the value of a freshly built SetData and adds one line to the list of repairs. Read hands
 * this check to RecordFile::Load through HoldSettings, then copies the result over the object.
 */
#include "gameplay/data/SetData.h"

#include "engine/core/App.h"
#include "engine/core/FloatText.h"
#include "engine/render/Quality.h"
#include "framework/util/FwDebug.h"
#include "gameplay/data/RecordFile.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
// What the settings screen's controls can set: sliders 0..1, toggles one of two values, the quality drop-down one
// of the engine's levels, and the layout editor places a control on the canvas (1920 x 1080) and sizes it 50..400.
constexpr float SliderMin = 0;
constexpr float SliderMax = 1;
constexpr float CanvasWidth = 1920;
constexpr float CanvasHeight = 1080;
constexpr float SizeMin = 50;
constexpr float SizeMax = 400;

// A name for the repair text and a member pointer, so that one loop can check every slider. A
// slider field without a row in the table below is not checked.
struct Slider
{
    const char* name;
    float SetData::*field;
};

constexpr std::array<Slider, 6> Sliders = {{
    {"brightness", &SetData::brightness},
    {"volume", &SetData::volume},
    {"viveSpeed", &SetData::viveSpeed},
    {"aimSpeed", &SetData::aimSpeed},
    {"fireSpeed", &SetData::fireSpeed},
    {"gyroSpeed", &SetData::gyroSpeed},
}};

// The two accepted values need not be 0 and 1: the gyroscope axes are signs, so 1 and -1 pass and
// a stored 0 is repaired.
struct Toggle
{
    const char* name;
    std::int32_t SetData::*field;
    std::int32_t off;
    std::int32_t on;
};

constexpr std::array<Toggle, 5> Toggles = {{
    {"shadow", &SetData::shadow, 0, 1},
    {"auxiliaryAim", &SetData::auxiliaryAim, 0, 1},
    {"gyro", &SetData::gyro, 0, 1},
    {"gyroX", &SetData::gyroX, 1, -1},
    {"gyroY", &SetData::gyroY, 1, -1},
}};

struct Layout
{
    const char* name;
    SetData::Vector2 SetData::*field;
    // Chooses the range: true for 50..400 on both axes, false for an offset within the canvas
    // width and height.
    bool size;
};

constexpr std::array<Layout, 16> Layouts = {{
    {"movePos", &SetData::movePos, false},
    {"rightFirePos", &SetData::rightFirePos, false},
    {"leftFirePos", &SetData::leftFirePos, false},
    {"aimPos", &SetData::aimPos, false},
    {"fillingPos", &SetData::fillingPos, false},
    {"runPos", &SetData::runPos, false},
    {"teamJumpPos", &SetData::teamJumpPos, false},
    {"dogPos", &SetData::dogPos, false},
    {"moveSize", &SetData::moveSize, true},
    {"rightFireSize", &SetData::rightFireSize, true},
    {"leftFireSize", &SetData::leftFireSize, true},
    {"aimSize", &SetData::aimSize, true},
    {"fillingSize", &SetData::fillingSize, true},
    {"runSize", &SetData::runSize, true},
    {"teamJumpSize", &SetData::teamJumpSize, true},
    {"dogSize", &SetData::dogSize, true},
}};

std::string Shortest(float v)
{
    // Gives a NaN of either sign the same text in the repair line.
    if (std::isnan(v))
        return "nan";
    return engine::FloatText(v);
}

/// Gives each value outside what its control can set the default, and says so.
class SettingsMender
{
public:
    explicit SettingsMender(SetData& set) : m_set(set) {}

    // Checks sliders, layout, toggles and quality in that order, which is also the order of the
    // repair lines. Meant for one call per object, since the list is moved out at the end.
    std::vector<std::string> Run()
    {
        for (const Slider& s : Sliders)
            Number(s.name, m_set.*s.field, m_defaults.*s.field, SliderMin, SliderMax);
        for (const Layout& l : Layouts)
        {
            // The axes are judged separately: a movePos of (-700, 3000) keeps its x and only y
            // returns to 200.
            SetData::Vector2& v = m_set.*l.field;
            const SetData::Vector2& d = m_defaults.*l.field;
            const std::string name = l.name;
            if (l.size)
            {
                Number(name + ".x", v.x, d.x, SizeMin, SizeMax);
                Number(name + ".y", v.y, d.y, SizeMin, SizeMax);
            }
            else
            {
                // Positions are offsets from an anchor and may be negative, so the range reaches a
                // full canvas width or height to either side.
                Number(name + ".x", v.x, d.x, -CanvasWidth, CanvasWidth);
                Number(name + ".y", v.y, d.y, -CanvasHeight, CanvasHeight);
            }
        }
        for (const Toggle& t : Toggles)
        {
            std::int32_t& value = m_set.*t.field;
            if (value != t.off && value != t.on)
                Default(t.name, value, m_defaults.*t.field,
                        "neither " + std::to_string(t.off) + " nor " + std::to_string(t.on));
        }
        // Without its quality file the engine has fewer levels than the default names.
        const std::int32_t levels = engine::Quality::LevelCount();
        // The default is capped at the highest level present: with 2 levels a stored 5 becomes
        // min(2, 1) = 1.
        if (m_set.quality < 0 || m_set.quality >= levels)
            Default("quality", m_set.quality, std::min(m_defaults.quality, levels - 1),
                    "no quality level (0.." + std::to_string(levels - 1) + ")");
        return std::move(m_repairs);
    }

private:
    SetData& m_set;
    // Built from the member initialisers in the header, which keeps the defaults in one place.
    const SetData m_defaults;
    std::vector<std::string> m_repairs;

    void Number(const std::string& name, float& value, float fallback, float min, float max)
    {
        // Both ends are accepted, while NaN and the infinities fail.
        if (std::isfinite(value) && value >= min && value <= max)
            return;
        // The note has to come before the assignment, because it quotes the old value.
        Note(name, Shortest(value), "outside " + Shortest(min) + ".." + Shortest(max), Shortest(fallback));
        value = fallback;
    }

    void Default(const std::string& name, std::int32_t& value, std::int32_t fallback, const std::string& why)
    {
        Note(name, std::to_string(value), why, std::to_string(fallback));
        value = fallback;
    }

    void Note(const std::string& name, const std::string& was, const std::string& why, const std::string& now)
    {
        // A stored shadow of 3 reads "shadow 3 is neither 0 nor 1 and became its default 0".
        m_repairs.push_back(name + " " + was + " is " + why + " and became its default " + now);
    }
};

std::vector<std::string> HoldSettings(SetData& set)
{
    return SettingsMender(set).Run();
}
} // namespace

void SetData::Read()
{
    FwDebug::Log(engine::App::PersistentFolder());
    // The result goes into a local first, because the assignment below replaces every member, the
    // paths and load state included, and bundleVersion must be put back before that.
    SetData loaded = RecordFile::Load<SetData>(
        *this, "set.dat", [] {}, &HoldSettings);
    // Everything from `language` on; the paths always name the current folder, and the version written is ours.
    loaded.bundleVersion = bundleVersion;
    *this = loaded;
}

void SetData::Sava()
{
    RecordFile::Save(*this);
}
