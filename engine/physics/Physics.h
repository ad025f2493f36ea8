#pragma once

#include "engine/math/Ray.h"
#include "engine/math/Scalar.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine
{
class Collider;
class RigidBody;
class Transform;

/// Whether a query reports triggers.
enum class QueryTriggers
{
    UseGlobal, ///< as Physics::QueriesSeeTriggers says
    Ignore,
    Collide,
};

/// One hit of a ray or sweep.
struct RayHit
{
    /// Where the ray meets the surface; for a sweep, where the sphere first touches it. World units.
    Vector3 point;
    /// Unit surface normal at the hit, facing the query.
    Vector3 normal;
    /// Along the query's direction from its origin, scene units (0 for a sweep that starts inside).
    float distance = 0;
    /// The triangle of a mesh collider, else -1.
    int triangleIndex = -1;
    Collider* collider = nullptr;
    /// The collider's body, or null.
    RigidBody* rigidBody = nullptr;
    /// The collider's Transform.
    Transform* transform = nullptr;
};

/// Scene queries and project-wide physics settings. Queries search the active scene's world and the world of
/// the objects kept across scenes. The colliders are where the last fixed step (or SyncTransforms) left them.
/// Hits of the "All" queries are ordered by distance, then by collider creation order.
class Physics
{
public:
    /// Every layer.
    static constexpr std::uint32_t AllLayers = 0xffffffffu;
    /// The query mask used when none is given (a project setting, all layers unless it says otherwise).
    static std::uint32_t DefaultMask();
    static void SetDefaultMask(std::uint32_t mask);
    /// Whether queries report triggers when they say UseGlobal (default true).
    static bool QueriesSeeTriggers();
    static void SetQueriesSeeTriggers(bool hit);
    /// Colliders on layers `a` and `b` (0..31) pass through each other; queries are not affected.
    static void SetLayersCollide(int a, int b, bool collide);
    static bool LayersCollide(int a, int b);
    /// World gravity, units/s^2 (default (0, -9.81, 0)).
    static Vector3 Gravity();
    static void SetGravity(Vector3 gravity);
    /// Reads the project settings from a JSON file (the engine reads assets/physics.json at boot). A malformed
    /// file is reported to the log, naming the file, and leaves the defaults.
    static void LoadSettings(const std::string& path);

    /// The nearest hit of a ray; `direction` need not be unit (zero never hits). An infinite `maxDistance` means
    /// no limit. A ray that starts inside a convex collider does not hit it.
    static bool Raycast(Vector3 origin, Vector3 direction, RayHit& hit, float maxDistance = Scalar::Infinity,
                        std::uint32_t layerMask = DefaultMask(), QueryTriggers triggers = QueryTriggers::UseGlobal);
    static bool Raycast(const Ray& ray, RayHit& hit, float maxDistance = Scalar::Infinity,
                        std::uint32_t layerMask = DefaultMask(), QueryTriggers triggers = QueryTriggers::UseGlobal);
    /// Every collider the ray crosses, nearest first, one hit per collider.
    static std::vector<RayHit> RaycastEvery(Vector3 origin, Vector3 direction, float maxDistance = Scalar::Infinity,
                                            std::uint32_t layerMask = DefaultMask(),
                                            QueryTriggers triggers = QueryTriggers::UseGlobal);
    /// A sphere of `radius` swept along `direction`: the first collider it touches. Colliders that the sphere
    /// overlaps at its start are hits at distance 0.
    static bool SweepSphere(Vector3 origin, float radius, Vector3 direction, RayHit& hit,
                            float maxDistance = Scalar::Infinity, std::uint32_t layerMask = DefaultMask(),
                            QueryTriggers triggers = QueryTriggers::UseGlobal);
    /// Every collider the swept sphere touches, the ones it starts in first (distance 0), one hit per collider.
    static std::vector<RayHit> SweepSphereEvery(Vector3 origin, float radius, Vector3 direction,
                                                float maxDistance = Scalar::Infinity,
                                                std::uint32_t layerMask = DefaultMask(),
                                                QueryTriggers triggers = QueryTriggers::UseGlobal);
    /// Every collider that overlaps the sphere, in creation order.
    static std::vector<Collider*> CollidersInSphere(Vector3 center, float radius,
                                                    std::uint32_t layerMask = DefaultMask(),
                                                    QueryTriggers triggers = QueryTriggers::UseGlobal);
    /// Whether any collider overlaps the sphere.
    static bool AnyInSphere(Vector3 center, float radius, std::uint32_t layerMask = DefaultMask(),
                            QueryTriggers triggers = QueryTriggers::UseGlobal);

    /// Brings every collider of the searched worlds to its Transform now (the fixed step does this itself).
    static void SyncTransforms();

    // Engine internals.
    static void ResetSettings();
};
} // namespace engine
