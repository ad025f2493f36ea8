/*
 * Moves a scene object along a path over the navigation mesh. A destination becomes a list of
 * corners to steer for and a corridor of polygons, whose first entry is the polygon the agent
 * stands on. Step first takes in moves made by others, then Follow accelerates toward the current
 * corner and slides along the surface, and Turn rotates the body toward the velocity. The agent
 * must be placed on the mesh before it can take a path. Enabled agents are listed in a registry
 * shared by the whole file.
 */
#include "engine/navigation/NavAgent.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/DetourConvert.h"
#include "engine/navigation/NavMesh.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace engine
{
namespace
{
constexpr int kMaxVisited = 16;
/// A corner closer than this (horizontally) counts as reached.
constexpr float kCornerReach = 0.05f;

// Non-owning pointers: OnEnable adds an agent, OnDisable and the destructor remove it, so no entry
// outlives its agent.
std::vector<NavAgent*> g_agents;

// Ignores height, so slopes and the height offset do not affect whether a corner counts as
// reached.
float FlatDistance(Vector3 a, Vector3 b)
{
    return Vector2{a.x - b.x, a.z - b.z}.Length();
}

/// The corridor after a move that went through `visited` (from the old first polygon to the new one): it starts at
/// the polygon the agent is in and rejoins the old corridor where the two last met.
void MergeCorridor(std::vector<std::uint32_t>& corridor, const dtPolyRef* visited, int count)
{
    if (count == 0 || corridor.empty())
        return;
    // Searches from the newest polygon back, so the longest useful shortcut wins. Corridor A B C D
    // with visited A B E meets at B: A is erased, E goes in front, and the result is E B C D.
    for (int i = count - 1; i >= 0; --i)
    {
        auto it = std::find(corridor.begin(), corridor.end(), visited[i]);
        if (it == corridor.end())
            continue;
        // In place, so that an agent's step reuses its corridor's storage: the polygons walked past go, the newly
        // visited ones (latest first) come in front.
        corridor.erase(corridor.begin(), it);
        const std::reverse_iterator<const dtPolyRef*> last(visited + count), first(visited + i + 1);
        corridor.insert(corridor.begin(), last, first);
        return;
    }
    // No polygon in common: only the polygon the agent is in now is certain, so the corridor
    // shrinks to that one.
    corridor.assign(1, visited[count - 1]);
}
} // namespace

NavAgent::~NavAgent()
{
    g_agents.erase(std::remove(g_agents.begin(), g_agents.end(), this), g_agents.end());
}

void NavAgent::DeclareFields(FieldList<NavAgent>& f)
{
    f.Add<&NavAgent::m_speed>("speed");
    f.Add<&NavAgent::m_angularSpeed>("angularSpeed");
    f.Add<&NavAgent::m_acceleration>("acceleration");
    f.Add<&NavAgent::m_stoppingDistance>("stoppingDistance");
    f.Add<&NavAgent::m_autoBraking>("autoBraking");
    f.Add<&NavAgent::m_heightOffset>("heightOffset");
    f.Add<&NavAgent::m_movesBody>("movesBody");
    f.Add<&NavAgent::m_turnsBody>("turnsBody");
}

const std::vector<NavAgent*>& NavAgent::Active()
{
    return g_agents;
}

void NavAgent::ClearRegistry()
{
    g_agents.clear();
}

void NavAgent::OnEnable()
{
    // Enabling twice must not list the agent twice.
    if (std::find(g_agents.begin(), g_agents.end(), this) == g_agents.end())
        g_agents.push_back(this);
    m_placed = false;
    Place(GetTransform()->Position() - Vector3{0, m_heightOffset, 0});
}

void NavAgent::OnDisable()
{
    g_agents.erase(std::remove(g_agents.begin(), g_agents.end(), this), g_agents.end());
    m_velocity = {};
    m_placed = false;
}

NavMesh* NavAgent::Mesh() const
{
    return NavMesh::For(GetSceneObject());
}

bool NavAgent::Place(Vector3 position)
{
    NavMesh* mesh = Mesh();
    NavPoint hit;
    // The limit is twice the agent height but at least 4: height 1.8 gives 4, height 3 gives 6. On
    // failure the old position and corridor stay, but m_placed marks them unusable.
    if (!mesh || !mesh->ClosestPoint(position, hit, std::max(2 * mesh->AgentHeight(), 4.0f)))
        return m_placed = false;
    m_position = hit.position;
    m_corridor.assign(1, hit.polygon);
    m_placed = true;
    if (m_movesBody)
    {
        // Remembered so that Step can tell a move made by someone else from the agent's own.
        m_written = m_position + Vector3{0, m_heightOffset, 0};
        GetTransform()->SetPosition(m_written);
    }
    return true;
}

void NavAgent::SetSpeed(float speed)
{
    m_speed = std::max(speed, 0.0f);
}

void NavAgent::SetStopped(bool stopped)
{
    if (!IsLive())
        return;
    // The path is kept, so clearing the flag resumes it from a standstill.
    m_stopped = stopped;
    if (stopped)
        m_velocity = {};
}

bool NavAgent::PathTo(Vector3 target, NavPath& path) const
{
    NavMesh* mesh = IsLive() && m_placed ? Mesh() : nullptr;
    if (!mesh)
    {
        path.Clear();
        return false;
    }
    mesh->FindPath(m_position, target, path);
    return path.IsValid();
}

bool NavAgent::SetDestination(Vector3 target)
{
    // The search fills m_scratch, so a failed one leaves the current path in force.
    if (!PathTo(target, m_scratch))
        return false;
    return SetPath(m_scratch, target);
}

bool NavAgent::SetPath(const NavPath& path)
{
    return path.IsValid() && SetPath(path, path.Corners().back());
}

bool NavAgent::SetPath(const NavPath& path, Vector3 destination)
{
    if (!IsLive() || !m_placed || !path.IsValid() || path.Polygons().empty())
        return false;
    m_corners = path.Corners();
    m_corridor = path.Polygons();
    // Corner 0 is treated as the start of the path, so steering begins at corner 1 unless there is
    // just one.
    m_corner = m_corners.size() > 1 ? 1 : 0;
    m_destination = destination;
    m_hasPath = true;
    return true;
}

void NavAgent::ResetPath()
{
    if (!IsLive())
        return;
    m_hasPath = false;
    m_corners.clear();
    // The first polygon stays because MoveOnSurface needs it as its starting point.
    if (m_corridor.size() > 1)
        m_corridor.erase(m_corridor.begin() + 1, m_corridor.end());
}

float NavAgent::RemainingDistance() const
{
    if (!m_hasPath || !IsLive())
        return 0;
    float d = Vector3::Distance(m_position, m_corners[m_corner]);
    // With 2 units to the next corner and legs of 3 and 4 after it, the result is 9.
    for (std::size_t i = m_corner + 1; i < m_corners.size(); ++i)
        d += Vector3::Distance(m_corners[i - 1], m_corners[i]);
    return d;
}

Vector3 NavAgent::NextCorner() const
{
    return m_hasPath ? m_corners[m_corner] : m_position;
}

bool NavAgent::Teleport(Vector3 position)
{
    if (!IsLive())
        return false;
    m_hasPath = false;
    m_corners.clear();
    m_velocity = {};
    bool wasUpdating = m_movesBody;
    // Forces Place to write the transform, even for an agent that normally leaves its body alone.
    m_movesBody = true;
    bool placed = Place(position);
    m_movesBody = wasUpdating;
    return placed;
}

bool NavAgent::IsOnMesh() const
{
    return IsLive() && m_placed && Mesh();
}

void NavAgent::Step(float seconds)
{
    if (!IsLive() || seconds <= 0)
        return;
    NavMesh* mesh = Mesh();
    Vector3 now = GetTransform()->Position();
    if (!m_placed)
    {
        if (!Place(now - Vector3{0, m_heightOffset, 0}))
            return;
    }
    else if (mesh && m_movesBody && !(now == m_written))
        Moved(now - Vector3{0, m_heightOffset, 0}, *mesh);
    // Tested after Moved, which may have dropped the path.
    if (!mesh || !m_hasPath || m_stopped)
    {
        m_velocity = {};
        return;
    }
    Follow(seconds, *mesh);
    Turn(seconds);
}

void NavAgent::Moved(Vector3 target, NavMesh& mesh)
{
    // A small move by someone else (a controller, a push) slides along the surface; a jump starts afresh.
    if (MoveOnSurface(target, mesh) && FlatDistance(m_position, target) < 0.5f)
    {
        // Records where the body really is, not the surface point, so the same move is not handled
        // again next step.
        m_written = GetTransform()->Position();
        return;
    }
    bool hadPath = m_hasPath;
    Vector3 end = hadPath ? m_corners.back() : Vector3{};
    if (!Place(target) || !hadPath)
        return;
    // Plans again to the old path's last corner, while m_destination keeps the point originally
    // asked for.
    if (mesh.FindPath(m_position, end, m_scratch) != NavStatus::NoMesh && m_scratch.IsValid())
        SetPath(m_scratch, m_destination);
    else
        m_hasPath = false;
}

bool NavAgent::MoveOnSurface(Vector3 target, NavMesh& mesh)
{
    detail::NavMeshImpl& m = mesh.Impl();
    float from[3], to[3], result[3];
    detail::ToDetour(m_position, from);
    detail::ToDetour(target, to);
    dtPolyRef visited[kMaxVisited];
    int count = 0;
    if (m_corridor.empty() || dtStatusFailed(m.query->moveAlongSurface(m_corridor.front(), from, to, &m.filter, result,
                                                                       visited, &count, kMaxVisited)))
    {
        // Makes the next Step place the agent afresh.
        m_placed = false;
        return false;
    }
    // Has to come before the height query: it puts the polygon under the result at the front. The
    // query is needed because moveAlongSurface does not fit the result's height to the surface.
    MergeCorridor(m_corridor, visited, count);
    float height = result[1];
    if (dtStatusSucceed(m.query->getPolyHeight(m_corridor.front(), result, &height)))
        result[1] = height;
    m_position = detail::FromDetour(result);
    return true;
}

void NavAgent::Follow(float seconds, NavMesh& mesh)
{
    // The last corner is never skipped, so m_corner stays a valid index.
    while (m_corner + 1 < m_corners.size() && FlatDistance(m_position, m_corners[m_corner]) < kCornerReach)
        ++m_corner;
    Vector3 target = m_corners[m_corner];
    bool last = m_corner + 1 == m_corners.size();
    float remaining = RemainingDistance();
    // The small minimum lets an agent with a stopping distance of 0 arrive despite rounding.
    if (last && remaining <= std::max(m_stoppingDistance, 1e-3f))
    {
        m_velocity = {};
        return;
    }
    float speed = m_speed;
    // The highest speed that can still brake to zero in the distance left: acceleration 8 with 1
    // unit to go allows sqrt(16) = 4.
    if (m_autoBraking && last)
        speed = std::min(speed, std::sqrt(2 * m_acceleration * std::max(remaining - m_stoppingDistance, 0.0f)));
    Vector3 toward{target.x - m_position.x, 0, target.z - m_position.z};
    Vector3 desired = toward.Normalized() * speed;
    // Limits the change of the whole vector, so changing direction takes time as well:
    // acceleration 8 over 0.02 s allows a change of 0.16.
    m_velocity = Vector3::StepToward(m_velocity, desired, m_acceleration * seconds);
    Vector3 step = m_velocity * seconds;
    float flat = FlatDistance(m_position, target);
    // Cuts the final step short at the stopping distance: 0.3 away with a stopping distance of 0.1
    // moves at most 0.2.
    if (last && step.Length() > flat - m_stoppingDistance)
        step = toward.Normalized() * std::max(flat - m_stoppingDistance, 0.0f);

    if (!MoveOnSurface(m_position + step, mesh))
        return;
    if (m_movesBody)
    {
        m_written = m_position + Vector3{0, m_heightOffset, 0};
        GetTransform()->SetPosition(m_written);
    }
}

void NavAgent::Turn(float seconds)
{
    Vector3 heading{m_velocity.x, 0, m_velocity.z};
    // Below a speed of 0.01 the heading is too small to trust, and a zero one would turn the body
    // to the identity rotation.
    if (!m_turnsBody || heading.LengthSquared() < 1e-4f)
        return;
    Transform* t = GetTransform();
    t->SetRotation(Quaternion::RotateToward(t->Rotation(), Quaternion::Facing(heading), m_angularSpeed * seconds));
}
} // namespace engine
