// Baking a 3000 x 3000 map with 30 houses at cell size 0.5, path queries short (around a house, 10-40 units) and
// long (200-500 units), and 40 agents re-planning every frame: through the engine and through raw Recast and
// Detour on the same data, in the same run; and the bake of the run scene "Game" as its file describes it (terrain,
// houses, scenery; target: 10 s on 8 threads).
#include "bench/BenchSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavBake.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshFormat.h"
#include "engine/navigation/NavSceneFile.h"

#include <benchmark/benchmark.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <random>
#include <thread>
#include <vector>

using namespace engine;

namespace
{
// The path benchmarks replay these endpoint pairs, which Fixture makes once from a fixed seed, so
// that the engine and raw Detour answer the same queries in the same order. Both meshes come from
// one set of baked bytes, and differences in the figures come from the query code and not from the
// polygons. The bake benchmarks stand apart: they call Map or read a scene file themselves and
// never touch Fixture. Both ends of a leg lie at y = 0, the top of the ground.
struct Leg
{
    Vector3 from, to;
};

// An axis-aligned box given by its centre and full side lengths. With a centre at y = 3 and a
// height of 6 it stands on the ground.
struct House
{
    Vector3 center;
    Vector3 size;
};

// Builds the same map on each call, because the seed is fixed. The houses are appended to the
// caller's list, which is not cleared first.
NavBakeGeometry Map(std::vector<House>& houses)
{
    NavBakeGeometry g;
    ColliderShape box;
    box.kind = ColliderShapeKind::Box;
    box.size = {3000, 1, 3000};
    // The slab is 1 thick and lowered by half of that, so its top face is y = 0, the height that
    // the legs and agents use.
    g.AddShape(box, Matrix4x4::Translate({0, -0.5f, 0}));
    std::mt19937 rng(7);
    // A house reaches at most 1300 + 7 = 1307 from the middle, well inside the ground's edge at
    // 1500.
    std::uniform_real_distribution<float> spread(-1300, 1300), side(8, 14);
    for (int i = 0; i < 30; ++i)
    {
        // Braced initialisers are evaluated left to right, so the draws are fixed in order: x, z,
        // width, depth. Reordering them changes the map and with it each measured path.
        House h{{spread(rng), 3, spread(rng)}, {side(rng), 6, side(rng)}};
        box.size = h.size;
        g.AddShape(box, Matrix4x4::Translate(h.center));
        houses.push_back(h);
    }
    return g;
}

// Both bakers take their settings from here, which keeps them comparable. A tile is 64 cells of
// 0.5, so 32 units wide; the 3000-unit map needs 3000 / 32 = 93.75, rounded up to 94 tiles a side.
// Fields not set here keep the defaults of NavBakeSettings.
NavBakeSettings MapSettings(int threads)
{
    NavBakeSettings s;
    s.cellSize = 0.5f;
    s.cellHeight = 0.2f;
    s.tileSize = 64;
    s.threads = threads;
    return s;
}

// Raw Recast: the same tiles, each built from every triangle, with Recast's usual steps ---------------------------

std::vector<std::vector<unsigned char>> RawBake(const NavBakeGeometry& g, const NavBakeSettings& s)
{
    const float* verts = g.vertices.data();
    int nverts = static_cast<int>(g.vertices.size() / 3), ntris = static_cast<int>(g.TriangleCount());
    float bmin[3], bmax[3];
    rcCalcBounds(verts, nverts, bmin, bmax);
    rcConfig base{};
    base.cs = s.cellSize;
    base.ch = s.cellHeight;
    base.walkableSlopeAngle = s.agentSlope;
    // Recast wants the agent in whole cells. Height and radius round up and climb rounds down, so
    // the grid's agent is never smaller or more agile than the real one: a radius of 0.6 at cell
    // size 0.5 becomes 2 cells.
    base.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / base.ch));
    base.walkableClimb = static_cast<int>(std::floor(s.agentClimb / base.ch));
    base.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / base.cs));
    base.maxEdgeLen = static_cast<int>(s.maxEdgeLength / base.cs);
    base.maxSimplificationError = s.maxSimplificationError;
    // The settings hold region sizes as side lengths in cells and Recast compares areas, hence the
    // squares: a side of 8 means 64 cells.
    base.minRegionArea = s.minRegionSize * s.minRegionSize;
    base.mergeRegionArea = s.mergeRegionSize * s.mergeRegionSize;
    base.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    base.tileSize = s.tileSize;
    // Each tile is rasterised with a margin of its neighbours' ground. Without it, erosion and
    // region building would treat the tile's edge as a wall and the tiles would not join up.
    base.borderSize = base.walkableRadius + 3;
    // With a radius of 2 cells the border is 5, and the grid is 64 + 2 * 5 = 74 cells a side.
    base.width = base.height = base.tileSize + 2 * base.borderSize;
    base.detailSampleDist = base.cs * s.detailSampleDistance;
    base.detailSampleMaxError = base.ch * s.detailSampleMaxError;
    float tileWorld = s.tileSize * s.cellSize;
    int tw = static_cast<int>(std::ceil((bmax[0] - bmin[0]) / tileWorld));
    int th = static_cast<int>(std::ceil((bmax[2] - bmin[2]) / tileWorld));
    // One slot per tile, allocated before any thread starts. A worker writes only the slot whose
    // index it drew, so the slots need no lock. A slot left empty means the tile has no polygons
    // or its data could not be built.
    std::vector<std::vector<unsigned char>> tiles(static_cast<std::size_t>(tw) * th);
    // The atomic increment hands each tile index to exactly one worker, and a thread that finishes
    // early simply draws more tiles.
    std::atomic<int> next{0};
    auto work = [&]
    {
        // The scratch buffer and the context belong to one worker and are reused for all of its
        // tiles.
        std::vector<unsigned char> areas(ntris);
        // False switches off the context's logging and timers, so they add nothing to the measured
        // bake.
        rcContext ctx(false);
        for (int t = next++; t < tw * th; t = next++)
        {
            // Tiles are numbered row by row along x: with 94 tiles a row, t = 95 is tx = 1, tz =
            // 1.
            int tx = t % tw, tz = t / tw;
            rcConfig cfg = base;
            rcVcopy(cfg.bmin, bmin);
            rcVcopy(cfg.bmax, bmax);
            // The bounds must span exactly cfg.width cells, border included. For tile 0 of a map
            // starting at -1500 and a border of 5 cells they run from -1502.5 to -1465.5, which is
            // 37 units or 74 cells.
            cfg.bmin[0] = bmin[0] + tx * tileWorld - cfg.borderSize * cfg.cs;
            cfg.bmin[2] = bmin[2] + tz * tileWorld - cfg.borderSize * cfg.cs;
            cfg.bmax[0] = bmin[0] + (tx + 1) * tileWorld + cfg.borderSize * cfg.cs;
            cfg.bmax[2] = bmin[2] + (tz + 1) * tileWorld + cfg.borderSize * cfg.cs;
            cfg.bmax[1] += s.agentHeight;
            rcHeightfield* hf = rcAllocHeightfield();
            rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
            // rcMarkWalkableTriangles writes only the triangles within the slope limit, so the
            // others must already hold 0, the area that is not walkable.
            std::fill(areas.begin(), areas.end(), 0);
            rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, g.triangles.data(), ntris,
                                    areas.data());
            rcRasterizeTriangles(&ctx, verts, nverts, g.triangles.data(), areas.data(), ntris, *hf, cfg.walkableClimb);
            // The order matters: this filter makes low obstacles walkable again, and would undo
            // the ledge filter's work if it ran after it.
            rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
            rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
            rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);
            rcCompactHeightfield* chf = rcAllocCompactHeightfield();
            rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf);
            // The compact field replaces the solid one from here on, and freeing that now keeps
            // each worker's peak memory down.
            rcFreeHeightField(hf);
            // Shrinking the walkable area by the agent's radius before regions are built lets a
            // path treat the agent as a point: a corner on the mesh's edge still clears the wall.
            rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf);
            // The watershed partitioning in rcBuildRegions floods outward from this distance
            // field, so it has to be built first.
            rcBuildDistanceField(&ctx, *chf);
            rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
            rcContourSet* cset = rcAllocContourSet();
            rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset);
            rcPolyMesh* pmesh = rcAllocPolyMesh();
            rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh);
            rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
            // The detail mesh samples heights from the compact field, which is why that field is
            // kept until the end of the tile.
            rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh);
            if (pmesh->npolys > 0)
            {
                // Recast leaves the flags at 0, and Detour's default filter passes only polygons
                // with some flag set. Without this loop no query on such tiles could find a
                // polygon.
                for (int i = 0; i < pmesh->npolys; ++i)
                    pmesh->flags[i] = 1;
                dtNavMeshCreateParams p{};
                p.verts = pmesh->verts;
                p.vertCount = pmesh->nverts;
                p.polys = pmesh->polys;
                p.polyAreas = pmesh->areas;
                p.polyFlags = pmesh->flags;
                p.polyCount = pmesh->npolys;
                p.nvp = pmesh->nvp;
                p.detailMeshes = dmesh->meshes;
                p.detailVerts = dmesh->verts;
                p.detailVertsCount = dmesh->nverts;
                p.detailTris = dmesh->tris;
                p.detailTriCount = dmesh->ntris;
                // Detour takes the agent in world units here, unlike rcConfig above, which holds
                // cells.
                p.walkableHeight = s.agentHeight;
                p.walkableRadius = s.agentRadius;
                p.walkableClimb = s.agentClimb;
                p.tileX = tx;
                p.tileY = tz;
                // The polygon mesh's own bounds have the border already taken off; those in cfg
                // still include it and would misplace the tile.
                rcVcopy(p.bmin, pmesh->bmin);
                rcVcopy(p.bmax, pmesh->bmax);
                p.cs = cfg.cs;
                p.ch = cfg.ch;
                p.buildBvTree = true;
                unsigned char* data = nullptr;
                int size = 0;
                // Detour allocates the block, so it is copied into the slot and given back with
                // dtFree.
                if (dtCreateNavMeshData(&p, &data, &size))
                {
                    tiles[t].assign(data, data + size);
                    dtFree(data);
                }
            }
            rcFreePolyMeshDetail(dmesh);
            rcFreePolyMesh(pmesh);
            rcFreeContourSet(cset);
            rcFreeCompactHeightfield(chf);
        }
    };
    std::vector<std::thread> pool;
    // Counting starts at 1 because the calling thread works too: 8 threads means 7 spawned, and 1
    // means none.
    for (int i = 1; i < s.threads; ++i)
        pool.emplace_back(work);
    work();
    // The workers hold references to this function's locals, so all must end before it returns.
    for (auto& t : pool)
        t.join();
    return tiles;
}

