/*
 * Checks the raw bytes of one navigation mesh tile before Detour uses them in place. The header is
 * verified first, since its counts decide where every section starts; only then are polygons,
 * detail meshes, the search tree and off-mesh links read at those offsets. Each check returns an
 * empty string on success or a description of the first problem, which ends the run.
 */
#include "engine/navigation/NavMeshFormat.h"

#include <DetourNavMesh.h>

#include <cmath>
#include <cstring>
#include <string>

namespace engine::detail
{
namespace
{
// Detour reads a tile in place and trusts every count, index and offset in it: a wrong one makes it write or read
// outside the tile. These checks cover what it reads without checking, in the layout it reads.

constexpr std::uint64_t Align4(std::uint64_t n)
{
    // Rounds up to a multiple of 4: 5 becomes 8, while 8 stays 8.
    return (n + 3) & ~std::uint64_t(3);
}

bool Finite(const float* values, std::uint64_t count)
{
    for (std::uint64_t i = 0; i < count; ++i)
        if (!std::isfinite(values[i]))
            return false;
    return true;
}

/// The sections of a tile, in Detour's order.
struct TileLayout
{
    // Byte offsets from the start of the tile; `end` is the total size.
    std::uint64_t verts, polys, links, detailMeshes, detailVerts, detailTris, bvTree, offMeshCons, end;
};

// Each section starts where the previous one ends, padded to 4 bytes. The counts must already be
// known not to be negative, as -1 would turn into a huge unsigned value. Widening to 64 bits
// before multiplying keeps large counts from overflowing.
TileLayout LayoutOf(const dtMeshHeader& h)
{
    TileLayout l{};
    l.verts = Align4(sizeof(dtMeshHeader));
    l.polys = l.verts + Align4(sizeof(float) * 3 * std::uint64_t(h.vertCount));
    l.links = l.polys + Align4(sizeof(dtPoly) * std::uint64_t(h.polyCount));
    l.detailMeshes = l.links + Align4(sizeof(dtLink) * std::uint64_t(h.maxLinkCount));
    l.detailVerts = l.detailMeshes + Align4(sizeof(dtPolyDetail) * std::uint64_t(h.detailMeshCount));
    l.detailTris = l.detailVerts + Align4(sizeof(float) * 3 * std::uint64_t(h.detailVertCount));
    l.bvTree = l.detailTris + Align4(4 * std::uint64_t(h.detailTriCount));
    l.offMeshCons = l.bvTree + Align4(sizeof(dtBVNode) * std::uint64_t(h.bvNodeCount));
    l.end = l.offMeshCons + Align4(sizeof(dtOffMeshConnection) * std::uint64_t(h.offMeshConCount));
    return l;
}

std::string CheckHeader(const dtMeshHeader& h, std::size_t size, int maxPolys)
{
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION)
        return "not a tile of this format";
    for (int count : {h.polyCount, h.vertCount, h.maxLinkCount, h.detailMeshCount, h.detailVertCount, h.detailTriCount,
                      h.bvNodeCount, h.offMeshConCount})
        if (count < 0)
            return "a negative count";
    if (h.polyCount > maxPolys)
        return std::to_string(h.polyCount) + " polygons, more than the mesh's " + std::to_string(maxPolys);
    if (h.maxLinkCount < 1)
        return "no room for links";
    // Ground polygons come first and off-mesh connections fill the rest. With 10 polygons and a
    // base of 8, there must be 2 connections and 8 detail meshes. CheckDetail and
    // CheckOffMeshLinks rely on this to pair their entries with polygons.
    if (h.offMeshBase < 0 || h.offMeshBase > h.polyCount || h.offMeshConCount != h.polyCount - h.offMeshBase ||
        h.detailMeshCount != h.offMeshBase)
        return "the counts of ground polygons, off-mesh links and detail meshes disagree";
    // Reads three neighbouring floats from walkableHeight on: the walkable height, radius and
    // climb.
    if (!Finite(&h.walkableHeight, 3) || !Finite(h.bmin, 3) || !Finite(h.bmax, 3) || !std::isfinite(h.bvQuantFactor) ||
        h.bvQuantFactor < 0)
        return "a number in its header is not finite";
    for (int i = 0; i < 3; ++i)
        if (h.bmin[i] > h.bmax[i])
            return "its bounds are inverted";
    // The size must match exactly. This is what keeps every section inside the buffer when it is
    // read later.
    std::uint64_t expected = LayoutOf(h).end;
    if (expected != size)
        return "its counts make " + std::to_string(expected) + " bytes, it holds " + std::to_string(size);
    return {};
}

// Zero means no neighbour, and an inner neighbour is stored as its index plus one. With 8 ground
// polygons, 8 refers to polygon 7 and is accepted, while 9 is refused.
bool ValidNeighbour(unsigned short nei, int groundPolys)
{
    if (nei == 0)
        return true;
    if (nei & DT_EXT_LINK)
        return (nei & ~DT_EXT_LINK) <= 7; // a portal towards one of the eight neighbouring tiles
    return nei - 1 < groundPolys;
}

std::string CheckPolygons(const dtMeshHeader& h, const dtPoly* polys)
{
    for (int i = 0; i < h.polyCount; ++i)
    {
        const dtPoly& p = polys[i];
        const bool ground = i < h.offMeshBase;
        if (p.getType() != (ground ? DT_POLYTYPE_GROUND : DT_POLYTYPE_OFFMESH_CONNECTION))
            return "polygon " + std::to_string(i) + " is of the wrong kind";
        // A ground polygon has from 3 corners up to Detour's maximum, an off-mesh connection
        // exactly its 2 ends. The upper limit also keeps the loop below within the fixed corner
        // arrays.
        if (ground ? p.vertCount < 3 || p.vertCount > DT_VERTS_PER_POLYGON : p.vertCount != 2)
            return "polygon " + std::to_string(i) + " has " + std::to_string(p.vertCount) + " corners";
        for (int j = 0; j < p.vertCount; ++j)
        {
            if (p.verts[j] >= h.vertCount)
                return "polygon " + std::to_string(i) + " has a corner outside the tile's vertices";
            if (!ValidNeighbour(p.neis[j], h.offMeshBase))
                return "polygon " + std::to_string(i) + " has a neighbour outside the tile";
        }
    }
    return {};
}

// Runs after CheckPolygons, since it uses the polygons' corner counts. Detail mesh i belongs to
// ground polygon i.
std::string CheckDetail(const dtMeshHeader& h, const dtPoly* polys, const dtPolyDetail* meshes,
                        const unsigned char* tris)
{
    for (int i = 0; i < h.detailMeshCount; ++i)
    {
        const dtPolyDetail& d = meshes[i];
        // Added in 64 bits, because a base near the 32-bit limit plus a count could wrap to a
        // small number and pass.
        if (std::uint64_t(d.vertBase) + d.vertCount > std::uint64_t(h.detailVertCount) ||
            std::uint64_t(d.triBase) + d.triCount > std::uint64_t(h.detailTriCount))
            return "detail mesh " + std::to_string(i) + " reaches outside the tile";
        // A triangle's corner is one of the polygon's, then one of the detail mesh's own.
        const int corners = polys[i].vertCount + d.vertCount;
        bool boundary = false;
        for (unsigned t = 0; t < d.triCount; ++t)
        {
            // A detail triangle takes four bytes: three corner indices and one byte of edge flags.
            // For a polygon of 4 corners with 2 detail vertices, corners 0 to 5 are valid.
            const unsigned char* tri = tris + 4 * (std::uint64_t(d.triBase) + t);
            for (int k = 0; k < 3; ++k)
            {
                if (tri[k] >= corners)
                    return "detail mesh " + std::to_string(i) + " has a triangle with a corner outside it";
                boundary |= (dtGetDetailTriEdgeFlags(tri[3], k) & DT_DETAIL_EDGE_BOUNDARY) != 0;
            }
        }
        // The nearest point on a polygon's edge is sought among these edges, and Detour assumes it finds one.
        if (!boundary)
            return "detail mesh " + std::to_string(i) + " has no triangle on the polygon's edge";
    }
    return {};
}

std::string CheckTree(const dtMeshHeader& h, const dtBVNode* nodes)
{
    for (int n = 0; n < h.bvNodeCount; ++n)
    {
        // A skip may lead at most to just past the last node. In a tree of 7 nodes, node 4 may
        // hold -3, which ends the walk at 7, but not -4.
        const int i = nodes[n].i;
        // A leaf names a polygon; any other node says how many nodes to skip to leave its subtree.
        if (i >= 0 ? i >= h.polyCount : i < -(h.bvNodeCount - n))
            return "search tree node " + std::to_string(n) + " points outside the tile";
    }
    return {};
}

std::string CheckOffMeshLinks(const dtMeshHeader& h, const dtOffMeshConnection* links)
{
    for (int i = 0; i < h.offMeshConCount; ++i)
        if (links[i].poly != h.offMeshBase + i || !Finite(links[i].pos, 6) || !std::isfinite(links[i].rad) ||
            links[i].rad < 0)
            return "off-mesh link " + std::to_string(i) + " is damaged";
    return {};
}
} // namespace

