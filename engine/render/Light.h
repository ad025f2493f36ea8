#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine
{
struct EnumInfo;

enum class LightKind
{
    Directional,
    Point,
    Spot,
};
const EnumInfo& DescribeEnum(LightKind);

enum class ShadowMode
{
    Off,
    Sharp,
    Smooth,
};
const EnumInfo& DescribeEnum(ShadowMode);

/// A light source. A directional light shines along its object's +z; point and spot lights reach `range` units,
/// a spot light within a cone of `spotAngle` degrees. The shadows actually cast are also capped by the current
/// quality level (EffectiveShadows).
class Light : public Component
{
    ENGINE_COMPONENT(Light, Component)
public:
    LightKind Kind() const { return m_kind; }
    void SetKind(LightKind kind) { m_kind = kind; }
    /// Brightness multiplier, >= 0 (1 is the nominal brightness).
    float Intensity() const { return m_intensity; }
    void SetIntensity(float intensity) { m_intensity = Scalar::Max(intensity, 0.0f); }
    Color GetColor() const { return m_color; }
    void SetColor(const Color& color) { m_color = color; }
    /// The shadows this light asks for.
    ShadowMode Shadows() const { return m_shadows; }
    void SetShadows(ShadowMode shadows) { m_shadows = shadows; }
    /// The shadows this light casts under the current quality level (soft shadows become hard where the level
    /// allows only hard ones, and none where it allows none).
    ShadowMode EffectiveShadows() const;
    /// Darkness of the shadows, [0, 1].
    float ShadowStrength() const { return m_shadowStrength; }
    void SetShadowStrength(float strength) { m_shadowStrength = Scalar::Saturate(strength); }
    /// Reach of point and spot lights, scene units (>= 0).
    float Range() const { return m_range; }
    void SetRange(float range) { m_range = Scalar::Max(range, 0.0f); }
    /// Full cone angle of a spot light, degrees in [1, 179].
    float SpotAngle() const { return m_spotAngle; }
    void SetSpotAngle(float degrees) { m_spotAngle = Scalar::Clamp(degrees, 1.0f, 179.0f); }

    static void DeclareFields(FieldList<Light>& f);

private:
    LightKind m_kind = LightKind::Directional;
    float m_intensity = 1.0f;
    Color m_color = Color::White();
    ShadowMode m_shadows = ShadowMode::Off;
    float m_shadowStrength = 1.0f;
    float m_range = 10.0f;
    float m_spotAngle = 30.0f;
};
} // namespace engine
