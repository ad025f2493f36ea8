/*
 * Lists the light enums' names with their numbers and works out the shadows a light casts by
 * capping its own request with the current quality level.
 */
#include "engine/render/Light.h"

#include "engine/render/Quality.h"

namespace engine
{
const EnumInfo& DescribeEnum(LightKind)
{
    static const EnumInfo info{{{"Directional", 0}, {"Point", 1}, {"Spot", 2}}};
    return info;
}

const EnumInfo& DescribeEnum(ShadowMode)
{
    static const EnumInfo info{{{"Off", 0}, {"Sharp", 1}, {"Smooth", 2}}};
    return info;
}

void Light::DeclareFields(FieldList<Light>& f)
{
    f.Add<&Light::m_kind>("kind");
    f.Add<&Light::m_intensity>("intensity");
    f.Add<&Light::m_color>("color");
    f.Add<&Light::m_shadows>("shadows");
    f.Add<&Light::m_shadowStrength>("shadowStrength");
    f.Add<&Light::m_range>("range");
    f.Add<&Light::m_spotAngle>("spotAngle");
}

ShadowMode Light::EffectiveShadows() const
{
    // Looked up at the time of the call, so m_shadows keeps the light's request when the level
    // changes.
    switch (Quality::Current().shadows)
    {
    case ShadowQuality::Disabled:
        return ShadowMode::Off;
    case ShadowQuality::HardOnly:
        // HardOnly lowers Smooth to Sharp; a light set to Off stays Off.
        return m_shadows == ShadowMode::Smooth ? ShadowMode::Sharp : m_shadows;
    case ShadowQuality::All:
        break;
    }
    return m_shadows;
}
} // namespace engine
