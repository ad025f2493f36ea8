/*
 * Stores a controller's parameters, layers and clip uses, and lets an override controller play
 * other clips over the same graph. States refer to clips by use index, and ClipAt turns that index
 * into a clip, which is the point where an override steps in. While a graph is built, items are
 * appended first and Finish then makes the name lookups valid. An override derives its table of
 * replacements from the clip uses of its base.
 */
#include "engine/animation/AnimatorGraph.h"

#include "engine/core/TypeRegistry.h"

#include <algorithm>

namespace engine
{
const EnumInfo& DescribeEnum(AnimatorParameterKind)
{
    static const EnumInfo info{{{"float", 0}, {"int", 1}, {"bool", 2}, {"trigger", 3}}};
    return info;
}

const EnumInfo& DescribeEnum(ConditionMode)
{
    static const EnumInfo info{
        {{"isSet", 0}, {"isClear", 1}, {"greater", 2}, {"less", 3}, {"equals", 4}, {"notEqual", 5}}};
    return info;
}

int AnimatorLayerDefinition::FindState(const std::string& name) const
{
    auto it = stateIndex.find(name);
    return it == stateIndex.end() ? -1 : it->second;
}

AnimatorGraph::~AnimatorGraph() = default;

AnimationClip* AnimatorGraph::ClipAt(int use) const
{
    return AuthoredClipAt(use);
}

AnimationClip* AnimatorGraph::AuthoredClipAt(int use) const
{
    const auto& uses = Graph().m_clipUses;
    return use >= 0 && use < static_cast<int>(uses.size()) ? uses[use] : nullptr;
}

int AnimatorGraph::FindParameter(const std::string& name) const
{
    const auto& index = Graph().m_parameterIndex;
    auto it = index.find(name);
    return it == index.end() ? -1 : it->second;
}

int AnimatorGraph::FindLayer(const std::string& name) const
{
    const auto& layers = Layers();
    for (std::size_t i = 0; i < layers.size(); ++i)
        if (layers[i].name == name)
            return static_cast<int>(i);
    return -1;
}

// A clip used twice is listed twice and null uses are left out, so a position in the result is not
// a use index.
std::vector<AnimationClip*> AnimatorGraph::AnimationClips() const
{
    std::vector<AnimationClip*> out;
    for (int use = 0; use < ClipUseCount(); ++use)
        if (AnimationClip* clip = ClipAt(use))
            out.push_back(clip);
    return out;
}

int AnimatorGraph::AddParameter(AnimatorParameter parameter)
{
    m_parameters.push_back(std::move(parameter));
    return static_cast<int>(m_parameters.size()) - 1;
}

int AnimatorGraph::AddLayer(AnimatorLayerDefinition layer)
{
    m_layers.push_back(std::move(layer));
    return static_cast<int>(m_layers.size()) - 1;
}

int AnimatorGraph::AddClipUse(AnimationClip* clip)
{
    m_clipUses.push_back(clip);
    return static_cast<int>(m_clipUses.size()) - 1;
}

// The returned pointer stays valid when m_ownClips grows, since the vector moves the unique_ptrs
// and not the clips.
AnimationClip* AnimatorGraph::AdoptClip(std::unique_ptr<AnimationClip> clip)
{
    m_ownClips.push_back(std::move(clip));
    return m_ownClips.back().get();
}

// Clears before filling, so it can run repeatedly, as the reader does after the parameters and
// again at the end. emplace keeps the first of equal names.
void AnimatorGraph::Finish()
{
    m_parameterIndex.clear();
    for (std::size_t i = 0; i < m_parameters.size(); ++i)
        m_parameterIndex.emplace(m_parameters[i].name, static_cast<int>(i));
    for (AnimatorLayerDefinition& layer : m_layers)
    {
        layer.stateIndex.clear();
        for (std::size_t i = 0; i < layer.states.size(); ++i)
            layer.stateIndex.emplace(layer.states[i].name, static_cast<int>(i));
    }
}

// ---------------------------------------------------------------------------------------------------------------

ClipOverrideController::ClipOverrideController(const AnimatorGraph* base)
{
    SetBase(base);
}

void ClipOverrideController::SetBase(const AnimatorGraph* base)
{
    // A controller that is its own base would make ClipAt call itself without end.
    m_base = base == this ? nullptr : base;
    Rebuild();
}

// Makes one pair per distinct authored clip and maps each use to its pair: uses run, walk, run
// give the pairs run, walk and m_pairOfUse 0, 1, 0. Replacements set before are lost.
void ClipOverrideController::Rebuild()
{
    m_pairs.clear();
    m_pairOfUse.clear();
    for (int use = 0; use < ClipUseCount(); ++use)
    {
        AnimationClip* authored = AuthoredClipAt(use);
        auto it =
            std::find_if(m_pairs.begin(), m_pairs.end(), [&](const ClipOverride& p) { return p.original == authored; });
        if (it == m_pairs.end())
        {
            m_pairs.push_back({authored, nullptr});
            // push_back may move the storage, so the iterator is taken anew.
            it = m_pairs.end() - 1;
        }
        m_pairOfUse.push_back(static_cast<int>(it - m_pairs.begin()));
    }
}

// Falls back to the base's ClipAt, not to the authored clip, so the replacements of a base that is
// itself an override still apply.
AnimationClip* ClipOverrideController::ClipAt(int use) const
{
    if (use < 0 || use >= static_cast<int>(m_pairOfUse.size()))
        return nullptr;
    if (AnimationClip* replacement = m_pairs[m_pairOfUse[use]].replacement)
        return replacement;
    return m_base ? m_base->ClipAt(use) : nullptr;
}

// Pairs not named in `overrides` keep their replacement; a null replacement in the list removes
// one.
void ClipOverrideController::ApplyOverrides(const std::vector<ClipOverride>& overrides)
{
    for (const ClipOverride& o : overrides)
        for (ClipOverride& p : m_pairs)
            if (p.original && p.original == o.original)
                p.replacement = o.replacement;
}

// Null means either no clip of that name or no replacement for it.
AnimationClip* ClipOverrideController::Replacement(const std::string& originalName) const
{
    for (const ClipOverride& p : m_pairs)
        if (p.original && p.original->Name() == originalName)
            return p.replacement;
    return nullptr;
}

bool ClipOverrideController::SetReplacement(const std::string& originalName, AnimationClip* replacement)
{
    for (ClipOverride& p : m_pairs)
        if (p.original && p.original->Name() == originalName)
        {
            p.replacement = replacement;
            return true;
        }
    return false;
}
} // namespace engine
