#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/UIComponent.h"

namespace engine
{
class Graphic;

/// Base of the controls: an interactable flag, and the pointer states (under the pointer, pressed) they show.
class Control : public UIComponent,
                public PointerEnterHandler,
                public PointerExitHandler,
                public PointerDownHandler,
                public PointerUpHandler
{
    ENGINE_COMPONENT(Control, UIComponent)
public:
    /// The control's own flag.
    bool Interactable() const { return m_interactable; }
    void SetInteractable(bool interactable);
    /// Whether the control responds now: its flag is set, it is active and enabled, and no UI group above it
    /// forbids interaction.
    bool IsInteractable() const;

    /// The graphic that shows the control's state (may be null).
    Graphic* Visual() const;
    void SetVisual(Graphic* graphic);

    /// A pointer is down on the control.
    bool IsPressed() const { return m_pressed; }
    /// A pointer is over the control.
    bool IsHighlighted() const { return m_hovered; }

    void OnPointerEnter(const PointerEvent& event) override;
    void OnPointerExit(const PointerEvent& event) override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;

    static void DeclareFields(FieldList<Control>& f);

protected:
    void OnUIDisable() override;

private:
    bool m_interactable = true;
    Ref<Graphic> m_visual;
    bool m_pressed = false;
    bool m_hovered = false;
};
} // namespace engine
