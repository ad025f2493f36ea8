/*
 * Answers ray casts, sphere sweeps and sphere overlap tests against the Bullet worlds that
 * QueryWorlds hands out. Each query checks its input, settles the trigger choice once, then runs
 * Bullet's search in each world with a callback object that filters candidates. Filtering has two
 * stages: a cheap layer and trigger test on the whole object, then QueryAccepts on the collider a
 * contact resolves to. Closest queries carry the best hit from one world to the next, while the
 * others gather hits in one list that is merged and sorted at the end. Sweeps also collect the
 * colliders the sphere starts in and report them at distance 0.
 */
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace engine
{
namespace
{
using detail::FromBullet;
using detail::ObjectTag;
using detail::PhysicsWorldImpl;
using detail::ToBullet;

// Settles the caller's choice to a plain bool once per query, so the callbacks need not read the
// settings for every candidate.
bool HitTriggers(QueryTriggers triggers)
{
    // UseGlobal takes the project setting; of the other values only Collide gives true.
    return triggers == QueryTriggers::UseGlobal ? detail::Settings().queriesSeeTriggers
                                                : triggers == QueryTriggers::Collide;
}

/// Cheap test on a whole collision object before its shape is tested.
bool ObjectMayMatch(const btBroadphaseProxy* proxy, std::uint32_t mask, bool hitTriggers)
{
    // Relies on the proxy's client object being the btCollisionObject that was added to the world,
    // which is how Bullet fills it.
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const auto* tag = static_cast<const ObjectTag*>(object->getUserPointer());
    // Objects without a tag cannot be traced back to a collider, so queries pass over them.
    if (!tag)
        return false;
    // A body's children may lie on different layers, so one shared bit is enough to go on. With
    // children on layers 2 and 5, queryLayers is 0x24 and a mask of 0x20 passes; QueryAccepts
    // later turns away a hit on the layer 2 child.
    if (tag->kind == ObjectTag::Kind::Body)
        return (tag->queryLayers & mask) != 0;
    if (!hitTriggers && tag->kind == ObjectTag::Kind::Trigger)
        return false;
    // The layer is read from the scene object at query time, not from the tag's copy. The & 31
    // keeps the shift within the 32 bits of the mask.
    return (mask >> (tag->collider->GetSceneObject()->Layer() & 31)) & 1u;
}

// Bullet uses the same field for a triangle of a mesh and for a child of a compound. It gives no
// info for a plain shape, which becomes -1, the "none" value ResolveCollider expects.
int PartOf(const btCollisionWorld::LocalShapeInfo* info)
{
    return info ? info->m_triangleIndex : -1;
}

/// A hit's normal in world space, from one that may be given in the space of the object hit.
btVector3 WorldNormal(const btCollisionObject* object, const btVector3& normal, bool normalInWorldSpace)
{
    // The basis alone is enough for a direction: the object's position must not be added to a
    // normal.
    return normalInWorldSpace ? normal : object->getWorldTransform().getBasis() * normal;
}

// Builds the public hit record from world-space values; `collider` must not be null.
RayHit MakeHit(Collider* collider, Vector3 point, Vector3 normal, float distance, int triangle)
{
    RayHit hit;
    hit.point = point;
    hit.normal = normal.Normalized();
    hit.distance = distance;
    hit.collider = collider;
    hit.rigidBody = collider->Body();
    hit.transform = collider->GetTransform();
    // For other shapes the part number may be a compound child index, which a caller would mistake
    // for a triangle, so it is dropped.
    hit.triangleIndex = collider->Shape().kind == ColliderShapeKind::Mesh ? triangle : -1;
    return hit;
}

/// A finite length for a query: the given one, or far enough to leave the world's bounds.
float QueryLength(const PhysicsWorldImpl& world, Vector3 origin, float maxDistance)
{
    // Callers have already refused NaN and negative distances, so the non-finite case that gets
    // past here is infinity.
    if (std::isfinite(maxDistance))
        return std::max(maxDistance, 0.0f);
    btVector3 lo, hi;
    world.World().getBroadphase()->getBroadphaseAabb(lo, hi);
    btVector3 center = (lo + hi) * 0.5f;
    // Distance to the centre of the bounds plus half their diagonal reaches past the far side in
    // every direction. With bounds of -1000 to 1000 on each axis and an origin at (100, 0, 0),
    // that is 100 + 1732 + 1 = 1833.
    return (ToBullet(origin) - center).length() + (hi - lo).length() * 0.5f + 1.0f;
}

/// Whether a sphere of `radius` (0: a ray) swept from `from` to `to` may meet the box of `proxy` no later than
/// `fraction` of the way: its centre must enter the box grown by the radius (and a little more, so that rounding never
/// drops a hit).
bool MayMeetBy(const btBroadphaseProxy* proxy, const btVector3& from, const btVector3& to, btScalar radius,
               btScalar fraction)
{
    const btScalar grow = radius + 1e-3f;
    const btVector3 pad(grow, grow, grow);
    // Goes in as the farthest fraction of interest and is overwritten by btRayAabb with the entry
    // fraction, so it has to be a local copy. A path that starts inside the grown box enters at 0
    // and passes.
    btScalar enter = fraction;
    btVector3 normal;
    return btRayAabb(from, to, proxy->m_aabbMin - pad, proxy->m_aabbMax + pad, enter, normal);
}

// Keeps the nearest accepted ray hit. The base class stores fraction, point and normal; this adds
// the collider and the part that belong to them.
struct ClosestRay final : btCollisionWorld::ClosestRayResultCallback
{
    ClosestRay(const btVector3& from, const btVector3& to, std::uint32_t mask, bool triggers)
        : ClosestRayResultCallback(from, to), mask(mask), triggers(triggers)
    {
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        // As for the nearest-hit sweep: boxes beyond the nearest hit so far cannot give a nearer one.
        if (m_closestHitFraction < 1 && !MayMeetBy(proxy, m_rayFromWorld, m_rayToWorld, 0, m_closestHitFraction))
            return false;
        // Until the first hit the fraction is 1 and the box test above is skipped, since the
        // broadphase has already matched the box to the whole ray.
        return ObjectMayMatch(proxy, mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override
    {
        int part = PartOf(r.m_localShapeInfo);
        // Must be judged before the base class sees the hit. A rejected one returns the old
        // fraction, so the ray is not shortened and can still find something behind it.
        Collider* c = detail::ResolveCollider(r.m_collisionObject, part);
        if (!c || !detail::QueryAccepts(*c, mask, triggers))
            return m_closestHitFraction;
        collider = c;
        triangle = part;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    std::uint32_t mask;
    bool triggers;
    Collider* collider = nullptr;
    int triangle = -1;
};

// Collects every accepted ray hit. The closest fraction is never lowered, so Bullet keeps
// searching the full ray; a mesh can add several hits, which SortAndMerge reduces to one per
// collider.
struct AllRays final : btCollisionWorld::RayResultCallback
{
    AllRays(const btVector3& from, const btVector3& to, float length, std::uint32_t mask, bool triggers,
            std::vector<RayHit>& out)
        : from(from), to(to), length(length), mask(mask), triggers(triggers), out(out)
    {
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override { return ObjectMayMatch(proxy, mask, triggers); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override
    {
        int part = PartOf(r.m_localShapeInfo);
        Collider* c = detail::ResolveCollider(r.m_collisionObject, part);
        if (!c || !detail::QueryAccepts(*c, mask, triggers))
            return m_closestHitFraction;
        btVector3 normal = WorldNormal(r.m_collisionObject, r.m_hitNormalLocal, normalInWorldSpace);
        btVector3 point = from.lerp(to, r.m_hitFraction);
        out.push_back(MakeHit(c, FromBullet(point), FromBullet(normal), r.m_hitFraction * length, part));
        return m_closestHitFraction;
    }
    btVector3 from, to;
    float length;
    std::uint32_t mask;
    bool triggers;
    std::vector<RayHit>& out;
};

// Gathers the colliders touching a query object, each once, with a point on the collider's own
// surface. It tells the query from the other object by address, so `query` must be the very object
// passed to the contact test and must outlive this callback.
struct Overlaps final : btCollisionWorld::ContactResultCallback
{
    struct Found
    {
        Collider* collider;
        Vector3 point;
    };
    Overlaps(const btCollisionObject& query, std::uint32_t mask, bool triggers, bool firstOnly)
        : query(query), mask(mask), triggers(triggers), firstOnly(firstOnly)
    {
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        // With firstOnly, later objects are skipped once something is found. The object under test
        // at that moment may still add more, so `found` can hold more than one entry.
        return !(firstOnly && !found.empty()) && ObjectMayMatch(proxy, mask, triggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override
    {
        // Bullet also reports near misses within its contact margins. A positive distance is a gap
        // between the surfaces, not an overlap.
        if (cp.getDistance() > 0)
            return 0;
        // Bullet may pass the pair in either order, so the other object, its part index and the
        // contact point on it are all picked by this flag.
        bool queryIsFirst = w0->getCollisionObject() == &query;
        const btCollisionObject* other = queryIsFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        Collider* c = detail::ResolveCollider(other, queryIsFirst ? index1 : index0);
        if (!c || !detail::QueryAccepts(*c, mask, triggers))
            return 0;
        // One collider can give several contact points, for example from the triangles of a mesh;
        // the first one accepted is kept.
        for (const Found& f : found)
            if (f.collider == c)
                return 0;
        found.push_back({c, FromBullet(queryIsFirst ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA())});
        return 0;
    }
    const btCollisionObject& query;
    std::uint32_t mask;
    bool triggers;
    bool firstOnly;
    std::vector<Found> found;
};

/// While the sweep walks its candidates, those whose bounds meet the sphere at its start are tested for overlap
/// there, so that a collider the sphere starts in is found without a second search of the world.
class StartOverlaps
{
public:
    // The sphere is held by reference and must outlive this object. The const_cast is there
    // because contactPairTest is not a const method in Bullet.
    StartOverlaps(const btCollisionWorld& world, btSphereShape& sphere, Vector3 origin, std::uint32_t mask,
                  bool triggers)
        : m_world(const_cast<btCollisionWorld&>(world)), m_sphere(sphere), m_origin(ToBullet(origin)), m_mask(mask),
          m_triggers(triggers)
    {
        btScalar r = sphere.getRadius();
        m_lo = m_origin - btVector3(r, r, r);
        m_hi = m_origin + btVector3(r, r, r);
    }
    void Visit(const btBroadphaseProxy* proxy)
    {
        // Compares boxes only, so a candidate near a corner of the sphere's box may pass; the
        // contact test below decides.
        if (!TestAabbAgainstAabb2(m_lo, m_hi, proxy->m_aabbMin, proxy->m_aabbMax))
            return;
        // A sweep in pieces meets a large collider in several of them. The few candidates at a sweep's start are
        // kept without an allocation.
        const btBroadphaseProxy** seenEnd = m_seen.data() + std::min(m_seenCount, m_seen.size());
        // Looks in both the fixed array and the overflow list. Without this, a terrain met by
        // three pieces of a sweep would go through the contact test three times.
        if (std::find(m_seen.data(), seenEnd, proxy) != seenEnd ||
            std::find(m_moreSeen.begin(), m_moreSeen.end(), proxy) != m_moreSeen.end())
            return;
        if (m_seenCount < m_seen.size())
            m_seen[m_seenCount++] = proxy;
        else
            m_moreSeen.push_back(proxy);
        // Made on first need: most sweeps start clear of everything.
        if (!m_query)
        {
            m_query.emplace();
            m_query->setCollisionShape(&m_sphere);
            m_query->setWorldTransform(btTransform(btQuaternion::getIdentity(), m_origin));
            m_overlaps.emplace(*m_query, m_mask, m_triggers, false);
        }
        // Results pile up in the one Overlaps callback, which is asked for all overlaps and not
        // just the first.
        m_world.contactPairTest(&*m_query, static_cast<btCollisionObject*>(proxy->m_clientObject), *m_overlaps);
    }
    // When no candidate came near the start, the callback was never made and the empty m_none
    // stands in for its list.
    const std::vector<Overlaps::Found>& Found() const { return m_overlaps ? m_overlaps->found : m_none; }
    bool Inside(const Collider* c) const
    {
        for (const Overlaps::Found& f : Found())
            if (f.collider == c)
                return true;
        return false;
    }

private:
    btCollisionWorld& m_world;
    btSphereShape& m_sphere;
    btVector3 m_origin;
    std::uint32_t m_mask;
    bool m_triggers;
    btVector3 m_lo, m_hi;
    // Declared before m_overlaps because that callback keeps a reference to the object stored
    // here; members are destroyed in reverse order, so the reference holds to the end. Copying
    // this class would leave the copy's callback pointing at the source's query.
    std::optional<btCollisionObject> m_query;
    std::optional<Overlaps> m_overlaps;
    std::array<const btBroadphaseProxy*, 8> m_seen{};
    std::size_t m_seenCount = 0;
    std::vector<const btBroadphaseProxy*> m_moreSeen;
    std::vector<Overlaps::Found> m_none;
};

/// ObjectMayMatch for a sweep; a candidate that passes is also tested for overlap at the sweep's start.
bool SweepMayMatch(const btBroadphaseProxy* proxy, std::uint32_t mask, bool hitTriggers, StartOverlaps& start)
{
    if (!ObjectMayMatch(proxy, mask, hitTriggers))
        return false;
    // Runs as a side effect of the candidate filter, which is const in Bullet; the callbacks can
    // still do this because they hold `start` by reference.
    start.Visit(proxy);
    return true;
}

// Keeps the nearest accepted hit of one sweep piece. A new one is made for each piece, while
// `start` is shared by all pieces in a world.
struct ClosestSweep final : btCollisionWorld::ClosestConvexResultCallback
{
    ClosestSweep(const btVector3& from, const btVector3& to, btScalar radius, std::uint32_t mask, bool triggers,
                 StartOverlaps& start)
        : ClosestConvexResultCallback(from, to), radius(radius), mask(mask), triggers(triggers), start(start)
    {
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        // The broadphase hands out every box along the whole sweep: those beyond the nearest hit so far cannot
        // give a nearer one (a sweep through a crowd would otherwise test every member).
        if (m_closestHitFraction < 1 &&
            !MayMeetBy(proxy, m_convexFromWorld, m_convexToWorld, radius, m_closestHitFraction))
            return false;
        // Culling first loses no start overlap: if a box meets the box around the start sphere,
        // the start centre lies inside it once grown by the radius, so its entry fraction is 0.
        return SweepMayMatch(proxy, mask, triggers, start);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override
    {
        int part = PartOf(r.m_localShapeInfo);
        Collider* c = detail::ResolveCollider(r.m_hitCollisionObject, part);
        // The fraction is compared here because the base class overwrites its stored hit without
        // choosing the nearer one.
        if (!c || !detail::QueryAccepts(*c, mask, triggers) || r.m_hitFraction > m_closestHitFraction)
            return m_closestHitFraction;
        collider = c;
        triangle = part;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    btScalar radius;
    std::uint32_t mask;
    bool triggers;
    StartOverlaps& start;
    Collider* collider = nullptr;
    int triangle = -1;
};

// Collects every accepted hit of one sweep piece. `offset` is how far along the whole sweep the
// piece begins, and `length` is the piece's own length.
struct AllSweeps final : btCollisionWorld::ConvexResultCallback
{
    AllSweeps(float offset, float length, std::uint32_t mask, bool triggers, std::vector<RayHit>& out,
              StartOverlaps& start)
        : offset(offset), length(length), mask(mask), triggers(triggers), out(out), start(start)
    {
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override { return SweepMayMatch(proxy, mask, triggers, start); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override
    {
        int part = PartOf(r.m_localShapeInfo);
        Collider* c = detail::ResolveCollider(r.m_hitCollisionObject, part);
        if (!c || !detail::QueryAccepts(*c, mask, triggers))
            return m_closestHitFraction;
        btVector3 normal = WorldNormal(r.m_hitCollisionObject, r.m_hitNormalLocal, normalInWorldSpace);
        // Bullet gives a sweep's hit point in world space despite the field's name, so only the
        // normal may need turning. With offset 32, length 32 and fraction 0.25 the distance is 40.
        out.push_back(
            MakeHit(c, FromBullet(r.m_hitPointLocal), FromBullet(normal), offset + r.m_hitFraction * length, part));
        return m_closestHitFraction;
    }
    float offset;
    float length;
    std::uint32_t mask;
    bool triggers;
    std::vector<RayHit>& out;
    StartOverlaps& start;
};

/// Colliders that a sphere overlaps, with the nearest surface point of each.
bool HitLess(const RayHit& a, const RayHit& b)
{
    if (a.distance != b.distance)
        return a.distance < b.distance;
    // Equal distances are ordered by id, so the result does not depend on the order in which
    // Bullet reported the hits.
    return a.collider->InstanceId() < b.collider->InstanceId();
}

/// Keeps the nearest hit of each collider, then orders them.
void SortAndMerge(std::vector<RayHit>& hits)
{
    // Groups each collider's hits with the nearest first, because std::unique keeps the first of
    // each run. Hits A at 4, B at 3 and A at 2 become A at 2 and B at 3.
    std::sort(hits.begin(), hits.end(),
              [](const RayHit& a, const RayHit& b)
              {
                  if (a.collider != b.collider)
                      return a.collider->InstanceId() < b.collider->InstanceId();
                  return a.distance < b.distance;
              });
    hits.erase(std::unique(hits.begin(), hits.end(),
                           [](const RayHit& a, const RayHit& b) { return a.collider == b.collider; }),
               hits.end());
    std::sort(hits.begin(), hits.end(), &HitLess);
}

// Searches one world and appends to `out`, so a caller can gather several worlds in one list. Both
// the query object and the callback live only for this call.
void FindOverlaps(PhysicsWorldImpl& world, btSphereShape& sphere, Vector3 center, std::uint32_t mask, bool triggers,
                  bool firstOnly, std::vector<Overlaps::Found>& out)
{
    btCollisionObject query;
    query.setCollisionShape(&sphere);
    query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(center)));
    Overlaps callback(query, mask, triggers, firstOnly);
    world.World().contactTest(&query, callback);
    out.insert(out.end(), callback.found.begin(), callback.found.end());
}

/// Puts the closest hit of `callback` (ClosestRay or ClosestSweep, over a query of `length`) in `hit` when there
/// is one and it is nearer than the one `hit` holds already (when `found`). True when it did.
template <class Closest>
bool KeepNearer(const Closest& callback, float length, bool found, RayHit& hit, float offset = 0)
{
    if (!callback.collider || !callback.hasHit())
        return false;
    // The fraction is relative to the piece, so it is scaled by the piece's length and moved by
    // its offset before it is compared with a hit from another world.
    float distance = offset + callback.m_closestHitFraction * length;
    // On a tie the earlier hit stays. When `found` is false, `hit` is not read, so the caller may
    // pass it in with any content.
    if (found && distance >= hit.distance)
        return false;
    hit = MakeHit(callback.collider, FromBullet(callback.m_hitPointWorld), FromBullet(callback.m_hitNormalWorld),
                  distance, callback.triangle);
    return true;
}

/// Sweeps go in pieces of this length: Bullet tests a concave shape (a height field, a mesh) triangle by triangle
/// over the whole bounding box of a sweep, so one piece across the map would test every triangle of the terrain.
constexpr float kSweepPiece = 32.0f;

/// Calls piece(offset, length) for the pieces of a sweep of `length`, in order, until it returns true.
template <class Piece>
void InPieces(float length, Piece piece)
{
    for (float done = 0;;)
    {
        // The last piece is cut to what is left: a length of 70 gives (0, 32), (32, 32) and (64,
        // 6). A length of 0 still makes one call with a step of 0, so the start position is
        // tested.
        float step = std::min(kSweepPiece, length - done);
        if (piece(done, step) || done + step >= length)
            return;
        done += step;
    }
}

// Scales the direction to length 1 in place, so that distances along it are in world units.
// Returns false and leaves it alone when it is too short or not finite.
bool Normalize(Vector3& direction)
{
    float length = direction.Length();
    // Written as a negated comparison so that a NaN length fails too.
    if (!(length > Scalar::Epsilon) || !std::isfinite(length))
        return false;
    direction = direction / length;
    return true;
}
} // namespace

bool Physics::Raycast(Vector3 origin, Vector3 direction, RayHit& hit, float maxDistance, std::uint32_t layerMask,
                      QueryTriggers triggers)
{
    // The negated form also refuses a NaN distance, while infinity passes and is made finite by
    // QueryLength. On this return `hit` is untouched.
    if (!Normalize(direction) || !(maxDistance >= 0))
        return false;
    bool hitTriggers = HitTriggers(triggers);
    PhysicsWorldImpl* worlds[2];
    int count = detail::QueryWorlds(worlds);
    bool found = false;
    for (int w = 0; w < count; ++w)
    {
        float length = QueryLength(*worlds[w], origin, maxDistance);
        btVector3 from = ToBullet(origin), to = ToBullet(origin + direction * length);
        ClosestRay callback(from, to, layerMask, hitTriggers);
        worlds[w]->World().rayTest(from, to, callback);
        // `found` is passed with its value from before this world. A hit at 8 in the first world
        // is replaced by one at 5 in the second, but not by one at 9.
        found |= KeepNearer(callback, length, found, hit);
    }
    return found;
}

bool Physics::Raycast(const Ray& ray, RayHit& hit, float maxDistance, std::uint32_t layerMask, QueryTriggers triggers)
{
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RayHit> Physics::RaycastEvery(Vector3 origin, Vector3 direction, float maxDistance, std::uint32_t layerMask,
                                          QueryTriggers triggers)
{
    std::vector<RayHit> hits;
    if (!Normalize(direction) || !(maxDistance >= 0))
        return hits;
    bool hitTriggers = HitTriggers(triggers);
    PhysicsWorldImpl* worlds[2];
    int count = detail::QueryWorlds(worlds);
    for (int w = 0; w < count; ++w)
    {
        float length = QueryLength(*worlds[w], origin, maxDistance);
        btVector3 from = ToBullet(origin), to = ToBullet(origin + direction * length);
        AllRays callback(from, to, length, layerMask, hitTriggers, hits);
        worlds[w]->World().rayTest(from, to, callback);
    }
    // Needed even with one world, as Bullet reports hits in no useful order and a collider may
    // appear more than once.
    SortAndMerge(hits);
    return hits;
}

// Sweeps each world piece by piece for the nearest hit, then lets any collider the sphere starts
// in take precedence. `hit` is written only when the result is true.
bool Physics::SweepSphere(Vector3 origin, float radius, Vector3 direction, RayHit& hit, float maxDistance,
                          std::uint32_t layerMask, QueryTriggers triggers)
{
    if (!Normalize(direction) || !(maxDistance >= 0) || !(radius > 0))
        return false;
    bool hitTriggers = HitTriggers(triggers);
    PhysicsWorldImpl* worlds[2];
    int count = detail::QueryWorlds(worlds);
    btSphereShape sphere(radius);
    bool found = false;
    const Overlaps::Found* inside = nullptr;
    std::vector<Overlaps::Found> starts;
    for (int w = 0; w < count; ++w)
    {
        float length = QueryLength(*worlds[w], origin, maxDistance);
        // Made once per world and outside the pieces, so its record of tested candidates lasts for
        // the whole sweep.
        StartOverlaps start(worlds[w]->World(), sphere, origin, layerMask, hitTriggers);
        // The first piece meets every collider the sphere starts in; the first piece with a hit holds the nearest.
        InPieces(length,
                 [&](float offset, float piece)
                 {
                     btTransform a(btQuaternion::getIdentity(), ToBullet(origin + direction * offset));
                     btTransform b(btQuaternion::getIdentity(), ToBullet(origin + direction * (offset + piece)));
                     ClosestSweep callback(a.getOrigin(), b.getOrigin(), radius, layerMask, hitTriggers, start);
                     worlds[w]->World().convexSweepTest(&sphere, a, b, callback);
                     // Taken from this piece alone and not from KeepNearer's answer: a hit farther
                     // than the first world's is not kept, yet it still ends the search here,
                     // since later pieces could only be farther.
                     bool hitHere = callback.collider && callback.hasHit();
                     found |= KeepNearer(callback, piece, found, hit, offset);
                     return hitHere;
                 });
        // Copied out because `start` ends with this iteration. `inside` points into `starts`, so
        // it may be set only after the last insert.
        starts.insert(starts.end(), start.Found().begin(), start.Found().end());
    }
    // Colliders the sphere starts in come first, at distance 0, the earliest made first.
    for (const Overlaps::Found& f : starts)
        if (!inside || f.collider->InstanceId() < inside->collider->InstanceId())
            inside = &f;
    // Replaces even a hit found by the sweep. There is no impact normal for a sphere that begins
    // in contact, so the reverse of the direction is used, with no triangle.
    if (inside)
        hit = MakeHit(inside->collider, inside->point, -direction, 0, -1);
    return found || inside;
}

std::vector<RayHit> Physics::SweepSphereEvery(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                              std::uint32_t layerMask, QueryTriggers triggers)
{
    std::vector<RayHit> hits;
    if (!Normalize(direction) || !(maxDistance >= 0) || !(radius > 0))
        return hits;
    bool hitTriggers = HitTriggers(triggers);
    PhysicsWorldImpl* worlds[2];
    int count = detail::QueryWorlds(worlds);
    btSphereShape sphere(radius);
    for (int w = 0; w < count; ++w)
    {
        float length = QueryLength(*worlds[w], origin, maxDistance);
        StartOverlaps start(worlds[w]->World(), sphere, origin, layerMask, hitTriggers);
        // Marks where this world's hits begin, so that the erase below leaves those of an earlier
        // world alone.
        std::size_t first = hits.size();
        InPieces(length,
                 [&](float offset, float piece)
                 {
                     btTransform a(btQuaternion::getIdentity(), ToBullet(origin + direction * offset));
                     btTransform b(btQuaternion::getIdentity(), ToBullet(origin + direction * (offset + piece)));
                     AllSweeps callback(offset, piece, layerMask, hitTriggers, hits, start);
                     worlds[w]->World().convexSweepTest(&sphere, a, b, callback);
                     // Never stops early: every piece has to be swept to find all colliders.
                     return false;
                 });
        // A collider the sphere starts in is reported once, at distance 0.
        hits.erase(std::remove_if(hits.begin() + static_cast<std::ptrdiff_t>(first), hits.end(),
                                  [&](const RayHit& h) { return start.Inside(h.collider); }),
                   hits.end());
        // Added after the erase, which would otherwise remove these entries too.
        for (const Overlaps::Found& f : start.Found())
            hits.push_back(MakeHit(f.collider, f.point, -direction, 0, -1));
    }
    SortAndMerge(hits);
    return hits;
}

std::vector<Collider*> Physics::CollidersInSphere(Vector3 center, float radius, std::uint32_t layerMask,
                                                  QueryTriggers triggers)
{
    std::vector<Collider*> out;
    if (!(radius > 0))
        return out;
    bool hitTriggers = HitTriggers(triggers);
    PhysicsWorldImpl* worlds[2];
    int count = detail::QueryWorlds(worlds);
    btSphereShape sphere(radius);
    std::vector<Overlaps::Found> found;
    for (int w = 0; w < count; ++w)
        FindOverlaps(*worlds[w], sphere, center, layerMask, hitTriggers, false, found);
    for (const Overlaps::Found& f : found)
        out.push_back(f.collider);
    // Gives a repeatable order by id. No merging is needed, as Overlaps lists a collider once per
    // search.
    std::sort(out.begin(), out.end(), [](Collider* a, Collider* b) { return a->InstanceId() < b->InstanceId(); });
    return out;
}

bool Physics::AnyInSphere(Vector3 center, float radius, std::uint32_t layerMask, QueryTriggers triggers)
{
    if (!(radius > 0))
        return false;
    bool hitTriggers = HitTriggers(triggers);
    PhysicsWorldImpl* worlds[2];
    int count = detail::QueryWorlds(worlds);
    btSphereShape sphere(radius);
    std::vector<Overlaps::Found> found;
    // The second world is searched only when the first gave nothing, and firstOnly cuts each
    // search short.
    for (int w = 0; w < count && found.empty(); ++w)
        FindOverlaps(*worlds[w], sphere, center, layerMask, hitTriggers, true, found);
    return !found.empty();
}

// Runs Sync on the same set of worlds that the queries above search.
void Physics::SyncTransforms()
{
    PhysicsWorldImpl* worlds[2];
    int count = detail::QueryWorlds(worlds);
    for (int w = 0; w < count; ++w)
        worlds[w]->Sync();
}
} // namespace engine
