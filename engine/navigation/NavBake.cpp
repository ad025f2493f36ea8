/*
 * Turns triangles and convex solids into a tiled Detour navigation mesh and serializes it.
 * BakeNavMesh validates the input, sizes the tile grid, sorts triangles into tiles with Bucket,
 * then lets worker threads claim tiles from an atomic counter. Every worker owns a TileBuilder,
 * whose Build runs the Recast stages from voxels to polygons and ends in Pack. Workers share the
 * geometry, settings and base config read-only, and each writes only the result slots of the tiles
 * it claimed. After the join, one thread checks the results in tile order and writes the file.
 */
#include "engine/navigation/NavBake.h"

#include "engine/core/Exception.h"
#include "engine/navigation/NavMeshFormat.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <mutex>
#include <thread>

namespace engine
{
namespace
{
/// Detour's 32-bit references hold the salt (at least 10 bits), the tile index and the polygon index.
constexpr int kReferenceBits = 22;

// One deleter serves all the Recast types used here: overload resolution on the pointer type picks
// the matching rcFree function.
struct HeightfieldDeleter
{
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
// Lets Build return early from any stage without leaking the Recast objects it has allocated so
// far.
template <class T>
using RecastPtr = std::unique_ptr<T, HeightfieldDeleter>;

// Smallest number of bits that can index `count` items: 1 gives 0, 100 gives 7, 128 gives 7.
// `count` must not exceed 1 << 30, or the shift would overflow an int.
int BitsFor(int count)
{
    int bits = 0;
    while ((1 << bits) < count)
        ++bits;
    return bits;
}

// For bad input, reported as FormatError. Limits exceeded by the size of the map are thrown as
// InvalidOperationError in BakeNavMesh instead.
void Check(bool ok, const std::string& what)
{
    if (!ok)
        throw FormatError("navigation bake: " + what);
}

/// The triangles whose bounds reach each tile (border included), as one flat list with offsets per tile.
struct TileBuckets
{
    std::vector<int> offsets; ///< tile t's triangles are items[offsets[t] .. offsets[t + 1])
    std::vector<int> items;
};

// A counting sort in two passes over the triangles: the first counts the entries per tile, the
// second fills them in. A triangle is listed in every tile its widened x/z bounds touch, so one
// triangle can appear many times. Within a tile the indices stay in ascending order.
TileBuckets Bucket(const NavBakeGeometry& g, const float* origin, float tileWorld, float border, int tilesX, int tilesZ)
{
    auto range = [&](float lo, float hi, float base, int count, int& first, int& last)
    {
        // Widening by the border lists a triangle in neighbouring tiles too. With 32-unit tiles
        // and a border of 2, a triangle spanning x 28..31 from the origin gives (31 + 2) / 32, so
        // it goes to tiles 0 and 1. The clamp keeps the outermost tiles from naming neighbours
        // outside the grid.
        first = std::clamp(static_cast<int>(std::floor((lo - border - base) / tileWorld)), 0, count - 1);
        last = std::clamp(static_cast<int>(std::floor((hi + border - base) / tileWorld)), 0, count - 1);
    };
    std::size_t n = g.TriangleCount();
    std::vector<int> x0(n), x1(n), z0(n), z1(n);
    TileBuckets b;
    b.offsets.assign(static_cast<std::size_t>(tilesX) * tilesZ + 1, 0);
    for (std::size_t t = 0; t < n; ++t)
    {
        float lox = 1e30f, hix = -1e30f, loz = 1e30f, hiz = -1e30f;
        for (int k = 0; k < 3; ++k)
        {
            const float* v = &g.vertices[3 * g.triangles[3 * t + k]];
            lox = std::min(lox, v[0]);
            hix = std::max(hix, v[0]);
            loz = std::min(loz, v[2]);
            hiz = std::max(hiz, v[2]);
        }
        range(lox, hix, origin[0], tilesX, x0[t], x1[t]);
        range(loz, hiz, origin[2], tilesZ, z0[t], z1[t]);
        // Counts are stored one slot late (tile t at t + 1), so that the running sum below turns
        // them into start offsets in place: counts 2, 0, 3 become offsets 0, 2, 2, 5.
        for (int z = z0[t]; z <= z1[t]; ++z)
            for (int x = x0[t]; x <= x1[t]; ++x)
                ++b.offsets[static_cast<std::size_t>(z) * tilesX + x + 1];
    }
    for (std::size_t i = 1; i < b.offsets.size(); ++i)
        b.offsets[i] += b.offsets[i - 1];
    b.items.resize(b.offsets.back());
    // Next free slot per tile. This is a copy because `offsets` must keep the starts for the
    // caller.
    std::vector<int> fill(b.offsets.begin(), b.offsets.end() - 1);
    for (std::size_t t = 0; t < n; ++t)
        for (int z = z0[t]; z <= z1[t]; ++z)
            for (int x = x0[t]; x <= x1[t]; ++x)
                b.items[fill[static_cast<std::size_t>(z) * tilesX + x]++] = static_cast<int>(t);
    return b;
}

/// Where the vertical line through (x, z) runs inside a solid: [low, high], or false when it misses it.
bool VerticalSpan(const NavBakeGeometry::Solid& solid, float x, float z, float& low, float& high)
{
    if (solid.kind == ColliderShapeKind::Box)
    {
        // Slabs: for each half-edge u, |dot(p - c, u)| <= |u|^2 along the line p = (x, t, z).
        low = -1e30f;
        high = 1e30f;
        // The point of the line at height 0, relative to the box centre. Its dot product with u
        // then grows by t * u.y at height t, which makes each slab a linear inequality in t.
        Vector3 d{x - solid.center.x, -solid.center.y, z - solid.center.z};
        for (const Vector3& u : solid.axes)
        {
            // A box without thickness along an axis has no inside to fill.
            float l2 = u.LengthSquared();
            if (l2 <= 0)
                return false;
            float base = Vector3::Dot(d, u);
            // The slab runs parallel to the line, so height does not matter: the line is inside it
            // everywhere or nowhere. This also avoids dividing by a near-zero u.y.
            if (std::fabs(u.y) < 1e-9f)
            {
                if (std::fabs(base) > l2)
                    return false;
                continue;
            }
            // Example: centre height 5 and u = (0, 2, 0) give base = -10 and l2 = 4, so t runs
            // from (-4 + 10) / 2 = 3 to (4 + 10) / 2 = 7.
            float t0 = (-l2 - base) / u.y, t1 = (l2 - base) / u.y;
            low = std::max(low, std::min(t0, t1));
            high = std::min(high, std::max(t0, t1));
        }
        // The slabs of a tilted box can each be crossed at heights that do not overlap; low then
        // ends above high and the line misses the box.
        return low <= high;
    }
    // Spheres and capsules: the union of the spheres along the segment, sampled.
    constexpr int kSamples = 9;
    bool any = false;
    low = 1e30f;
    high = -1e30f;
    for (int i = 0; i < kSamples; ++i)
    {
        Vector3 c = Vector3::LerpOpen(solid.a, solid.b, i / float(kSamples - 1));
        float h2 = solid.radius * solid.radius - ((x - c.x) * (x - c.x) + (z - c.z) * (z - c.z));
        if (h2 < 0)
            continue;
        float h = std::sqrt(h2);
        low = std::min(low, c.y - h);
        high = std::max(high, c.y + h);
        any = true;
        // For a sphere all the samples coincide, so the first hit is enough.
        if (solid.a == solid.b)
            break;
    }
    return any;
}

// Either `data` holds a tile, `error` names the stage that failed, or both are empty because the
// tile has nothing to walk on. The last case is normal and is left out of the file.
struct TileResult
{
    std::vector<std::uint8_t> data;
    int polygons = 0;
    std::string error;
};

// Holds scratch buffers that are reused from tile to tile, so an instance must stay on one thread.
// It keeps references to the geometry, settings and base config, which must outlive it.
class TileBuilder
{
public:
    TileBuilder(const NavBakeGeometry& g, const NavBakeSettings& s, const rcConfig& base) : m_g(g), m_s(s), m_base(base)
    {
    }