// The baked map, loaded into the engine's mesh and into a raw Detour mesh ---------------------------------------

class Fixture
{
public:
    // The first call boots the engine and bakes the map. The path benchmarks make that call before
    // their timing loop starts, so the bake is not part of any path figure.
    static Fixture& Get()
    {
        static Fixture f;
        return f;
    }

    std::vector<House> houses;
    NavBakeGeometry geometry;
    // Belongs to the active scene, and is valid only while that scene stays loaded.
    NavMesh* mesh = nullptr;
    dtNavMesh* raw = nullptr;
    dtNavMeshQuery* rawQuery = nullptr;
    dtQueryFilter filter;
    std::vector<Leg> shortLegs, longLegs;

private:
    Fixture()
    {
        EngineConfig config;
        config.persistentPath = (std::filesystem::temp_directory_path() / "blightgate-bench").string();
        Engine::Boot(config);
        Log::SetConsole(false);
        SceneManager::CreateEmpty("Bench");
        geometry = Map(houses);
        // Baked once and loaded twice, so both meshes hold identical polygons.
        std::vector<std::uint8_t> data = BakeNavMesh(geometry, MapSettings(8));
        mesh = &SceneManager::ActiveScene()->Extension<NavMesh>();
        mesh->Load(data);
        LoadRaw(data);
        MakeLegs();
    }

