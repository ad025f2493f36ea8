#pragma once

#include "engine/ui/UIComponent.h"

namespace engine
{
/// Settings shared by an object and everything below it: an opacity, whether controls respond, and whether its
/// graphics can be hit by the pointer. Each is combined with the groups above unless `ignoreParentGroups` is set.
class CanvasGroup final : public UIComponent
{
    ENGINE_COMPONENT(CanvasGroup, UIComponent)
public:
    /// Opacity multiplier, 0..1.
    float Alpha() const { return m_alpha; }
    void SetAlpha(float alpha);
    /// False makes every control below unresponsive (they still block the pointer).
    bool Interactable() const { return m_interactable; }
    void SetInteractable(bool interactable);
    /// False lets the pointer pass through every graphic below.
    bool BlocksRaycasts() const { return m_blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks);
    /// True stops the groups above from applying here and below.
    bool IgnoreParentGroups() const { return m_ignoreParentGroups; }
    void SetIgnoreParentGroups(bool ignore);

    /// The combined settings at `object` from the enabled groups on it and above it.
    struct Effect
    {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect At(const SceneObject& object);

    static void DeclareFields(FieldList<CanvasGroup>& f);

private:
    float m_alpha = 1.0f;
    bool m_interactable = true;
    bool m_blocksRaycasts = true;
    bool m_ignoreParentGroups = false;
};
} // namespace engine
