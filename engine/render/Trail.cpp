/*
 * Records timed positions of each enabled trail in a growable ring. OnEnable and OnDisable
 * maintain the registry that SampleAll walks, passing the same game time to every trail. Sample
 * expires old points at the front, then may append one through PushBack.
 */
#include "engine/render/Trail.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ActiveList.h"

namespace engine
{
namespace
{
ActiveList<Trail>& Registry()
{
    static ActiveList<Trail> list;
    return list;
}
} // namespace

void Trail::DeclareFields(FieldList<Trail>& f)
{
    f.Add<&Trail::m_time>("time");
    f.Add<&Trail::m_emitting>("emitting");
    f.Add<&Trail::m_minPointSpacing>("minPointSpacing");
}

void Trail::Sample(double now)
{
    // Points lie in time order, so expiry stops at the first one young enough: with a time of 5
    // and now 12, a point from 6 goes and one from 7 stays.
    while (m_count > 0 && now - At(0).time > static_cast<double>(m_time))
    {
        m_first = (m_first + 1) % m_ring.size();
        --m_count;
    }
    if (!m_emitting || !GetTransform())
        return;
    Vector3 p = GetTransform()->Position();
    // The declared field can be filled without the setter's clamp, and a negative spacing would
    // square to a positive one.
    float minDistance = Scalar::Max(m_minPointSpacing, 0.0f);
    if (m_count == 0 || (p - At(m_count - 1).position).LengthSquared() >= minDistance * minDistance)
        PushBack({p, now});
}

void Trail::PushBack(const TrailPoint& point)
{
    if (m_count == m_ring.size())
    {
        std::vector<TrailPoint> grown;
        grown.reserve(m_ring.empty() ? 8 : m_ring.size() * 2);
        // Copies through At to unroll the ring: with 8 full slots and m_first 3, slots 3 to 7 come
        // first, then 0 to 2, so the oldest lands at index 0.
        for (std::size_t i = 0; i < m_count; ++i)
            grown.push_back(At(i));
        // The size is the ring's modulus, so the reserved slots must become real elements.
        grown.resize(grown.capacity());
        m_ring = std::move(grown);
        m_first = 0;
    }
    m_ring[(m_first + m_count) % m_ring.size()] = point;
    ++m_count;
}

void Trail::SampleAll()
{
    double now = Time::GameTime();
    Registry().ForEach([&](Trail& t) { t.Sample(now); });
}

void Trail::ResetRegistry()
{
    Registry().Clear();
}

void Trail::OnEnable()
{
    Registry().Add(this);
}

void Trail::OnDisable()
{
    Registry().Remove(this);
}
} // namespace engine