    /// One tile's Detour data (empty when nothing is walkable there).
    TileResult Build(int tx, int tz, const int* tris, int count, const float* origin, float tileWorld)
    {
        TileResult result;
        if (count == 0)
            return result;
        rcConfig cfg = m_base;
        // The voxel grid covers the tile plus a border on each side, so that walls just outside
        // still affect erosion and regions near the edge. With the default settings a 32-unit tile
        // gets 2 units of padding.
        float pad = cfg.borderSize * cfg.cs;
        cfg.bmin[0] = origin[0] + tx * tileWorld - pad;
        cfg.bmin[2] = origin[2] + tz * tileWorld - pad;
        cfg.bmax[0] = origin[0] + (tx + 1) * tileWorld + pad;
        cfg.bmax[2] = origin[2] + (tz + 1) * tileWorld + pad;

        m_tris.clear();
        // Only the indices are gathered per tile; they still point into the shared vertex array.
        // Entry i of m_areas belongs to the i-th triangle of this tile, not to triangle i of the
        // geometry.
        for (int i = 0; i < count; ++i)
            for (int k = 0; k < 3; ++k)
                m_tris.push_back(m_g.triangles[3 * tris[i] + k]);
        // Must be cleared for each tile: rcMarkWalkableTriangles writes only the walkable entries
        // and would leave old values in the others.
        m_areas.assign(count, 0);
        const float* verts = m_g.vertices.data();
        int nverts = static_cast<int>(m_g.vertices.size() / 3);

        rcContext ctx(false);
        RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
        if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
            return Fail(result, "heightfield");
        rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, m_tris.data(), count, m_areas.data());
        // Has to follow the slope test, which would otherwise mark flat obstacle tops walkable
        // again. `obstacle` may be shorter than the triangle list, hence the size check.
        for (int i = 0; i < count; ++i)
            if (static_cast<std::size_t>(tris[i]) < m_g.obstacle.size() && m_g.obstacle[tris[i]])
                m_areas[i] = RC_NULL_AREA;
        if (!rcRasterizeTriangles(&ctx, verts, nverts, m_tris.data(), m_areas.data(), count, *solid, cfg.walkableClimb))
            return Fail(result, "rasterization");
        // Done before the filters, so that they see solids as filled and not as shells with a
        // floor inside.
        FillSolids(ctx, *solid, cfg);
        // This filter can make spans walkable, while the next two only take walkability away. Run
        // later, it could bring back ledges or low gaps they had removed.
        rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
        rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
        rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

        RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
        if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
            return Fail(result, "compact heightfield");
        // The compact field holds all the later stages need, so the voxel spans are freed early to
        // keep memory down while several tiles are built at once.
        solid.reset();
        if (chf->spanCount == 0)
            return result;
        // Water is marked before the erosion below, which is what keeps the mesh the agent radius
        // away from the shore as it does from walls.
        if (m_s.waterLevel > chf->bmin[1])
        {
            const float low[3] = {chf->bmin[0], chf->bmin[1] - 1, chf->bmin[2]};
            const float high[3] = {chf->bmax[0], m_s.waterLevel, chf->bmax[2]};
            rcMarkBoxArea(&ctx, low, high, RC_NULL_AREA, *chf);
        }
        // The order matters: erosion changes the areas, the distance field is computed from the
        // areas, and the regions grow along the distance field. The || stops at the first step
        // that fails.
        if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
            !rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
            return Fail(result, "regions");

        RecastPtr<rcContourSet> contours(rcAllocContourSet());
        if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
            return Fail(result, "contours");
        if (contours->nconts == 0)
            return result;
        RecastPtr<rcPolyMesh> mesh(rcAllocPolyMesh());
        if (!mesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *mesh))
            return Fail(result, "polygons");
        RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
        if (!detail ||
            !rcBuildPolyMeshDetail(&ctx, *mesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
            return Fail(result, "height detail");
        if (mesh->npolys == 0)
            return result;
        // Polygons store vertex indices in 16 bits, and 0xffff marks an unused slot.
        if (mesh->nverts >= 0xffff)
            return Fail(result, std::to_string(mesh->nverts) + " vertices in one tile (at most 65534)");
        // Detour's default query filter passes over polygons whose flags are 0, so walkable ones
        // need at least one bit set.
        for (int i = 0; i < mesh->npolys; ++i)
            mesh->flags[i] = mesh->areas[i] == RC_WALKABLE_AREA ? 1 : 0;
        return Pack(result, tx, tz, cfg, *mesh, *detail);
    }

private:
    /// Fills the inside of the tall solids below their top face, which keeps the top's walkability.
    void FillSolids(rcContext& ctx, rcHeightfield& hf, const rcConfig& cfg)
    {
        // Solids lower than the agent are skipped: the space inside them is too low to be walkable
        // anyway.
        float minHeight = cfg.walkableHeight * cfg.ch;
        for (const NavBakeGeometry::Solid& s : m_g.solids)
        {
            Vector3 lo = s.bounds.Min(), hi = s.bounds.Max();
            if (hi.y - lo.y < minHeight || hi.x < cfg.bmin[0] || lo.x > cfg.bmax[0] || hi.z < cfg.bmin[2] ||
                lo.z > cfg.bmax[2])
                continue;
            int x0 = std::max(0, static_cast<int>((lo.x - cfg.bmin[0]) / cfg.cs));
            int x1 = std::min(hf.width - 1, static_cast<int>((hi.x - cfg.bmin[0]) / cfg.cs));
            int z0 = std::max(0, static_cast<int>((lo.z - cfg.bmin[2]) / cfg.cs));
            int z1 = std::min(hf.height - 1, static_cast<int>((hi.z - cfg.bmin[2]) / cfg.cs));
            for (int z = z0; z <= z1; ++z)
                for (int x = x0; x <= x1; ++x)
                {
                    float low, high;
                    // The solid is sampled at the centre of each cell column; a column whose
                    // centre misses it is not filled.
                    if (!VerticalSpan(s, cfg.bmin[0] + (x + 0.5f) * cfg.cs, cfg.bmin[2] + (z + 0.5f) * cfg.cs, low,
                                      high))
                        continue;
                    int smin = std::max(0, static_cast<int>(std::floor((low - cfg.bmin[1]) / cfg.ch)));
                    // The fill stops one cell below the one holding the top face, leaving that
                    // surface's own span on top. With cells of 0.2 from height -0.2, a solid from
                    // 0.1 to 3.1 fills 1 to 15, while its top face lies in cell 16.
                    int smax =
                        std::min(RC_SPAN_MAX_HEIGHT, static_cast<int>(std::floor((high - cfg.bmin[1]) / cfg.ch)) - 1);
                    if (smax > smin)
                        rcAddSpan(&ctx, hf, x, z, static_cast<unsigned short>(smin), static_cast<unsigned short>(smax),
                                  RC_NULL_AREA, cfg.walkableClimb);
                }
        }
    }

    // Records the failure instead of throwing, because an exception that leaves a std::thread's
    // function ends the program. BakeNavMesh throws it after the join, with the tile's
    // coordinates.
    TileResult& Fail(TileResult& result, const std::string& step)
    {
        result.error = step + " failed";
        return result;
    }

    // The parameters only point into the two meshes, so both must live until dtCreateNavMeshData
    // returns. Fields not set here stay zero, which means no off-mesh connections.
    TileResult& Pack(TileResult& result, int tx, int tz, const rcConfig& cfg, rcPolyMesh& mesh,
                     rcPolyMeshDetail& detail)
    {
        dtNavMeshCreateParams p{};
        p.verts = mesh.verts;
        p.vertCount = mesh.nverts;
        p.polys = mesh.polys;
        p.polyAreas = mesh.areas;
        p.polyFlags = mesh.flags;
        p.polyCount = mesh.npolys;
        p.nvp = mesh.nvp;
        p.detailMeshes = detail.meshes;
        p.detailVerts = detail.verts;
        p.detailVertsCount = detail.nverts;
        p.detailTris = detail.tris;
        p.detailTriCount = detail.ntris;
        // Agent sizes go in as scene units from the settings, not as the voxel counts held in cfg.
        p.walkableHeight = m_s.agentHeight;
        p.walkableRadius = m_s.agentRadius;
        p.walkableClimb = m_s.agentClimb;
        p.tileX = tx;
        // Detour calls the second grid axis y; here it is the row along z.
        p.tileY = tz;
        p.tileLayer = 0;
        // Taken from the mesh, not from cfg: Recast has already removed the border from the mesh's
        // bounds, while cfg still includes it.
        rcVcopy(p.bmin, mesh.bmin);
        rcVcopy(p.bmax, mesh.bmax);
        p.cs = cfg.cs;
        p.ch = cfg.ch;
        p.buildBvTree = true;
        unsigned char* data = nullptr;
        int size = 0;
        if (!dtCreateNavMeshData(&p, &data, &size))
            return Fail(result, "tile data");
        // Detour allocated the buffer, so it is copied and then released with dtFree.
        result.data.assign(data, data + size);
        result.polygons = mesh.npolys;
        dtFree(data);
        return result;
    }

    const NavBakeGeometry& m_g;
    const NavBakeSettings& m_s;
    const rcConfig& m_base;
    std::vector<int> m_tris;
    std::vector<unsigned char> m_areas;
};

// Runs before anything divides by the cell sizes. The conditions state what must hold, so a NaN in
// a checked member fails too.
void Validate(const NavBakeSettings& s)
{
    Check(s.cellSize > 0 && s.cellHeight > 0, "cellSize and cellHeight must be > 0");
    Check(s.agentHeight > 0 && s.agentRadius >= 0 && s.agentClimb >= 0, "agent sizes must be >= 0 (height > 0)");
    Check(s.agentSlope >= 0 && s.agentSlope < 90, "agentSlope must be in [0, 90) degrees");
    Check(s.tileSize >= 16 && s.tileSize <= 1024, "tileSize must be 16..1024 cells");
    Check(s.threads >= 0, "threads must be >= 0");
}

// Converts scene units to voxels for the values all tiles share; Build fills in the x and z bounds
// per tile. Height and radius round up and climb rounds down, so the voxel agent is never smaller
// or more agile than asked. With cells of 0.5 by 0.2, height 2.1 gives 11 cells, radius 0.6 gives
// 2 and climb 0.5 gives 2.
rcConfig BaseConfig(const NavBakeSettings& s, const Bounds& bounds)
{
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / cfg.cs);
    cfg.maxSimplificationError = s.maxSimplificationError;
    // The settings give the side of a square and Recast wants its area: 8 becomes 64 cells.
    cfg.minRegionArea = s.minRegionSize * s.minRegionSize;
    cfg.mergeRegionArea = s.mergeRegionSize * s.mergeRegionSize;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.tileSize = s.tileSize;
    // Erosion eats walkableRadius cells from the grid's edge, so the border must be wider than
    // that; the 3 extra cells leave some margin. With the defaults this is 1 + 3 = 4, and the grid
    // is 64 + 8 = 72 cells wide.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    // Recast takes a spacing of 0 as no interior height samples; settings below 0.9 cells switch
    // to that.
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0 : cfg.cs * s.detailSampleDistance;
    cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;
    // Every tile spans the whole height of the geometry.
    cfg.bmin[1] = bounds.Min().y - cfg.ch;
    cfg.bmax[1] = bounds.Max().y + s.agentHeight + cfg.ch;
    return cfg;
}
} // namespace

// Nothing is returned for a partial bake: one failed or overfull tile throws, and `stats` is then
// left untouched.
std::vector<std::uint8_t> BakeNavMesh(const NavBakeGeometry& geometry, const NavBakeSettings& settings,
                                      NavBakeStats* stats)
{
    auto started = std::chrono::steady_clock::now();
    Validate(settings);
    Check(geometry.TriangleCount() > 0, "no static colliders to bake");
    // Bucket and the tile builders index the vertices without checks, so every index is verified
    // here first.
    for (int index : geometry.triangles)
        Check(index >= 0 && static_cast<std::size_t>(index) < geometry.vertices.size() / 3,
              "triangle index " + std::to_string(index) + " is outside the vertices");
    Bounds bounds = geometry.ComputeBounds();
    rcConfig base = BaseConfig(settings, bounds);
    const float origin[3] = {bounds.Min().x, bounds.Min().y, bounds.Min().z};
    const float tileWorld = settings.tileSize * settings.cellSize;
    // At least one tile, because geometry such as a single upright wall can have no extent along
    // an axis. Otherwise the count rounds up: 100 units with 32-unit tiles give 4.
    const int tilesX = std::max(1, static_cast<int>(std::ceil(bounds.Size().x / tileWorld)));
    const int tilesZ = std::max(1, static_cast<int>(std::ceil(bounds.Size().z / tileWorld)));
    const long long tileCount = static_cast<long long>(tilesX) * tilesZ;
    // Capping at 1 << 30 keeps BitsFor in range; such a count needs 30 bits and is rejected just
    // below all the same.
    const int tileBits = BitsFor(static_cast<int>(std::min<long long>(tileCount, 1 << 30)));
    // At least one of the shared bits must remain for the polygon index.
    if (tileBits > kReferenceBits - 1)
        throw InvalidOperationError("navigation bake: " + std::to_string(tilesX) + " x " + std::to_string(tilesZ) +
                                    " tiles is more than 32-bit polygon references address (at most " +
                                    std::to_string(1 << (kReferenceBits - 1)) + "); raise tileSize or cellSize");
    // Tiles and polygons share the 22 bits: 100 tiles take 7, which leaves 15, or 32768 polygons
    // per tile.
    const int polygonLimit = 1 << (kReferenceBits - tileBits);

    // The border here must equal the padding Build adds, or a tile would miss triangles that reach
    // into its border.
    TileBuckets buckets = Bucket(geometry, origin, tileWorld, base.borderSize * base.cs, tilesX, tilesZ);
    std::vector<TileResult> tiles(static_cast<std::size_t>(tileCount));
    int threads = settings.threads > 0 ? settings.threads : static_cast<int>(std::thread::hardware_concurrency());
    // hardware_concurrency may return 0, which the clamp raises to 1. More threads than tiles
    // would have nothing to do.
    threads = std::clamp(threads, 1, static_cast<int>(std::min<long long>(tileCount, 256)));
    std::atomic<long long> next{0};
    auto work = [&]
    {
        TileBuilder builder(geometry, settings, base);
        // The atomic increment hands each tile to exactly one worker. `tiles` already has its full
        // size, so workers write separate elements without a lock.
        for (long long t = next++; t < tileCount; t = next++)
        {
            // Tiles are numbered row by row as in Bucket: with 3 tiles along x, tile 7 is (1, 2).
            int tx = static_cast<int>(t % tilesX), tz = static_cast<int>(t / tilesX);
            int from = buckets.offsets[t], to = buckets.offsets[t + 1];
            tiles[t] = builder.Build(tx, tz, buckets.items.data() + from, to - from, origin, tileWorld);
        }
    };
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread is a worker too.
    for (int i = 1; i < threads; ++i)
        pool.emplace_back(work);
    work();
    // Joining makes all the results visible here; nothing may read `tiles` before this.
    for (auto& t : pool)
        t.join();

    NavBakeStats s;
    s.tilesX = tilesX;
    s.tilesZ = tilesZ;
    s.polygonLimit = polygonLimit;
    s.threads = threads;
    // Going through the tiles in order means that, of several bad tiles, the first by number is
    // reported, whichever thread finished first.
    for (long long t = 0; t < tileCount; ++t)
    {
        const TileResult& r = tiles[t];
        std::string where = "tile (" + std::to_string(t % tilesX) + ", " + std::to_string(t / tilesX) + ")";
        if (!r.error.empty())
            throw InvalidOperationError("navigation bake: " + where + ": " + r.error);
        if (r.polygons > polygonLimit)
            throw InvalidOperationError("navigation bake: " + where + " has " + std::to_string(r.polygons) +
                                        " polygons; with " + std::to_string(tileCount) +
                                        " tiles 32-bit references allow " + std::to_string(polygonLimit) +
                                        " per tile; lower tileSize");
        // Becomes the header's tile count, so it must use the same test for empty data as the
        // writing loop below.
        s.tilesWithPolygons += !r.data.empty();
        s.polygons += r.polygons;
        s.maxTilePolygons = std::max(s.maxTilePolygons, r.polygons);
    }

    std::vector<std::uint8_t> out;
    detail::ByteWriter w(out);
    w.Bytes(reinterpret_cast<const std::uint8_t*>(detail::kNavMeshMagic), 4);
    w.Put(detail::kNavMeshVersion);
    detail::NavMeshHeader h;
    std::copy(origin, origin + 3, h.origin);
    h.tileWidth = tileWorld;
    h.tileHeight = tileWorld;
    // Both limits are powers of two whose bits add up to kReferenceBits, so Detour splits its
    // references exactly as assumed above.
    h.maxTiles = 1 << tileBits;
    h.maxPolys = polygonLimit;
    h.agentRadius = settings.agentRadius;
    h.agentHeight = settings.agentHeight;
    h.agentClimb = settings.agentClimb;
    h.tileCount = static_cast<std::uint32_t>(s.tilesWithPolygons);
    w.Put(h);
    // Each record is the tile's x, its z, the size in bytes and then the Detour data. The size
    // lets a reader find the next record.
    for (long long t = 0; t < tileCount; ++t)
    {
        const TileResult& r = tiles[t];
        if (r.data.empty())
            continue;
        w.Put(static_cast<std::int32_t>(t % tilesX));
        w.Put(static_cast<std::int32_t>(t / tilesX));
        w.Put(static_cast<std::uint32_t>(r.data.size()));
        w.Bytes(r.data.data(), r.data.size());
    }
    s.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (stats)
        *stats = s;
    return out;
}
} // namespace engine