std::string CheckTile(const std::uint8_t* data, std::size_t size, int maxPolys)
{
    if (size < sizeof(dtMeshHeader))
        return "shorter than a tile header";
    dtMeshHeader h;
    std::memcpy(&h, data, sizeof h);
    std::string problem = CheckHeader(h, size, maxPolys);
    if (!problem.empty())
        return problem;
    // The offsets can be used only now that the header has passed. The later checks run in order
    // and stop at the first problem.
    const TileLayout l = LayoutOf(h);
    const auto* verts = reinterpret_cast<const float*>(data + l.verts);
    const auto* polys = reinterpret_cast<const dtPoly*>(data + l.polys);
    const auto* detailVerts = reinterpret_cast<const float*>(data + l.detailVerts);
    if (!Finite(verts, 3 * std::uint64_t(h.vertCount)) || !Finite(detailVerts, 3 * std::uint64_t(h.detailVertCount)))
        return "a vertex is not finite";
    problem = CheckPolygons(h, polys);
    if (problem.empty())
        problem =
            CheckDetail(h, polys, reinterpret_cast<const dtPolyDetail*>(data + l.detailMeshes), data + l.detailTris);
    if (problem.empty())
        problem = CheckTree(h, reinterpret_cast<const dtBVNode*>(data + l.bvTree));
    if (problem.empty())
        problem = CheckOffMeshLinks(h, reinterpret_cast<const dtOffMeshConnection*>(data + l.offMeshCons));
    return problem;
}
} // namespace engine::detail
