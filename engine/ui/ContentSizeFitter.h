#pragma once

#include "engine/ui/UIComponent.h"

namespace engine
{
struct EnumInfo;
struct UIFrame;
class UIRect;

enum class FitMode
{
    Unconstrained, ///< the size is left alone
    MinSize,       ///< the content's minimum size
    PreferredSize, ///< the content's preferred size
};
const EnumInfo& DescribeEnum(FitMode);

/// Sizes its object's rectangle to its content (its layout group, or its text or image) along each axis it
/// constrains, in the layout pass before the object's own layout runs.
class ContentSizeFitter final : public UIComponent
{
    ENGINE_COMPONENT(ContentSizeFitter, UIComponent)
public:
    FitMode HorizontalFit() const { return m_horizontalFit; }
    void SetHorizontalFit(FitMode mode) { m_horizontalFit = mode; }
    FitMode VerticalFit() const { return m_verticalFit; }
    void SetVerticalFit(FitMode mode) { m_verticalFit = mode; }

    /// Sets the size of `rect` (this object's) placed in `parent`.
    void Fit(UIRect& rect, const UIFrame& parent) const;

    static void DeclareFields(FieldList<ContentSizeFitter>& f);

private:
    FitMode m_horizontalFit = FitMode::Unconstrained;
    FitMode m_verticalFit = FitMode::Unconstrained;
};
} // namespace engine