    // Reads the baked bytes in their stored order: four bytes, the version, the header, then for
    // each tile x, z, size and that many bytes of Detour data. Each read advances the reader, so
    // even values that go unused must be read.
    void LoadRaw(const std::vector<std::uint8_t>& data)
    {
        detail::ByteReader r(data.data(), data.size());
        r.Take(4);
        std::uint32_t version = 0;
        detail::NavMeshHeader h;
        r.Get(version);
        r.Get(h);
        dtNavMeshParams params{};
        std::copy(h.origin, h.origin + 3, params.orig);
        params.tileWidth = h.tileWidth;
        params.tileHeight = h.tileHeight;
        params.maxTiles = h.maxTiles;
        params.maxPolys = h.maxPolys;
        raw = dtAllocNavMesh();
        raw->init(&params);
        for (std::uint32_t i = 0; i < h.tileCount; ++i)
        {
            std::int32_t x = 0, z = 0;
            std::uint32_t size = 0;
            r.Get(x);
            r.Get(z);
            r.Get(size);
            // DT_TILE_FREE_DATA hands the block to the mesh, which releases it with dtFree. It
            // therefore has to come from dtAlloc and cannot point into `data`, which dies with the
            // constructor.
            auto* copy = static_cast<unsigned char*>(dtAlloc(static_cast<int>(size), DT_ALLOC_PERM));
            std::memcpy(copy, r.Take(size), size);
            // The tile's position comes from the header inside its data; x and z are read only to
            // move the reader on.
            raw->addTile(copy, static_cast<int>(size), DT_TILE_FREE_DATA, 0, nullptr);
        }
        rawQuery = dtAllocNavMeshQuery();
        // The search may open at most 4096 nodes. A query that runs out returns a partial path to
        // the polygon nearest the goal.
        rawQuery->init(raw, 4096);
    }

