/*
 * Holds the settings of one group and folds nested groups into a single effect. At starts at an
 * object and climbs its parents, reading the current settings on each call, so a change to a group
 * shows at the next query. The two setters that touch the layout stamp do so only when the value
 * really changes.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"

namespace engine
{
void CanvasGroup::SetAlpha(float alpha)
{
    m_alpha = Mathf::Clamp01(alpha);
}

void CanvasGroup::SetInteractable(bool interactable)
{
    m_interactable = interactable;
}

void CanvasGroup::SetBlocksRaycasts(bool blocks)
{
    if (blocks != m_blocksRaycasts)
        UIStamp::TouchLayout();
    m_blocksRaycasts = blocks;
}

void CanvasGroup::SetIgnoreParentGroups(bool ignore)
{
    if (ignore != m_ignoreParentGroups)
        UIStamp::TouchLayout();
    m_ignoreParentGroups = ignore;
}

CanvasGroup::Effect CanvasGroup::At(const SceneObject& object)
{
    Effect effect;
    for (const SceneObject* o = &object; o; o = o->Parent())
    {
        bool stop = false;
        for (std::size_t i = 0; i < o->ComponentCount(); ++i)
        {
            auto* group = dynamic_cast<const CanvasGroup*>(o->ComponentAt(i));
            if (!group || group->IsDestroyed() || !group->Enabled())
                continue;
            // Opacities multiply: 0.5 here under a group of 0.5 gives 0.25.
            effect.alpha *= group->m_alpha;
            effect.interactable = effect.interactable && group->m_interactable;
            effect.blocksRaycasts = effect.blocksRaycasts && group->m_blocksRaycasts;
            // Only noted here, so the other groups on this object still count before the climb
            // ends.
            stop = stop || group->m_ignoreParentGroups;
        }
        if (stop)
            break;
    }
    return effect;
}

void CanvasGroup::DeclareFields(FieldList<CanvasGroup>& f)
{
    f.Add<&CanvasGroup::m_alpha>("alpha");
    f.Add<&CanvasGroup::m_interactable>("interactable");
    f.Add<&CanvasGroup::m_blocksRaycasts>("blocksRaycasts");
    f.Add<&CanvasGroup::m_ignoreParentGroups>("ignoreParentGroups");
}
} // namespace engine
