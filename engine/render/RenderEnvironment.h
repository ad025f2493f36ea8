#pragma once

#include "engine/math/Color.h"

#include <string>

namespace engine
{
/// The scene-wide lighting and fog. Each loaded scene starts from the defaults, overridden by the member
/// "renderEnvironment" of its file's settings:
/// `{"ambientColor": [r, g, b, a], "ambientIntensity": 1, "reflectionIntensity": 1, "fog": true,
///   "fogColor": [r, g, b, a], "fogDensity": 0.01}` (every member optional).
class RenderEnvironment
{
public:
    /// Light that reaches every surface from everywhere.
    static Color AmbientColor();
    static void SetAmbientColor(const Color& color);
    /// Multiplier of the ambient light, >= 0.
    static float AmbientIntensity();
    static void SetAmbientIntensity(float intensity);
    /// Multiplier of reflected surroundings, >= 0.
    static float ReflectionIntensity();
    static void SetReflectionIntensity(float intensity);

    static bool FogEnabled();
    static void SetFogEnabled(bool enabled);
    static Color FogColor();
    static void SetFogColor(const Color& color);
    /// Exponential fog density per scene unit, >= 0.
    static float FogDensity();
    static void SetFogDensity(float density);

    /// Back to the defaults, then the values of a scene's settings JSON; `scene` names it in errors (FormatError).
    static void ApplySceneSettings(const std::string& settingsJson, const std::string& scene);
    /// Back to the defaults.
    static void Reset();
};
} // namespace engine
