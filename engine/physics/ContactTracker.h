#pragma once
// Private to engine/physics: which collider pairs touch after each fixed step, and the begin, persist and end
// events buffered for delivery after the step.

#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

#include <cstdint>
#include <vector>

class btCollisionDispatcher;

namespace engine::detail
{
class ContactTracker
{
public:
    ContactTracker();
    ~ContactTracker();
    ContactTracker(const ContactTracker&) = delete;
    ContactTracker& operator=(const ContactTracker&) = delete;

    /// Reads the dispatcher's manifolds after a step and buffers the changes against the previous step.
    void Collect(btCollisionDispatcher& dispatcher);
    /// A collider left the world: its touches end now (delivered with the next step's events, or before the end
    /// of the frame when a side was destroyed).
    void Forget(const Collider& collider);
    /// Hands the buffered events to the scripts of both sides, then clears them.
    void Deliver();
    /// Hands over the end events whose other side is destroyed, while that side is still in memory (its Ref
    /// already reads null); the rest wait for the next step.
    void DeliverEndsOfDestroyed();
    void Clear();
    /// `collider` is being freed: no tracker may hand it out any longer.
    static void Scrub(const Collider& collider);

private:
    enum class Phase
    {
        Begin,
        Persist,
        End,
    };
    struct Point
    {
        Vector3 point;
        Vector3 normal; ///< from b toward a
        float separation = 0;
    };
    struct Touch
    {
        std::uint64_t keyA = 0; ///< instance ids, keyA < keyB
        std::uint64_t keyB = 0;
        Ref<Collider> a;
        Ref<Collider> b;
        // For end events only: a side destroyed since is still in memory until Scrub clears these.
        Collider* rawA = nullptr;
        Collider* rawB = nullptr;
        bool trigger = false;
        std::vector<Point> points;
        Vector3 velocityA;
        Vector3 velocityB;
    };
    struct Event
    {
        Phase phase;
        Touch touch;
    };
    void DeliverSide(const Event& event, bool sideA);
    static Collider* Side(const Event& event, bool sideA);

    std::vector<Touch> m_touching; ///< sorted by key
    std::vector<Touch> m_scratch;
    std::vector<Event> m_events;
};
} // namespace engine::detail
