#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Control.h"

namespace engine
{
/// A control that raises its click event on a click (a press and a release over it) while it is interactable.
class Button final : public Control, public PointerClickHandler
{
    ENGINE_COMPONENT(Button, Control)
public:
    /// Raised on each click. Assigning a new event replaces every listener.
    Event<> onClick;

    void OnPointerClick(const PointerEvent& event) override;

    static void DeclareFields(FieldList<Button>&) {}
};
} // namespace engine
