#pragma once

#include "engine/core/Scene.h"
#include "engine/math/Vector3.h"
#include "engine/navigation/NavPath.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine
{
namespace detail
{
struct NavMeshImpl;
}

/// The nearest point on a navigation mesh to a query point.
struct NavPoint
{
    Vector3 position;
    /// From the query point, scene units.
    float distance = 0;
    /// Mesh polygon (engine internal).
    std::uint32_t polygon = 0;
};

/// The navigation mesh of one scene. It loads with its scene from the baked folder (the scene's settings ask for it
/// with "navigation": {"bake": true}), or from baked bytes given at run time.
class NavMesh final : public SceneExtension
{
public:
    NavMesh();
    ~NavMesh() override;

    /// The mesh of `scene`, loaded on first use; null when the scene has none.
    static NavMesh* Of(Scene& scene);
    /// The mesh an object walks on: its scene's, else the active scene's; null when there is none.
    static NavMesh* For(const class SceneObject* object);

    /// Replaces the mesh with baked data (BakeNavMesh's output). A damaged buffer throws FormatError naming
    /// `where`, and the old mesh stays.
    void Load(const std::vector<std::uint8_t>& data, const std::string& where = "navigation mesh");
    /// Loads a baked file; a missing or damaged file throws FileNotFoundError or FormatError naming it.
    void LoadFile(const std::string& path);
    bool IsLoaded() const;
    int TileCount() const;
    /// Agent sizes it was baked for, scene units.
    float AgentRadius() const;
    float AgentHeight() const;

    /// The mesh point nearest to `point` within `maxDistance` (horizontally; twice that vertically).
    bool NearestPointWithin(Vector3 point, float maxDistance, NavPoint& hit) const;
    /// The nearest mesh point, searching ever wider up to `maxDistance`.
    bool ClosestPoint(Vector3 point, NavPoint& hit, float maxDistance = 500.0f) const;
    /// A path from `from` to `to`. Both ends snap to the nearest mesh point (the end searching up to
    /// `maxSnap` away); an unreachable end gives a partial path to the nearest reachable point.
    NavStatus FindPath(Vector3 from, Vector3 to, NavPath& path, float maxSnap = 500.0f) const;
    /// Path searches (FindPath calls) of every mesh since the process started; benchmarks read it per frame.
    static std::uint64_t SearchCount();

    // Engine internals.
    detail::NavMeshImpl& Impl() const { return *m_impl; }
    /// Loads the scene's baked file once, if its settings ask for one (errors go to the log).
    void EnsureLoaded(const Scene& scene);

private:
    std::unique_ptr<detail::NavMeshImpl> m_impl;
    bool m_sceneChecked = false;
};
} // namespace engine
