#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorGraph.h"

#include <cstddef>
#include <string>
#include <vector>

/// An ordered list of clip pairs (authored clip, replacement clip) with an indexer by the authored clip's name.
class AnimationClipOverrides : public std::vector<engine::ClipOverride>
{
public:
    /// An empty list with room for `capacity` pairs.
    explicit AnimationClipOverrides(std::size_t capacity = 0) { reserve(capacity); }

    /// The replacement of the first pair whose authored clip is named `name`, or null when no pair has it.
    engine::AnimationClip* Get(const std::string& name) const;
    /// Sets the replacement of the first pair whose authored clip is named `name`; nothing when no pair has it.
    void Set(const std::string& name, engine::AnimationClip* clip);

    /// The indexer: `overrides["Walk"] = clip;` and `engine::AnimationClip* c = overrides["Walk"];`.
    class Slot
    {
    public:
        Slot(AnimationClipOverrides& owner, std::string name) : m_owner(owner), m_name(std::move(name)) {}
        operator engine::AnimationClip*() const { return m_owner.Get(m_name); }
        Slot& operator=(engine::AnimationClip* clip)
        {
            m_owner.Set(m_name, clip);
            return *this;
        }

    private:
        AnimationClipOverrides& m_owner;
        std::string m_name;
    };
    Slot operator[](const std::string& name) { return Slot(*this, name); }
    engine::AnimationClip* operator[](const std::string& name) const { return Get(name); }
    using std::vector<engine::ClipOverride>::operator[];
};
