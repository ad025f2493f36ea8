/*
 * Keeps a clip's length non-negative and its events sorted by time.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>

namespace engine
{
AnimationClip::AnimationClip(const std::string& name, float length, bool loop) : m_loop(loop)
{
    SetPath(name);
    SetLength(length);
}

void AnimationClip::SetLength(float seconds)
{
    // A NaN fails the comparison too and becomes 0.
    m_length = seconds > 0 ? seconds : 0.0f;
}

void AnimationClip::AddEvent(AnimationEvent event)
{
    // Lands behind equal times: adding 0.5 to {0.2, 0.5, 0.9} inserts at index 2.
    auto at = std::upper_bound(m_events.begin(), m_events.end(), event.time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    m_events.insert(at, std::move(event));
}

std::string AnimationClip::ListFile(const std::string& folder)
{
    return folder.empty() ? "animations.json" : folder + "/animations.json";
}
} // namespace engine
