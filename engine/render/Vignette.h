#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine
{
/// A darkening of the image towards its edges, applied while the component is enabled. It belongs to the camera
/// on its object, or, on a virtual camera's object, to the main camera while that virtual camera is live.
class Vignette : public Component
{
    ENGINE_COMPONENT(Vignette, Component)
public:
    /// How far the darkening reaches in from the edges, [0, 1].
    float Intensity() const { return m_intensity; }
    void SetIntensity(float intensity) { m_intensity = Scalar::Saturate(intensity); }
    /// Softness of the darkening's inner border, [0, 1].
    float Smoothness() const { return m_smoothness; }
    void SetSmoothness(float smoothness) { m_smoothness = Scalar::Saturate(smoothness); }
    /// The colour the edges turn to.
    Color GetColor() const { return m_color; }
    void SetColor(const Color& color) { m_color = color; }
    /// Strength of the whole effect, [0, 1] (0 shows nothing, 1 the full effect).
    float Opacity() const { return m_opacity; }
    void SetOpacity(float opacity) { m_opacity = Scalar::Saturate(opacity); }

    static void DeclareFields(FieldList<Vignette>& f);

private:
    float m_intensity = 0.45f;
    float m_smoothness = 0.2f;
    Color m_color = Color::Black();
    float m_opacity = 1.0f;
};
} // namespace engine
