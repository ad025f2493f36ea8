#pragma once

#include "engine/math/Vector3.h"
#include "engine/navigation/NavStatus.h"

#include <cstdint>
#include <vector>

namespace engine
{
/// A path over a navigation mesh: the corners of the straight way from its start to its end (both included), and
/// the mesh polygons it crosses.
class NavPath
{
public:
    NavStatus Status() const { return m_status; }
    /// Found (fully or partially) and not yet cleared.
    bool IsValid() const
    {
        return (m_status == NavStatus::Success || m_status == NavStatus::PartialPath) && !m_corners.empty();
    }
    const std::vector<Vector3>& Corners() const { return m_corners; }
    /// Sum of the straight segments, scene units.
    float Length() const;
    void Clear();

    // Engine internals.
    std::vector<Vector3>& MutableCorners() { return m_corners; }
    std::vector<std::uint32_t>& Polygons() { return m_polygons; }
    const std::vector<std::uint32_t>& Polygons() const { return m_polygons; }
    void SetStatus(NavStatus status) { m_status = status; }

private:
    NavStatus m_status = NavStatus::Failure;
    std::vector<Vector3> m_corners;
    std::vector<std::uint32_t> m_polygons;
};
} // namespace engine
