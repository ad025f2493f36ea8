/*
 * Finds replacement clips by authored name, scanning in order, so the first match hides later
 * ones. A null from Get means either no such pair or a pair without a replacement.
 */
#include "framework/components/AnimationClipOverrides.h"

engine::AnimationClip* AnimationClipOverrides::Get(const std::string& name) const
{
    for (const engine::ClipOverride& pair : *this)
        if (pair.original && pair.original->Name() == name)
            return pair.replacement;
    return nullptr;
}

void AnimationClipOverrides::Set(const std::string& name, engine::AnimationClip* clip)
{
    for (engine::ClipOverride& pair : *this)
        if (pair.original && pair.original->Name() == name)
        {
            pair.replacement = clip;
            return;
        }
}
