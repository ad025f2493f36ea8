#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/navigation/NavPath.h"

#include <cstdint>
#include <vector>

namespace engine
{
class NavMesh;

/// Moves its object over its scene's navigation mesh along the straight path to a destination, each frame after
/// the scripts' update. A disabled agent, or one on an inactive object, ignores every call (queries answer false
/// or zero).
class NavAgent final : public Component
{
    ENGINE_COMPONENT(NavAgent, Component)
public:
    ~NavAgent() override;

    /// Top speed, units/s, >= 0.
    float Speed() const { return m_speed; }
    void SetSpeed(float speed);
    /// Fastest turn of the object toward its heading, degrees/s.
    float AngularSpeed() const { return m_angularSpeed; }
    void SetAngularSpeed(float degreesPerSecond) { m_angularSpeed = degreesPerSecond; }
    /// Largest change of velocity, units/s^2, > 0.
    float Acceleration() const { return m_acceleration; }
    void SetAcceleration(float acceleration) { m_acceleration = acceleration; }
    /// The agent stops this far (along the path) before its destination, scene units.
    float StoppingDistance() const { return m_stoppingDistance; }
    void SetStoppingDistance(float distance) { m_stoppingDistance = distance; }
    /// Height of the object above the mesh, scene units.
    float HeightOffset() const { return m_heightOffset; }

    /// A stopped agent keeps its path but does not move.
    bool IsStopped() const { return m_stopped; }
    void SetStopped(bool stopped);
    /// Whether the agent moves its object (else it only tracks where it would be), and turns it to its heading.
    bool MovesBody() const { return m_movesBody; }
    void SetMovesBody(bool update) { m_movesBody = update; }
    bool TurnsBody() const { return m_turnsBody; }
    void SetTurnsBody(bool update) { m_turnsBody = update; }

    /// The destination last asked for.
    Vector3 Destination() const { return m_destination; }
    /// Finds a path to `target` (the nearest mesh point to it when it is off the mesh) and follows it. False when
    /// no path is found, the agent is not on a mesh, or the agent is disabled.
    bool SetDestination(Vector3 target);
    /// A path from the agent's position to `target`, without following it.
    bool PathTo(Vector3 target, NavPath& path) const;
    /// Follows a path found from this agent's position (by PathTo or a path searcher).
    bool SetPath(const NavPath& path);
    /// Follows the path and takes `destination` as the destination it asked for.
    bool SetPath(const NavPath& path, Vector3 destination);
    void ResetPath();
    /// Searches finish at once: a path is never pending.
    bool PathPending() const { return false; }
    bool HasPath() const { return m_hasPath; }
    /// Along the path from the agent to its end, scene units (0 without a path).
    float RemainingDistance() const;
    /// The corners of the path being followed.
    const std::vector<Vector3>& PathCorners() const { return m_corners; }
    /// The corner the agent heads for.
    Vector3 NextCorner() const;
    /// Places the agent (and its object) at the mesh point nearest to `position`, dropping its path.
    bool Teleport(Vector3 position);
    bool IsOnMesh() const;
    /// Units/s.
    Vector3 Velocity() const { return m_velocity; }
    /// Where the agent is on the mesh (its object's position less the base offset when it moves its object).
    Vector3 NextPosition() const { return m_position; }

    static void DeclareFields(FieldList<NavAgent>& f);

    // Engine internals.
    void Step(float seconds);
    /// Agents in the order they were enabled.
    static const std::vector<NavAgent*>& Active();
    static void ClearRegistry();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    NavMesh* Mesh() const;
    bool Place(Vector3 position);
    void Follow(float seconds, NavMesh& mesh);
    void Moved(Vector3 target, NavMesh& mesh);
    bool MoveOnSurface(Vector3 target, NavMesh& mesh);
    void Turn(float seconds);

    // A running human's pace, a full turn a second, and full speed from standing in half a second.
    float m_speed = 5.0f;
    float m_angularSpeed = 360.0f;
    float m_acceleration = 10.0f;
    float m_stoppingDistance = 0.0f;
    bool m_autoBraking = true;
    float m_heightOffset = 0.0f;
    bool m_movesBody = true;
    bool m_turnsBody = true;

    bool m_stopped = false;
    bool m_hasPath = false;
    bool m_placed = false;
    Vector3 m_destination{};
    Vector3 m_position{};
    Vector3 m_velocity{};
    Vector3 m_written{};
    std::vector<Vector3> m_corners;
    std::size_t m_corner = 0;
    /// Mesh polygons from the agent's own onward.
    std::vector<std::uint32_t> m_corridor;
    mutable NavPath m_scratch;
};
} // namespace engine
