/*
 * Loads baked navigation data into Detour and answers nearest-point and path queries on it. Bytes
 * go through Parse, which checks the header and then each tile before Detour receives it, and only
 * a complete result replaces m_impl. Of and For reach a scene's mesh and trigger its one load
 * attempt through EnsureLoaded. A query converts its points to Detour's form, snaps them to
 * polygons and converts the answer back. FindPath works in buffers kept in the implementation, so
 * calls on one mesh must not overlap.
 */
#include "engine/navigation/NavMesh.h"

#include "engine/core/App.h"
#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/navigation/DetourConvert.h"
#include "engine/navigation/NavMeshFormat.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

namespace engine
{
namespace
{
// Detour's limit on the nodes one search may visit; a search that uses them up ends at the best
// node found so far.
constexpr int kQueryNodes = 4096;

bool Finite(Vector3 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool Finite(const float* values, int count)
{
    return std::all_of(values, values + count, [](float v) { return std::isfinite(v); });
}

// Detour calls the second grid coordinate y where the file has z. CheckTile has to pass first,
// since this reads a whole header from the bytes.
bool TileIsAt(const unsigned char* tile, std::int32_t x, std::int32_t z)
{
    dtMeshHeader header;
    std::memcpy(&header, tile, sizeof header);
    return header.x == x && header.y == z;
}

std::unique_ptr<detail::NavMeshImpl> Parse(const std::vector<std::uint8_t>& data, const std::string& where)
{
    detail::ByteReader r(data.data(), data.size());
    const std::uint8_t* magic = r.Take(4);
    if (!magic || std::memcmp(magic, detail::kNavMeshMagic, 4) != 0)
        throw FormatError(where + ": not a navigation mesh");
    std::uint32_t version = 0;
    detail::NavMeshHeader h;
    if (!r.Get(version) || version != detail::kNavMeshVersion)
        throw FormatError(where + ": format version " + std::to_string(version) + " is not " +
                          std::to_string(detail::kNavMeshVersion) + " (bake it again)");
    // Written as !(x > 0) so that NaN fails too. The Finite calls read neighbouring fields as
    // arrays (tileWidth with tileHeight, the three agent sizes), so the order of the header's
    // fields matters here as well as in the file.
    if (!r.Get(h) || h.maxTiles <= 0 || h.maxPolys <= 0 || h.tileCount > static_cast<std::uint32_t>(h.maxTiles) ||
        !(h.tileWidth > 0) || !(h.tileHeight > 0) || !Finite(h.origin, 3) || !Finite(&h.tileWidth, 2) ||
        !Finite(&h.agentRadius, 3))
        throw FormatError(where + ": damaged header");

    auto impl = std::make_unique<detail::NavMeshImpl>();
    impl->mesh.reset(dtAllocNavMesh());
    dtNavMeshParams params{};
    std::copy(h.origin, h.origin + 3, params.orig);
    params.tileWidth = h.tileWidth;
    params.tileHeight = h.tileHeight;
    params.maxTiles = h.maxTiles;
    params.maxPolys = h.maxPolys;
    // Detour packs tile, polygon and a salt of at least 10 bits into a reference: 1024 tiles (10
    // bits) of 4096 polygons (12 bits) just fit.
    if (!impl->mesh || dtStatusFailed(impl->mesh->init(&params)))
        throw FormatError(where + ": " + std::to_string(h.maxTiles) + " tiles of " + std::to_string(h.maxPolys) +
                          " polygons do not fit 32-bit references");
    for (std::uint32_t i = 0; i < h.tileCount; ++i)
    {
        std::int32_t x = 0, z = 0;
        std::uint32_t size = 0;
        const std::uint8_t* bytes = nullptr;
        if (!r.Get(x) || !r.Get(z) || !r.Get(size) || !(bytes = r.Take(size)))
            throw FormatError(where + ": tile " + std::to_string(i) + " of " + std::to_string(h.tileCount) +
                              " is cut short");
        const std::string tile =
            where + ": tile " + std::to_string(i) + " at (" + std::to_string(x) + ", " + std::to_string(z) + ")";
        // Detour takes sizes as int, so a larger value would turn negative in the casts below.
        if (size == 0 || size > static_cast<std::uint32_t>(std::numeric_limits<int>::max()))
            throw FormatError(tile + " is damaged: a size of " + std::to_string(size) + " bytes");
        // Checked in an aligned copy, the one Detour reads.
        std::unique_ptr<unsigned char, void (*)(void*)> copy(
            static_cast<unsigned char*>(dtAlloc(static_cast<int>(size), DT_ALLOC_PERM)), dtFree);
        if (!copy)
            throw FormatError(tile + ": no memory for its " + std::to_string(size) + " bytes");
        // Tiles follow each other with no padding, so bytes itself may be unaligned.
        std::memcpy(copy.get(), bytes, size);
        std::string problem = detail::CheckTile(copy.get(), size, h.maxPolys);
        if (problem.empty() && !TileIsAt(copy.get(), x, z))
            problem = "its own header places it elsewhere";
        if (!problem.empty())
            throw FormatError(tile + " is damaged: " + problem);
        // Ownership passes to the mesh only on success; if addTile fails, for instance because
        // that grid place is taken, copy still frees the memory.
        dtStatus status = impl->mesh->addTile(copy.get(), static_cast<int>(size), DT_TILE_FREE_DATA, 0, nullptr);
        if (dtStatusFailed(status))
            throw FormatError(tile + " is damaged or repeated");
        copy.release(); // the mesh frees it
    }
    if (!r.AtEnd())
        throw FormatError(where + ": unexpected bytes after the last tile");
    impl->query.reset(dtAllocNavMeshQuery());
    if (!impl->query || dtStatusFailed(impl->query->init(impl->mesh.get(), kQueryNodes)))
        throw FormatError(where + ": cannot prepare queries");
    impl->agentRadius = h.agentRadius;
    impl->agentHeight = h.agentHeight;
    impl->agentClimb = h.agentClimb;
    impl->tiles = static_cast<int>(h.tileCount);
    return impl;
}

/// The nearest polygon to `point`, searching boxes that grow eightfold up to `maxDistance` across.
dtPolyRef Snap(const detail::NavMeshImpl& m, Vector3 point, float firstReach, float maxDistance, float* nearest)
{
    float p[3];
    detail::ToDetour(point, p);
    // firstReach must be above 0 or the box never grows. From 2 up to 500 the reaches are 2, 16,
    // 128 and 500, and the first hit ends the search.
    for (float reach = firstReach;; reach *= 8)
    {
        reach = std::min(reach, maxDistance);
        // Looks at least two agent heights up and down, even while the sideways reach is small.
        const float extents[3] = {reach, std::max(reach, m.agentHeight * 2), reach};
        if (dtPolyRef ref = m.Nearest(p, extents, nearest))
            return ref;
        if (reach >= maxDistance)
            return 0;
    }
}
} // namespace

const char* ToString(NavStatus status)
{
    switch (status)
    {
    case NavStatus::Success:
        return "Success";
    case NavStatus::PartialPath:
        return "PartialPath";
    case NavStatus::NoMesh:
        return "NoMesh";
    case NavStatus::StartOffMesh:
        return "StartOffMesh";
    case NavStatus::EndOffMesh:
        return "EndOffMesh";
    case NavStatus::OutOfNodes:
        return "OutOfNodes";
    case NavStatus::InvalidInput:
        return "InvalidInput";
    case NavStatus::Failure:
        break;
    }
    return "Failure";
}

float NavPath::Length() const
{
    float length = 0;
    for (std::size_t i = 1; i < m_corners.size(); ++i)
        length += Vector3::Distance(m_corners[i - 1], m_corners[i]);
    return length;
}

void NavPath::Clear()
{
    // Failure makes IsValid false; the vectors keep their capacity for the next search.
    m_status = NavStatus::Failure;
    m_corners.clear();
    m_polygons.clear();
}

// Defined here because unique_ptr needs the complete NavMeshImpl to destroy it, and the header
// only declares it.
NavMesh::NavMesh() = default;
NavMesh::~NavMesh() = default;

NavMesh* NavMesh::Of(Scene& scene)
{
    NavMesh& mesh = scene.Extension<NavMesh>();
    mesh.EnsureLoaded(scene);
    return mesh.IsLoaded() ? &mesh : nullptr;
}

NavMesh* NavMesh::For(const SceneObject* object)
{
    Scene* own = object ? object->GetScene() : nullptr;
    // An own scene without a mesh falls through to the active scene, which is skipped when it is
    // the same one.
    if (own)
        if (NavMesh* mesh = Of(*own))
            return mesh;
    Scene* active = SceneManager::ActiveScene();
    return active && active != own ? Of(*active) : nullptr;
}

void NavMesh::EnsureLoaded(const Scene& scene)
{
    if (m_sceneChecked)
        return;
    // Set before the attempt, so a missing or damaged file is logged once and not retried on later
    // calls.
    m_sceneChecked = true;
    if (IsLoaded())
        return;
    std::string file;
    try
    {
        auto settings = nlohmann::json::parse(scene.SettingsJson());
        // No setting or bake false ends quietly; a bake value that is not a boolean throws and is
        // logged below.
        if (!settings.is_object() || !settings.contains("navigation") || !settings["navigation"].is_object() ||
            !settings["navigation"].value("bake", false))
            return;
        file = (std::filesystem::path(App::BakedPath()) / (scene.Name() + ".navmesh")).string();
        LoadFile(file);
    }
    catch (const std::exception& e)
    {
        Log::Error("navigation mesh of scene \"" + scene.Name() + "\": " + e.what());
    }
}

void NavMesh::Load(const std::vector<std::uint8_t>& data, const std::string& where)
{
    // The old mesh is destroyed here, so references taken from Impl() and stored polygon numbers
    // no longer hold.
    m_impl = Parse(data, where);
    m_sceneChecked = true;
}

void NavMesh::LoadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw FileNotFoundError(path + ": no baked navigation mesh (is the scene baked by the build?)");
    std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Load(data, path);
}

bool NavMesh::IsLoaded() const
{
    return m_impl && m_impl->mesh;
}

int NavMesh::TileCount() const
{
    return IsLoaded() ? m_impl->tiles : 0;
}

float NavMesh::AgentRadius() const
{
    return IsLoaded() ? m_impl->agentRadius : 0.0f;
}

float NavMesh::AgentHeight() const
{
    return IsLoaded() ? m_impl->agentHeight : 0.0f;
}

bool NavMesh::NearestPointWithin(Vector3 point, float maxDistance, NavPoint& hit) const
{
    if (!IsLoaded() || !Finite(point) || !(maxDistance > 0))
        return false;
    float p[3], nearest[3];
    detail::ToDetour(point, p);
    const float extents[3] = {maxDistance, maxDistance * 2, maxDistance};
    dtPolyRef ref = m_impl->Nearest(p, extents, nearest);
    // Detour searches the polygons whose bounds meet the box; their nearest point may lie outside it.
    Vector3 found = detail::FromDetour(nearest);
    // With maxDistance 2, a point 2.5 away sideways is refused and one 4 above is accepted. hit is
    // left unchanged on failure.
    if (!ref || Vector2{found.x - point.x, found.z - point.z}.Length() > maxDistance ||
        std::fabs(found.y - point.y) > 2 * maxDistance)
        return false;
    hit.position = found;
    // A full 3D distance, so it can exceed maxDistance: 2 sideways and 4 up give about 4.47.
    hit.distance = Vector3::Distance(point, hit.position);
    hit.polygon = ref;
    return true;
}

bool NavMesh::ClosestPoint(Vector3 point, NavPoint& hit, float maxDistance) const
{
    if (!IsLoaded() || !Finite(point))
        return false;
    float nearest[3];
    dtPolyRef ref = Snap(*m_impl, point, 2.0f, std::max(maxDistance, 2.0f), nearest);
    if (!ref)
        return false;
    hit.position = detail::FromDetour(nearest);
    hit.distance = Vector3::Distance(point, hit.position);
    hit.polygon = ref;
    return true;
}

namespace
{
std::uint64_t g_searches = 0;
}

std::uint64_t NavMesh::SearchCount()
{
    return g_searches;
}

NavStatus NavMesh::FindPath(Vector3 from, Vector3 to, NavPath& path, float maxSnap) const
{
    // Counted before the checks, so refused searches count too.
    ++g_searches;
    path.Clear();
    auto finish = [&](NavStatus status)
    {
        path.SetStatus(status);
        return status;
    };
    if (!IsLoaded())
        return finish(NavStatus::NoMesh);
    if (!Finite(from) || !Finite(to))
        return finish(NavStatus::InvalidInput);
    detail::NavMeshImpl& m = *m_impl;
    float start[3], end[3];
    float reach = std::max(2 * m.agentRadius, 1.0f);
    // The start searches only up to 4 (or reach, if larger), the end up to maxSnap; an agent
    // radius of 0.8 gives a first reach of 1.6.
    dtPolyRef startRef = Snap(m, from, reach, std::max(reach, 4.0f), start);
    if (!startRef)
        return finish(NavStatus::StartOffMesh);
    dtPolyRef endRef = Snap(m, to, reach, std::max(maxSnap, reach), end);
    if (!endRef)
        return finish(NavStatus::EndOffMesh);

    int count = 0;
    dtStatus status = m.query->findPath(startRef, endRef, start, end, &m.filter, m.polygons, &count,
                                        detail::NavMeshImpl::kMaxPolygons);
    if (dtStatusFailed(status) || count == 0)
        return finish(detail::FromDetour(status));
    NavStatus result = detail::FromDetour(status);
    // Covers any cause of stopping short: no connection, nodes used up, or a polygon buffer too
    // small for the whole way.
    if (m.polygons[count - 1] != endRef)
    {
        // The end is not reachable: go to the nearest point of the last polygon reached.
        m.query->closestPointOnPoly(m.polygons[count - 1], end, end, nullptr);
        result = NavStatus::PartialPath;
    }
    int corners = 0;
    // Pulls the polygon corridor tight into corners, start and end included, up to kMaxCorners.
    m.query->findStraightPath(start, end, m.polygons, count, m.corners, nullptr, nullptr, &corners,
                              detail::NavMeshImpl::kMaxCorners);
    auto& out = path.MutableCorners();
    out.reserve(corners);
    for (int i = 0; i < corners; ++i)
        out.push_back(detail::FromDetour(m.corners + 3 * i));
    // Copied out, as the next search overwrites the buffer.
    path.Polygons().assign(m.polygons, m.polygons + count);
    return finish(result);
}
} // namespace engine
