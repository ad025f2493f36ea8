/*
 * Keeps one process-wide set of ambient, reflection and fog values, read and changed through
 * static accessors. ApplySceneSettings parses a scene's settings text, builds a fresh set from the
 * defaults and the renderEnvironment section, and puts it in place at the end. The setters for
 * intensities and fog density raise negative amounts to 0, while a negative amount in scene text
 * is refused with a FormatError that names the scene and the key.
 */
#include "engine/render/RenderEnvironment.h"

#include "engine/core/Exception.h"

#include <nlohmann/json.hpp>

namespace engine
{
namespace
{
using Json = nlohmann::json;

// The initialisers are the defaults for Reset and for settings a scene leaves out.
struct Values
{
    Color ambientColor{0.2f, 0.2f, 0.2f, 1.0f};
    float ambientIntensity = 1.0f;
    float reflectionIntensity = 1.0f;
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogDensity = 0.01f;
};

Values g_values;

[[noreturn]] void Fail(const std::string& scene, const std::string& key, const std::string& what)
{
    throw FormatError("scene \"" + scene + "\": settings.renderEnvironment." + key + ": " + what);
}

Color ReadColor(const Json& v, const std::string& scene, const std::string& key)
{
    if (!v.is_array() || v.size() < 3 || v.size() > 4)
        Fail(scene, key, "expected a colour [r, g, b] or [r, g, b, a]");
    // Alpha stays 1 when three channels are given; channels are not limited to a range, so values
    // above 1 pass.
    float c[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < v.size(); ++i)
    {
        if (!v[i].is_number())
            Fail(scene, key, "colour channels must be numbers");
        c[i] = v[i].get<float>();
    }
    return {c[0], c[1], c[2], c[3]};
}

float ReadNonNegative(const Json& v, const std::string& scene, const std::string& key)
{
    // The type test comes first, since get<float> on a string throws the JSON library's own
    // exception, which a handler for FormatError would not catch.
    if (!v.is_number() || v.get<float>() < 0.0f)
        Fail(scene, key, "expected a number of at least 0");
    return v.get<float>();
}
} // namespace

Color RenderEnvironment::AmbientColor()
{
    return g_values.ambientColor;
}
void RenderEnvironment::SetAmbientColor(const Color& color)
{
    g_values.ambientColor = color;
}
float RenderEnvironment::AmbientIntensity()
{
    return g_values.ambientIntensity;
}
void RenderEnvironment::SetAmbientIntensity(float intensity)
{
    g_values.ambientIntensity = Scalar::Max(intensity, 0.0f);
}
float RenderEnvironment::ReflectionIntensity()
{
    return g_values.reflectionIntensity;
}
void RenderEnvironment::SetReflectionIntensity(float intensity)
{
    g_values.reflectionIntensity = Scalar::Max(intensity, 0.0f);
}
bool RenderEnvironment::FogEnabled()
{
    return g_values.fog;
}
void RenderEnvironment::SetFogEnabled(bool enabled)
{
    g_values.fog = enabled;
}
Color RenderEnvironment::FogColor()
{
    return g_values.fogColor;
}
void RenderEnvironment::SetFogColor(const Color& color)
{
    g_values.fogColor = color;
}
float RenderEnvironment::FogDensity()
{
    return g_values.fogDensity;
}
void RenderEnvironment::SetFogDensity(float density)
{
    g_values.fogDensity = Scalar::Max(density, 0.0f);
}

void RenderEnvironment::Reset()
{
    g_values = Values{};
}

void RenderEnvironment::ApplySceneSettings(const std::string& settingsJson, const std::string& scene)
{
    // With exceptions turned off, bad text gives a discarded value, which the next test turns into
    // a FormatError along with roots that are not objects.
    Json root = Json::parse(settingsJson, nullptr, false);
    if (root.is_discarded() || !root.is_object())
        throw FormatError("scene \"" + scene + "\": settings: expected an object");
    // Starting from the defaults and not from g_values keeps one scene's settings out of the next:
    // a scene that sets fog alone gets the default density of 0.01, whatever the one before it
    // used.
    Values v;
    auto env = root.find("renderEnvironment");
    if (env != root.end())
    {
        if (!env->is_object())
            Fail(scene, "", "expected an object");
        for (const auto& [key, value] : env->items())
        {
            if (key == "ambientColor")
                v.ambientColor = ReadColor(value, scene, key);
            else if (key == "ambientIntensity")
                v.ambientIntensity = ReadNonNegative(value, scene, key);
            else if (key == "reflectionIntensity")
                v.reflectionIntensity = ReadNonNegative(value, scene, key);
            else if (key == "fog")
            {
                if (!value.is_boolean())
                    Fail(scene, key, "expected true or false");
                v.fog = value.get<bool>();
            }
            else if (key == "fogColor")
                v.fogColor = ReadColor(value, scene, key);
            else if (key == "fogDensity")
                v.fogDensity = ReadNonNegative(value, scene, key);
            else
                Fail(scene, key, "unknown setting");
        }
    }
    // Reached when the whole section was read without error; a scene without the section gets
    // plain defaults here.
    g_values = v;
}
} // namespace engine
