/*
 * Group settings are folded from an object up through its parents, multiplying opacity and and-ing
 * the two flags. Opacity and pointer blocking also feed the layout pass, whose draw list holds
 * both, while At combines the current fields on demand.
 */
#include "engine/ui/UIGroup.h"

#include "engine/core/SceneObject.h"
#include "engine/math/Scalar.h"

namespace engine
{
void UIGroup::SetAlpha(float alpha)
{
    SetLaidOut(m_alpha, Scalar::Saturate(alpha)); // the draw list carries the groups' opacity
}

void UIGroup::SetInteractable(bool interactable)
{
    // The layout stamp stays untouched, since draw items carry opacity and pointer blocking but
    // not this flag.
    m_interactable = interactable;
}

void UIGroup::SetBlocksPointer(bool blocks)
{
    if (blocks != m_blocksPointer)
        UIStamp::TouchLayout();
    m_blocksPointer = blocks;
}

void UIGroup::SetIgnoresOuterGroups(bool ignore)
{
    if (ignore != m_ignoresOuterGroups)
        UIStamp::TouchLayout();
    m_ignoresOuterGroups = ignore;
}

UIGroup::Effect UIGroup::At(const SceneObject& object)
{
    Effect effect;
    for (const SceneObject* o = &object; o; o = o->Parent())
    {
        bool stop = false;
        for (std::size_t i = 0; i < o->ComponentCount(); ++i)
        {
            auto* group = dynamic_cast<const UIGroup*>(o->ComponentAt(i));
            if (!group || group->IsDestroyed() || !group->Enabled())
                continue;
            effect.alpha *= group->m_alpha;
            effect.interactable = effect.interactable && group->m_interactable;
            effect.blocksPointer = effect.blocksPointer && group->m_blocksPointer;
            stop = stop || group->m_ignoresOuterGroups;
        }
        // Tested after the whole component list, so every enabled group on this object still
        // counts. With alpha 0.5 here and 0.4 on the parent the result is 0.2, or 0.5 when this
        // group ignores outer ones.
        if (stop)
            break;
    }
    return effect;
}

void UIGroup::DeclareFields(FieldList<UIGroup>& f)
{
    f.Add<&UIGroup::m_alpha>("alpha");
    f.Add<&UIGroup::m_interactable>("interactable");
    f.Add<&UIGroup::m_blocksPointer>("blocksPointer");
    f.Add<&UIGroup::m_ignoresOuterGroups>("ignoresOuterGroups");
}
} // namespace engine
