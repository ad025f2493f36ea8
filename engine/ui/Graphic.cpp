/*
 * Keeps the tint and hit-test flag common to graphics; only a flag that really changes touches the
 * layout stamp, a new colour does not.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UIRect.h"

namespace engine
{
void Graphic::SetHitTestable(bool target)
{
    if (target != m_hitTestable)
        UIStamp::TouchLayout();
    m_hitTestable = target;
}

UIRect* Graphic::GetUIRect() const
{
    return GetComponent<UIRect>();
}

void Graphic::DeclareFields(FieldList<Graphic>& f)
{
    f.Add<&Graphic::m_color>("color");
    f.Add<&Graphic::m_hitTestable>("hitTestable");
}
} // namespace engine