    /// Short legs cross a house (the path goes round it); long ones run 200-500 units.
    void MakeLegs()
    {
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> angle(0, 2 * Scalar::Pi), near(2, 12), far(200, 500), spread(-1200, 1200);
        for (int i = 0; i < 10000; ++i)
        {
            const House& h = houses[i % houses.size()];
            // Even the widest house, 14 by 14, has its corners 9.9 from the centre, while an end
            // lies at least 7 + 1 + 2 = 10 away. Both ends are thus outside the house they go
            // round.
            float a = angle(rng), reach = std::max(h.size.x, h.size.z) * 0.5f + 1;
            Vector3 d{std::cos(a), 0, std::sin(a)};
            // The ends lie on opposite sides of the centre, so the straight line between them
            // always runs through the house and the path needs corners.
            shortLegs.push_back(
                {Ground(h.center + d * (reach + near(rng))), Ground(h.center - d * (reach + near(rng)))});
        }
        for (int i = 0; i < 2000; ++i)
        {
            Vector3 from{spread(rng), 0, spread(rng)};
            float a = angle(rng);
            longLegs.push_back({from, Ground(from + Vector3{std::cos(a), 0, std::sin(a)} * far(rng))});
        }
    }
    static Vector3 Ground(Vector3 p) { return {p.x, 0, p.z}; }
};

