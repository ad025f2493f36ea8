/*
 * Turns Bullet's contact manifolds into begin, persist and end events per collider pair and hands
 * them to scripts. Collect builds a sorted list of current touches, compares it with the previous
 * list and queues the differences; Forget queues ends for one collider outside that cycle. Deliver
 * and DeliverEndsOfDestroyed empty the queue and call each side's scripts. Since callbacks can
 * destroy objects, touches hold handles as well as raw pointers, and Scrub nulls the raw ones in
 * the registered trackers when a collider is freed.
 */
#include "engine/physics/ContactTracker.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Script.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsBackend.h"

#include <algorithm>

namespace engine::detail
{
namespace
{
/// Contact points farther apart than this do not count as touching (Bullet keeps points a little apart).
constexpr float kTouchDistance = 0.01f;

bool KeyLess(std::uint64_t a0, std::uint64_t b0, std::uint64_t a1, std::uint64_t b1)
{
    // Orders by the first id and uses the second only on a tie: (1, 9) comes before (2, 3), and
    // (2, 3) before (2, 5).
    return a0 != a1 ? a0 < a1 : b0 < b1;
}

Vector3 VelocityOf(const btCollisionObject* object)
{
    // Requires a tag on the object; Collect skips objects without one. Bodies and colliders
    // attached to one give the velocity stored before the step, controllers that of their last
    // Move, and everything else counts as still.
    const auto* tag = static_cast<const ObjectTag*>(object->getUserPointer());
    if (tag->kind == ObjectTag::Kind::Body)
        return FromBullet(tag->body->preStepVelocity);
    if (tag->kind == ObjectTag::Kind::Controller)
        return static_cast<const CharacterController*>(tag->collider)->Velocity();
    if (tag->body)
        return FromBullet(tag->body->preStepVelocity);
    return {};
}

/// Every tracker alive, so that a collider being freed can be scrubbed from all of them.
std::vector<ContactTracker*>& Trackers()
{
    static std::vector<ContactTracker*> trackers;
    return trackers;
}

/// The scripts of `object` that are active and enabled, as handles: a callback may destroy any of them.
void CollectScripts(SceneObject* object, std::vector<Ref<Script>>& out)
{
    // Only destroyed scripts are dropped here. DeliverSide tests IsLive right before each call,
    // because an earlier callback can change it.
    for (std::size_t i = 0; i < object->ComponentCount(); ++i)
        if (auto* script = dynamic_cast<Script*>(object->ComponentAt(i)); script && !script->IsDestroyed())
            out.emplace_back(script);
}
} // namespace

ContactTracker::ContactTracker()
{
    Trackers().push_back(this);
}

ContactTracker::~ContactTracker()
{
    auto& trackers = Trackers();
    // Without this, Scrub would later walk through a tracker that no longer exists.
    trackers.erase(std::remove(trackers.begin(), trackers.end(), this), trackers.end());
}

void ContactTracker::Scrub(const Collider& collider)
{
    // Compares addresses only and leaves the ids and the touch itself in place, so a queued end
    // keeps its keys.
    auto scrub = [&](Touch& touch)
    {
        if (touch.rawA == &collider)
            touch.rawA = nullptr;
        if (touch.rawB == &collider)
            touch.rawB = nullptr;
    };
    for (ContactTracker* tracker : Trackers())
    {
        for (Touch& touch : tracker->m_touching)
            scrub(touch);
        for (Event& event : tracker->m_events)
            scrub(event.touch);
    }
}

void ContactTracker::Collect(btCollisionDispatcher& dispatcher)
{
    m_scratch.clear();
    int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m)
    {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const btCollisionObject* objectA = manifold->getBody0();
        const btCollisionObject* objectB = manifold->getBody1();
        if (!objectA->getUserPointer() || !objectB->getUserPointer())
            continue;
        Touch* last = nullptr;
        for (int p = 0; p < manifold->getNumContacts(); ++p)
        {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            // Overlapping points have negative distance and pass, as does a gap of 0.005; a gap of
            // 0.02 is skipped. A manifold with only such distant points produces no touch.
            if (point.getDistance() > kTouchDistance)
                continue;
            Collider* a = ResolveCollider(objectA, point.m_index0);
            Collider* b = ResolveCollider(objectB, point.m_index1);
            if (!a || !b || a == b)
                continue;
            Vector3 normal = FromBullet(point.m_normalWorldOnB);
            const btCollisionObject* bodyA = objectA;
            const btCollisionObject* bodyB = objectB;
            // The smaller id always becomes side A, so a pair has one key whichever way Bullet
            // lists it: ids 7 and 3 are stored as (3, 7). Objects and normal swap along, which
            // keeps the velocities on the right side and the normal pointing from B to A.
            if (a->InstanceId() > b->InstanceId())
            {
                std::swap(a, b);
                std::swap(bodyA, bodyB);
                normal = -normal;
            }
            // Consecutive points of the same pair share a touch. One manifold can resolve to
            // several colliders, so a change of pair starts a new touch; a pair that comes back
            // later is merged after the sort.
            if (!last || last->a.Get() != a || last->b.Get() != b)
            {
                m_scratch.push_back({});
                // Taken again after every push_back, since growing the vector invalidates the old
                // pointer.
                last = &m_scratch.back();
                last->keyA = a->InstanceId();
                last->keyB = b->InstanceId();
                last->a = a;
                last->b = b;
                last->rawA = a;
                last->rawB = b;
                last->trigger = a->IsTrigger() || b->IsTrigger();
                last->velocityA = VelocityOf(bodyA);
                last->velocityB = VelocityOf(bodyB);
            }
            Vector3 middle = (FromBullet(point.getPositionWorldOnA()) + FromBullet(point.getPositionWorldOnB())) * 0.5f;
            last->points.push_back({middle, normal, point.getDistance()});
        }
    }
    // Puts equal pairs side by side for the merge and gives the order the comparison with
    // m_touching relies on. Being stable, it keeps the points in manifold order, and the first
    // touch's velocities stand for the pair.
    std::stable_sort(m_scratch.begin(), m_scratch.end(),
                     [](const Touch& x, const Touch& y) { return KeyLess(x.keyA, x.keyB, y.keyA, y.keyB); });
    // One touch per collider pair, whatever the number of manifolds.
    std::size_t out = 0;
    for (std::size_t i = 0; i < m_scratch.size(); ++i)
    {
        // Compacts in place: keys (1,2), (1,2), (1,3) become two touches, the first with the
        // points of both duplicates.
        if (out > 0 && m_scratch[out - 1].keyA == m_scratch[i].keyA && m_scratch[out - 1].keyB == m_scratch[i].keyB)
        {
            auto& points = m_scratch[out - 1].points;
            points.insert(points.end(), m_scratch[i].points.begin(), m_scratch[i].points.end());
            continue;
        }
        // Guards against moving an element onto itself, which could empty its points.
        if (out != i)
            m_scratch[out] = std::move(m_scratch[i]);
        ++out;
    }
    m_scratch.resize(out);

