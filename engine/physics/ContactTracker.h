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
    /// Reads the dispatcher's manifolds after a step and buffers the changes against the previous step.
    void Collect(btCollisionDispatcher& dispatcher);
    /// A collider left the world: its touches end now (delivered with the next step's events).
    void Forget(const Collider& collider);
    /// Hands the buffered events to the scripts of both sides, then clears them.
    void Deliver();
    void Clear();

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

    std::vector<Touch> m_touching; ///< sorted by key
    std::vector<Touch> m_scratch;
    std::vector<Event> m_events;
};
} // namespace engine::detail
