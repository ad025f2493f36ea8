#pragma once

#include "engine/ui/UIComponent.h"

namespace engine
{
/// Clips everything below its object to its object's rectangle: graphics outside it cannot be hit (and count as
/// hidden in the UI dump). A scroll view puts one on its viewport.
class ClipRect final : public UIComponent
{
    ENGINE_COMPONENT(ClipRect, UIComponent)
public:
    static void DeclareFields(FieldList<ClipRect>&) {}
};
} // namespace engine
