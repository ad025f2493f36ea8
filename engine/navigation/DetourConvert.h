/*
 * Converts vectors and status codes between the engine and Detour, and bundles a navigation mesh
 * with its query object, filter, agent size and search buffers. Ownership of both Detour objects
 * lies in NavMeshImpl, whose smart pointers release them through Detour's own free functions.
 */
#pragma once
// Private to engine/navigation: the one place where our types meet Detour's.

#include "engine/math/Vector3.h"
#include "engine/navigation/NavStatus.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourStatus.h>

#include <cstdint>
#include <memory>

namespace engine::detail
{
// Detour can be built with 64-bit references, which would be cut short in the 32-bit corridors;
// this stops such a build.
static_assert(sizeof(dtPolyRef) == sizeof(std::uint32_t), "NavPath keeps 32-bit polygon references");

inline void ToDetour(Vector3 v, float* out)
{
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}
inline Vector3 FromDetour(const float* v)
{
    return {v[0], v[1], v[2]};
}

inline NavStatus FromDetour(dtStatus status)
{
    if (dtStatusFailed(status))
        return dtStatusDetail(status, DT_INVALID_PARAM) ? NavStatus::InvalidInput : NavStatus::Failure;
    // These details can accompany a success, so they are tested after failure. A search that is
    // both out of nodes and partial reports OutOfNodes.
    if (dtStatusDetail(status, DT_OUT_OF_NODES) || dtStatusDetail(status, DT_BUFFER_TOO_SMALL))
        return NavStatus::OutOfNodes;
    if (dtStatusDetail(status, DT_PARTIAL_RESULT))
        return NavStatus::PartialPath;
    return NavStatus::Success;
}

struct NavMeshDeleter
{
    void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};

struct NavMeshImpl
{
    // Declared before query so that it is destroyed after it: the query points into the mesh.
    std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, NavMeshDeleter> query;
    dtQueryFilter filter;
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentClimb = 0.4f;
    int tiles = 0;
    /// Scratch for path searches (the queries are not re-entrant).
    static constexpr int kMaxPolygons = 2048;
    static constexpr int kMaxCorners = 512;
    dtPolyRef polygons[kMaxPolygons];
    float corners[kMaxCorners * 3];

    /// Nearest polygon within `extents` (half sizes), or 0.
    dtPolyRef Nearest(const float* point, const float* extents, float* nearest) const
    {
        // Starts at 0 because the query's status is not examined; callers must check the result
        // before using nearest.
        dtPolyRef ref = 0;
        query->findNearestPoly(point, extents, &filter, &ref, nearest);
        return ref;
    }
};
} // namespace engine::detail
