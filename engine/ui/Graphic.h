#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/UIComponent.h"

namespace engine
{
class UIRect;

/// Something drawn in its object's rectangle. Graphics are what the pointer hits: an enabled graphic that is a
/// hit-test target, on an active object, inside every clipping mask above it and under no UI group that lets
/// the pointer through.
class Graphic : public UIComponent
{
    ENGINE_COMPONENT(Graphic, UIComponent)
public:
    /// Tint, each channel 0..1.
    Color GetColor() const { return m_color; }
    void SetColor(Color color) { m_color = color; }
    /// Whether the pointer can hit this graphic.
    bool HitTestable() const { return m_hitTestable; }
    void SetHitTestable(bool target);

    /// The rectangle of this object (null when it has none: the graphic then fills its parent's rectangle).
    UIRect* GetUIRect() const;
    /// The size layouts give this graphic when they size it by content, reference pixels (0: no preference).
    virtual Vector2 NaturalSize() const { return {}; }

    static void DeclareFields(FieldList<Graphic>& f);

protected:
    Color m_color = Color::White();
    bool m_hitTestable = true;
};
} // namespace engine
