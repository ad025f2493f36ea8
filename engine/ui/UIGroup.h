#pragma once

#include "engine/ui/UIComponent.h"

namespace engine
{
/// Settings shared by an object and everything below it: an opacity, whether controls respond, and whether its
/// graphics can be hit by the pointer. Each is combined with the groups above unless `ignoresOuterGroups` is set.
class UIGroup final : public UIComponent
{
    ENGINE_COMPONENT(UIGroup, UIComponent)
public:
    /// Opacity multiplier, 0..1.
    float Alpha() const { return m_alpha; }
    void SetAlpha(float alpha);
    /// False makes every control below unresponsive (they still block the pointer).
    bool Interactable() const { return m_interactable; }
    void SetInteractable(bool interactable);
    /// False lets the pointer pass through every graphic below.
    bool BlocksPointer() const { return m_blocksPointer; }
    void SetBlocksPointer(bool blocks);
    /// True stops the groups above from applying here and below.
    bool IgnoresOuterGroups() const { return m_ignoresOuterGroups; }
    void SetIgnoresOuterGroups(bool ignore);

    /// The combined settings at `object` from the enabled groups on it and above it.
    struct Effect
    {
        float alpha = 1;
        bool interactable = true;
        bool blocksPointer = true;
    };
    static Effect At(const SceneObject& object);

    static void DeclareFields(FieldList<UIGroup>& f);

private:
    float m_alpha = 1.0f;
    bool m_interactable = true;
    bool m_blocksPointer = true;
    bool m_ignoresOuterGroups = false;
};
} // namespace engine
