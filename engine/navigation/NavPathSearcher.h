#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/navigation/NavPath.h"

namespace engine
{
/// Builds paths over its scene's navigation mesh for the NavAgent on its object.
class NavPathSearcher final : public Component
{
    ENGINE_COMPONENT(NavPathSearcher, Component)
public:
    /// A path from the agent's position to `target`, handed to the agent, which takes `target` as its destination
    /// (replacing any earlier path). False when there is no agent, no path, or this searcher is disabled.
    bool SearchPath(Vector3 target);
    /// A path between two points, not handed to anyone.
    bool StartPath(Vector3 start, Vector3 end, NavPath& path) const;
    /// The path of the last SearchPath.
    const NavPath& LastPath() const { return m_path; }

private:
    NavPath m_path;
};
} // namespace engine