    // Walks both sorted lists together. With (1,2), (1,4) before and (1,2), (1,3) now, (1,2)
    // persists, (1,3) begins and (1,4) ends.
    std::size_t i = 0, j = 0;
    while (i < m_touching.size() || j < m_scratch.size())
    {
        if (j == m_scratch.size() || (i < m_touching.size() && KeyLess(m_touching[i].keyA, m_touching[i].keyB,
                                                                       m_scratch[j].keyA, m_scratch[j].keyB)))
        {
            // May be moved out, as the old list is discarded after the walk; the new touches are
            // copied because they become the next m_touching.
            Touch ended = std::move(m_touching[i++]);
            ended.points.clear();
            m_events.push_back({Phase::End, std::move(ended)});
        }
        else if (i == m_touching.size() ||
                 KeyLess(m_scratch[j].keyA, m_scratch[j].keyB, m_touching[i].keyA, m_touching[i].keyB))
            m_events.push_back({Phase::Begin, m_scratch[j++]});
        else
        {
            m_events.push_back({Phase::Persist, m_scratch[j++]});
            ++i;
        }
    }
    m_touching.swap(m_scratch);
}

void ContactTracker::Forget(const Collider& collider)
{
    // Ends every touch of this collider at once. If the pair is still in contact at the next
    // Collect, it is reported as a new begin. The remaining touches keep their sorted order.
    std::uint64_t id = collider.InstanceId();
    auto it = std::remove_if(m_touching.begin(), m_touching.end(),
                             [&](Touch& touch)
                             {
                                 if (touch.keyA != id && touch.keyB != id)
                                     return false;
                                 Touch ended = touch;
                                 ended.points.clear();
                                 m_events.push_back({Phase::End, std::move(ended)});
                                 return true;
                             });
    m_touching.erase(it, m_touching.end());
}

