/*
 * Shared state of drawn UI elements; changing the hit-test flag touches the layout stamp, and
 * setting the same value again does not.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UIRect.h"

namespace engine
{
void Graphic::SetRaycastTarget(bool target)
{
    if (target != m_raycastTarget)
        UIStamp::TouchLayout();
    m_raycastTarget = target;
}

UIRect* Graphic::GetUIRect() const
{
    return GetComponent<UIRect>();
}

void Graphic::DeclareFields(FieldList<Graphic>& f)
{
    f.Add<&Graphic::m_color>("color");
    f.Add<&Graphic::m_raycastTarget>("raycastTarget");
}
} // namespace engine
