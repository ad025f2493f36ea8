/*
 * Tracks hover and press from pointer events and answers whether the control responds. Hover is
 * recorded even when the control is not interactable, but a press counts only if it was
 * interactable as the pointer went down.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine
{
void Selectable::SetInteractable(bool interactable)
{
    m_interactable = interactable;
}

bool Selectable::IsInteractable() const
{
    const SceneObject* owner = GetSceneObject();
    return m_interactable && IsActiveAndEnabled() && owner && CanvasGroup::At(*owner).interactable;
}

Graphic* Selectable::TargetGraphic() const
{
    return m_targetGraphic.Get();
}

void Selectable::SetTargetGraphic(Graphic* graphic)
{
    m_targetGraphic = graphic;
}

void Selectable::OnPointerEnter(const PointerEvent&)
{
    m_hovered = true;
}

void Selectable::OnPointerExit(const PointerEvent&)
{
    m_hovered = false;
}

void Selectable::OnPointerDown(const PointerEvent&)
{
    m_pressed = IsInteractable();
}

void Selectable::OnPointerUp(const PointerEvent&)
{
    m_pressed = false;
}

void Selectable::OnUIDisable()
{
    // Cleared here so that a control disabled in mid-press does not come back pressed or
    // highlighted if the up or exit event never reaches it.
    m_pressed = false;
    m_hovered = false;
}

void Selectable::DeclareFields(FieldList<Selectable>& f)
{
    f.Add<&Selectable::m_interactable>("interactable");
    f.Add<&Selectable::m_targetGraphic>("targetGraphic");
}
} // namespace engine