void ContactTracker::Clear()
{
    // Drops touches and queued events alike, so no end is reported for them.
    m_touching.clear();
    m_scratch.clear();
    m_events.clear();
}

void ContactTracker::Deliver()
{
    std::vector<Event> events;
    // Takes the queue over first: events that callbacks add go into the emptied m_events and wait
    // for a later delivery instead of disturbing this loop.
    events.swap(m_events);
    for (const Event& event : events)
    {
        DeliverSide(event, true);
        DeliverSide(event, false);
    }
}

void ContactTracker::DeliverEndsOfDestroyed()
{
    // Callbacks may destroy more colliders, whose ends join the queue: repeat until none is left.
    for (;;)
    {
        std::vector<Event> ends, rest;
        for (Event& event : m_events)
        {
            bool destroyedSide = !event.touch.a || !event.touch.b;
            (event.phase == Phase::End && destroyedSide ? ends : rest).push_back(std::move(event));
        }
        // Put back before any callback runs, so that new ends are appended to the kept events and
        // seen by the next round.
        m_events = std::move(rest);
        if (ends.empty())
            return;
        for (const Event& event : ends)
        {
            DeliverSide(event, true);
            DeliverSide(event, false);
        }
    }
}

Collider* ContactTracker::Side(const Event& event, bool sideA)
{
    const Touch& touch = event.touch;
    // A live handle wins. For begin and persist a destroyed side gives null, which makes
    // DeliverSide drop the event.
    if (Collider* live = sideA ? touch.a.Get() : touch.b.Get())
        return live;
    // A touch ends for good when a side is destroyed: both sides still hear of it.
    return event.phase == Phase::End ? (sideA ? touch.rawA : touch.rawB) : nullptr;
}

void ContactTracker::DeliverSide(const Event& event, bool sideA)
{
    const Touch& touch = event.touch;
    Collider* self = Side(event, sideA);
    Collider* other = Side(event, !sideA);
    if (!self || !other)
        return;
    std::vector<Ref<Script>> scripts;
    SceneObject* owner = self->GetSceneObject();
    CollectScripts(owner, scripts);
    // A body on a parent object hears of its child colliders' contacts too; the comparison keeps
    // scripts on the same object from being called twice.
    if (RigidBody* body = self->Body(); body && body->GetSceneObject() != owner)
        CollectScripts(body->GetSceneObject(), scripts);
    if (scripts.empty())
        return;

    Collision collision;
    // Trigger callbacks receive just the other collider, so the contact data is filled for solid
    // touches only.
    if (!touch.trigger)
    {
        collision.collider = other;
        collision.sceneObject = other->GetSceneObject();
        collision.transform = other->GetTransform();
        collision.rigidBody = other->Body();
        collision.thisCollider = self;
        // Other side minus this side: with A at 3 and B at -1 along an axis, A sees -4 and B sees
        // 4. The normal is negated for B in the same way, so it points toward the receiver.
        collision.relativeVelocity = sideA ? touch.velocityB - touch.velocityA : touch.velocityA - touch.velocityB;
        for (const Point& p : touch.points)
            collision.contacts.push_back({p.point, sideA ? p.normal : -p.normal, p.separation, self, other});
    }
    for (const Ref<Script>& handle : scripts)
    {
        Script* script = handle.Get();
        if (!script || !script->IsLive())
            continue;
        // Looked up again for each script, since the previous callback may have destroyed the
        // other collider; begin and persist then stop here.
        Collider* target = Side(event, !sideA);
        if (!target)
            return;
        Engine::Guard(
            [&]
            {
                if (touch.trigger)
                {
                    if (event.phase == Phase::Begin)
                        script->OnTriggerBegin(*target);
                    else if (event.phase == Phase::Persist)
                        script->OnTriggerPersist(*target);
                    else
                        script->OnTriggerEnd(*target);
                    // Leaves only the lambda; the loop goes on with the next script.
                    return;
                }
                if (event.phase == Phase::Begin)
                    script->OnContactBegin(collision);
                else if (event.phase == Phase::Persist)
                    script->OnContactPersist(collision);
                else
                    script->OnContactEnd(collision);
            });
    }
}
} // namespace engine::detail