void PerQuery(benchmark::State& state, std::size_t queries)
{
    // The two flags make the library report time divided by (queries * iterations): a 50 ms pass
    // over 10000 legs shows as 5 microseconds.
    state.counters["per_query"] = benchmark::Counter(
        static_cast<double>(queries), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

std::size_t EngineLeg(const Leg& leg, NavPath& path)
{
    Fixture::Get().mesh->FindPath(leg.from, leg.to, path);
    return path.Corners().size();
}

// Detour's usual sequence: snap both ends to polygons, search the polygon corridor, then pull it
// straight. Returns the number of corners, 0 when there is no path.
int RawLeg(const Leg& leg)
{
    Fixture& f = Fixture::Get();
    // Static buffers keep allocation out of the measurement, but make the function unfit for
    // several threads at once. They cap a path at 2048 polygons and 512 corners.
    static dtPolyRef polys[2048];
    static float straight[512 * 3];
    // Half sizes: a polygon is sought within 1 unit sideways and 4 up or down.
    const float extents[3] = {1, 4, 1};
    float from[3] = {leg.from.x, leg.from.y, leg.from.z}, to[3] = {leg.to.x, leg.to.y, leg.to.z};
    float start[3], end[3];
    dtPolyRef s = 0, e = 0;
    f.rawQuery->findNearestPoly(from, extents, &f.filter, &s, start);
    f.rawQuery->findNearestPoly(to, extents, &f.filter, &e, end);
    int n = 0, ns = 0;
    f.rawQuery->findPath(s, e, start, end, &f.filter, polys, &n, 2048);
    // On a partial path the corridor stops short of the goal, so the end is moved to the nearest
    // point of the last polygon reached. An end without a polygon has ref 0, the search then gives
    // n = 0, and the first test keeps polys[-1] from being read.
    if (n > 0 && polys[n - 1] != e)
        f.rawQuery->closestPointOnPoly(polys[n - 1], end, end, nullptr);
    f.rawQuery->findStraightPath(start, end, polys, n, straight, nullptr, nullptr, &ns, 512);
    return ns;
}

/// Both in turn over the same legs, batch by batch, so that the machine's load falls on both alike.
void PairedPaths(benchmark::State& state, const std::vector<Leg>& legs)
{
    using Clock = std::chrono::steady_clock;
    NavPath path;
    double engine = 0, raw = 0;
    std::size_t sink = 0;
    for (auto _ : state)
    {
        auto t0 = Clock::now();
        for (const Leg& leg : legs)
            sink += EngineLeg(leg, path);
        // One reading closes the engine's batch and opens the raw one, so no time falls between
        // them.
        auto t1 = Clock::now();
        for (const Leg& leg : legs)
            sink += static_cast<std::size_t>(RawLeg(leg));
        auto t2 = Clock::now();
        engine += std::chrono::duration<double, std::micro>(t1 - t0).count();
        raw += std::chrono::duration<double, std::micro>(t2 - t1).count();
    }
    benchmark::DoNotOptimize(sink);
    double queries = static_cast<double>(state.iterations()) * static_cast<double>(legs.size());
    state.counters["engine_us"] = engine / queries;
    state.counters["raw_us"] = raw / queries;
    // Below 1 the engine is the faster of the two. The benchmark's own time covers both halves
    // together.
    state.counters["ratio"] = engine / raw;
}

void BM_PathShort_Paired(benchmark::State& state)
{
    PairedPaths(state, Fixture::Get().shortLegs);
}
void BM_PathLong_Paired(benchmark::State& state)
{
    PairedPaths(state, Fixture::Get().longLegs);
}

void EnginePaths(benchmark::State& state, const std::vector<Leg>& legs)
{
    NavPath path;
    double corners = 0;
    for (auto _ : state)
    {
        // Reset on each pass, so the counter is the mean number of corners per leg in one pass.
        // Comparing it with the raw run's shows whether both find similar paths.
        corners = 0;
        for (const Leg& leg : legs)
            corners += static_cast<double>(EngineLeg(leg, path));
    }
    PerQuery(state, legs.size());
    state.counters["corners"] = corners / static_cast<double>(legs.size());
}

void RawPaths(benchmark::State& state, const std::vector<Leg>& legs)
{
    double corners = 0;
    for (auto _ : state)
    {
        corners = 0;
        for (const Leg& leg : legs)
            corners += RawLeg(leg);
    }
    PerQuery(state, legs.size());
    state.counters["corners"] = corners / static_cast<double>(legs.size());
}

void BM_PathShort_Engine(benchmark::State& state)
{
    EnginePaths(state, Fixture::Get().shortLegs);
}
void BM_PathShort_RawDetour(benchmark::State& state)
{
    RawPaths(state, Fixture::Get().shortLegs);
}
void BM_PathLong_Engine(benchmark::State& state)
{
    EnginePaths(state, Fixture::Get().longLegs);
}
void BM_PathLong_RawDetour(benchmark::State& state)
{
    RawPaths(state, Fixture::Get().longLegs);
}

/// 40 zombies around a house chase a player circling it: every frame each asks for a new path, then all move.
void BM_FrameOf40AgentsReplanning(benchmark::State& state)
{
    Fixture& f = Fixture::Get();
    const House& h = f.houses[0];
    std::vector<NavAgent*> agents;
    std::mt19937 rng(3);
    // At least 12 from the centre, beyond the corners of any house, so no agent starts inside the
    // walls.
    std::uniform_real_distribution<float> angle(0, 2 * Scalar::Pi), reach(12, 30);
    for (int i = 0; i < 40; ++i)
    {
        float a = angle(rng), r = reach(rng);
        SceneObject* o = SceneObject::Create("Zombie" + std::to_string(i));
        o->GetTransform()->SetPosition({h.center.x + r * std::cos(a), 0, h.center.z + r * std::sin(a)});
        agents.push_back(o->AddComponent<NavAgent>());
        agents.back()->SetSpeed(4);
        agents.back()->SetStoppingDistance(1);
    }
    int frame = 0;
    for (auto _ : state)
    {
        // 0.01 radians at radius 15 moves the goal 0.15 units a frame, so each agent's destination
        // differs from the last one.
        float a = frame++ * 0.01f;
        Vector3 player{h.center.x + 15 * std::cos(a), 0, h.center.z + 15 * std::sin(a)};
        for (NavAgent* agent : agents)
            agent->SetDestination(player);
        Engine::Frame(1.0f / 64);
    }
    // The scene is shared and the library may call this function several times, so the agents are
    // removed and one untimed frame is run; otherwise later runs would carry the earlier crowds.
    for (NavAgent* agent : agents)
        Destroy(agent->GetSceneObject());
    Engine::Frame(1.0f / 64);
}

void BM_Bake_Engine(benchmark::State& state)
{
    std::vector<House> houses;
    NavBakeGeometry g = Map(houses);
    NavBakeStats stats;
    for (auto _ : state)
        benchmark::DoNotOptimize(BakeNavMesh(g, MapSettings(static_cast<int>(state.range(0))), &stats));
    // Filled by the last bake. The counters describe the mesh and serve to check that runs with
    // different thread counts agree.
    state.counters["tiles"] = stats.tilesX * stats.tilesZ;
    state.counters["polygons"] = stats.polygons;
    state.counters["max_tile_polys"] = stats.maxTilePolygons;
}

void BM_Bake_RawRecast(benchmark::State& state)
{
    std::vector<House> houses;
    NavBakeGeometry g = Map(houses);
    for (auto _ : state)
        benchmark::DoNotOptimize(RawBake(g, MapSettings(static_cast<int>(state.range(0)))));
}

void BM_Bake_GameScene(benchmark::State& state)
{
    const std::string assets = BLIGHTGATE_ASSETS_DIR;
    NavBakeSettings settings;
    NavBakeGeometry g;
    // Reading the scene happens before the loop and is not timed. A scene without a mesh marks the
    // benchmark as failed and leaves before any iteration.
    if (!ReadSceneForBaking(assets + "/scenes/Game.json", assets + "/resources", settings, g))
    {
        state.SkipWithError("Game asks for no navigation mesh");
        return;
    }
    // Set after the read, so that the benchmark's argument decides the thread count.
    settings.threads = static_cast<int>(state.range(0));
    NavBakeStats stats;
    for (auto _ : state)
        benchmark::DoNotOptimize(BakeNavMesh(g, settings, &stats));
    state.counters["triangles"] = static_cast<double>(g.TriangleCount());
    state.counters["tiles"] = stats.tilesX * stats.tilesZ;
    state.counters["polygons"] = stats.polygons;
}

BENCHMARK(BM_PathShort_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PathShort_RawDetour)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PathLong_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PathLong_RawDetour)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PathShort_Paired)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PathLong_Paired)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameOf40AgentsReplanning)->Unit(benchmark::kMicrosecond);
// The argument is the thread count. Real time is needed because the default, the main thread's CPU
// time, would miss the work of the pool. One iteration is enough for a job this long.
BENCHMARK(BM_Bake_Engine)->Arg(8)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_Bake_RawRecast)->Arg(8)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_Bake_GameScene)->Arg(8)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
} // namespace
