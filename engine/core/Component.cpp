/*
 * Implements a component's transform lookup, its enabled flag and the test for being live.
 */
#include "engine/core/Component.h"

#include "engine/core/ObjectLifecycle.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine
{
Component::Component() = default;
Component::~Component() = default;

Transform* Component::GetTransform() const
{
    return m_owner ? m_owner->GetTransform() : nullptr;
}

void Component::SetEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    // Stored before the lifecycle call, so IsLive already gives the new answer while that runs.
    m_enabled = enabled;
    // In an inactive tree only the flag changes.
    if (!m_owner || IsDestroyed() || !m_owner->ActiveInTree())
        return;
    if (enabled)
        ObjectLifecycle::Enable(*this);
    else
        ObjectLifecycle::Disable(*this);
}

bool Component::IsLive() const
{
    return m_enabled && !IsDestroyed() && m_owner && m_owner->ActiveInTree();
}
} // namespace engine
