#pragma once

#include "engine/ui/UIComponent.h"

namespace engine
{
class SceneObject;

/// What a layout needs to know of an element along one axis, reference pixels.
struct LayoutSizes
{
    float min = 0;
    float preferred = 0;
    /// Share of the spare room (0: none).
    float flexible = 0;

    /// The sizes of `object` along `axis` (0: width, 1: height) from its layout, its graphic's preferred
    /// size and its LayoutHints's overrides.
    static LayoutSizes Of(const SceneObject& object, int axis);
};

/// Overrides the sizes that layouts and fitters read from an object; a negative value leaves that size to
/// the object's content. `ignoreLayout` takes the object out of its parent's layout altogether.
class LayoutHints final : public UIComponent
{
    ENGINE_COMPONENT(LayoutHints, UIComponent)
public:
    bool IgnoreLayout() const { return m_ignoreLayout; }
    void SetIgnoreLayout(bool ignore) { SetLaidOut(m_ignoreLayout, ignore); }
    float MinWidth() const { return m_minWidth; }
    void SetMinWidth(float v) { SetLaidOut(m_minWidth, v); }
    float MinHeight() const { return m_minHeight; }
    void SetMinHeight(float v) { SetLaidOut(m_minHeight, v); }
    float PreferredWidth() const { return m_preferredWidth; }
    void SetPreferredWidth(float v) { SetLaidOut(m_preferredWidth, v); }
    float PreferredHeight() const { return m_preferredHeight; }
    void SetPreferredHeight(float v) { SetLaidOut(m_preferredHeight, v); }
    float FlexibleWidth() const { return m_flexibleWidth; }
    void SetFlexibleWidth(float v) { SetLaidOut(m_flexibleWidth, v); }
    float FlexibleHeight() const { return m_flexibleHeight; }
    void SetFlexibleHeight(float v) { SetLaidOut(m_flexibleHeight, v); }

    /// Applies the overrides along `axis` to `sizes`.
    void Override(LayoutSizes& sizes, int axis) const;

    static void DeclareFields(FieldList<LayoutHints>& f);

private:
    bool m_ignoreLayout = false;
    float m_minWidth = -1;
    float m_minHeight = -1;
    float m_preferredWidth = -1;
    float m_preferredHeight = -1;
    float m_flexibleWidth = -1;
    float m_flexibleHeight = -1;
};
} // namespace engine
