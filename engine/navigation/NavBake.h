#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

#include "engine/physics/Collider.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace engine
{
/// How a navigation mesh is baked: the agent it is for, the voxel grid and the tiles.
struct NavBakeSettings
{
    /// Horizontal voxel size, scene units, > 0.
    float cellSize = 0.5f;
    /// Vertical voxel size, scene units, > 0.
    float cellHeight = 0.2f;
    /// Agent radius: walls are kept this far away, scene units, >= 0.
    float agentRadius = 0.5f;
    /// Agent height: lower openings are not walkable, scene units, > 0.
    float agentHeight = 2.0f;
    /// Highest ledge the agent steps over, scene units, >= 0.
    float agentClimb = 0.4f;
    /// Steepest walkable slope, degrees in [0, 90).
    float agentSlope = 45.0f;
    /// Tile edge in cells, 16..1024. Detour's 32-bit polygon references bound tiles times polygons per tile.
    int tileSize = 64;
    /// Longest polygon edge on the mesh border, scene units.
    float maxEdgeLength = 12.0f;
    /// Largest distance of a border from the voxel outline, in cells.
    float maxSimplificationError = 1.3f;
    /// Smallest isolated region kept, in cells (the side of a square of that area).
    int minRegionSize = 8;
    /// Regions smaller than this merge into their neighbours, in cells (side of a square).
    int mergeRegionSize = 20;
    /// Height detail: sample spacing in cells, and the largest height error in cell heights.
    float detailSampleDistance = 6.0f;
    float detailSampleMaxError = 1.0f;
    /// Layers whose static colliders make the mesh (empty: every layer): floors and slopes are walkable, the rest
    /// blocks.
    std::vector<int> layers;
    /// Layers whose static colliders only block: nothing on them is walkable, not even their tops (roofs).
    std::vector<int> obstacleLayers;
    /// Ground whose surface lies below this height is under water: not walkable, and kept the agent radius away
    /// from (the lowest float: no water).
    float waterLevel = std::numeric_limits<float>::lowest();
    /// Whether colliders on inactive objects count.
    bool includeInactive = false;
    /// Worker threads for the tiles (0: one per hardware thread).
    int threads = 0;
};

/// Reads the "navigation" member of a scene's settings. Returns false when the scene does not ask for a mesh
/// ("bake" absent or false). A malformed value throws FormatError naming `where` and the member.
bool ParseNavBakeSettings(const std::string& navigationJson, const std::string& where, NavBakeSettings& settings);

/// Triangles to bake, in world space. Front faces wind clockwise seen from outside (the walkable side of a floor
/// faces up).
struct NavBakeGeometry
{
    std::vector<float> vertices; ///< x, y, z per vertex
    std::vector<int> triangles;  ///< three vertex indices per triangle
    /// Per triangle: 1 when it only blocks (never walkable). Missing entries count as 0.
    std::vector<std::uint8_t> obstacle;

    /// A convex collider as a solid: the inside of a box, sphere or capsule is filled, so that a hollow shell
    /// tall enough for the agent is no room to walk in.
    struct Solid
    {
        ColliderShapeKind kind;
        Vector3 center;   ///< box and sphere centre
        Vector3 axes[3];  ///< box half-edge vectors
        Vector3 a, b;     ///< capsule segment (a sphere has a == b)
        float radius = 0; ///< sphere and capsule
        Bounds bounds;
    };
    std::vector<Solid> solids;

    std::size_t TriangleCount() const { return triangles.size() / 3; }
    int AddVertex(Vector3 v);
    /// Adds a triangle facing away from `inside` (its winding is fixed to make it so).
    void AddTriangle(Vector3 a, Vector3 b, Vector3 c, Vector3 inside);
    /// Adds a collider's shape placed by `world` (its object's local-to-world matrix); an obstacle's triangles are
    /// never walkable.
    void AddShape(const ColliderShape& shape, const Matrix4x4& world, bool obstacle = false);
    Bounds ComputeBounds() const;
};

/// What a bake produced.
struct NavBakeStats
{
    int tilesX = 0;
    int tilesZ = 0;
    int tilesWithPolygons = 0;
    int polygons = 0;
    /// Most polygons in one tile, and the limit the 32-bit references leave.
    int maxTilePolygons = 0;
    int polygonLimit = 0;
    int threads = 0;
    double seconds = 0;
};

/// Bakes a tiled navigation mesh (tiles in parallel) and returns it in the file format NavMesh::Load reads.
/// Throws FormatError for bad settings or empty geometry, InvalidOperationError when the map needs more tiles
/// or polygons than Detour's references can address (naming the counts and a way out).
std::vector<std::uint8_t> BakeNavMesh(const NavBakeGeometry& geometry, const NavBakeSettings& settings,
                                      NavBakeStats* stats = nullptr);
} // namespace engine
