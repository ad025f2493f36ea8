#pragma once

#include "engine/ui/UIComponent.h"

namespace engine
{
struct EnumInfo;
struct UIFrame;
class UIRect;

enum class FitMode
{
    None,      ///< the size is left alone
    Minimum,   ///< the content's minimum size
    Preferred, ///< the content's preferred size
};
const EnumInfo& DescribeEnum(FitMode);

/// Sizes its object's rectangle to its content (its layout, or its text or image) along each axis it
/// constrains, in the layout pass before the object's own layout runs.
class FitToContent final : public UIComponent
{
    ENGINE_COMPONENT(FitToContent, UIComponent)
public:
    FitMode WidthFit() const { return m_widthFit; }
    void SetWidthFit(FitMode mode) { SetLaidOut(m_widthFit, mode); }
    FitMode HeightFit() const { return m_heightFit; }
    void SetHeightFit(FitMode mode) { SetLaidOut(m_heightFit, mode); }

    /// Sets the size of `rect` (this object's) placed in `parent`.
    void Fit(UIRect& rect, const UIFrame& parent) const;

    static void DeclareFields(FieldList<FitToContent>& f);

private:
    FitMode m_widthFit = FitMode::None;
    FitMode m_heightFit = FitMode::None;
};
} // namespace engine
