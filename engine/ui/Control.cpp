/*
 * Tracks hover and press from the pointer handlers and answers whether the control responds,
 * combining its own flag with its live state and the groups around it.
 */
#include "engine/ui/Control.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIGroup.h"

namespace engine
{
void Control::SetInteractable(bool interactable)
{
    m_interactable = interactable;
}

bool Control::IsInteractable() const
{
    const SceneObject* owner = GetSceneObject();
    return m_interactable && IsLive() && owner && UIGroup::At(*owner).interactable;
}

Graphic* Control::Visual() const
{
    return m_visual.Get();
}

void Control::SetVisual(Graphic* graphic)
{
    m_visual = graphic;
}

void Control::OnPointerEnter(const PointerEvent&)
{
    m_hovered = true;
}

void Control::OnPointerExit(const PointerEvent&)
{
    m_hovered = false;
}

void Control::OnPointerDown(const PointerEvent&)
{
    // Sampled once at the press: a press that begins while the control does not respond never
    // shows as pressed.
    m_pressed = IsInteractable();
}

void Control::OnPointerUp(const PointerEvent&)
{
    m_pressed = false;
}

void Control::OnUIDisable()
{
    // Without this a control disabled under the pointer could come back still marked as pressed or
    // hovered.
    m_pressed = false;
    m_hovered = false;
}

void Control::DeclareFields(FieldList<Control>& f)
{
    f.Add<&Control::m_interactable>("interactable");
    f.Add<&Control::m_visual>("visual");
}
} // namespace engine
