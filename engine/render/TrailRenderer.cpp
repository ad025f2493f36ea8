/*
 * Records positions into a queue ordered by time. Enabling a component puts it in a static
 * registry, and SampleAll passes one shared game time to every registered trail. Disabling takes
 * it out, so SampleAll no longer adds or expires its points.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ActiveList.h"

namespace engine
{
namespace
{
ActiveList<TrailRenderer>& Registry()
{
    static ActiveList<TrailRenderer> list;
    return list;
}
} // namespace

void TrailRenderer::DeclareFields(FieldList<TrailRenderer>& f)
{
    f.Add<&TrailRenderer::m_time>("time");
    f.Add<&TrailRenderer::m_emitting>("emitting");
    f.Add<&TrailRenderer::m_minVertexDistance>("minVertexDistance");
}

void TrailRenderer::Sample(double now)
{
    // Runs before the emitting test, so a stopped trail still fades. With a time of 5, a point
    // from second 10 is kept at 15 and dropped just after.
    while (!m_points.empty() && now - m_points.front().time > static_cast<double>(m_time))
        m_points.pop_front();
    if (!m_emitting || !GetTransform())
        return;
    Vector3 p = GetTransform()->Position();
    // DeclareFields binds the member directly, past the clamping setter; left negative, -2 would
    // square to 4 and act like a distance of 2.
    float minDistance = Mathf::Max(m_minVertexDistance, 0.0f);
    if (m_points.empty() || (p - m_points.back().position).LengthSquared() >= minDistance * minDistance)
        m_points.push_back({p, now});
}

void TrailRenderer::SampleAll()
{
    double now = Time::GameTime();
    Registry().ForEach([&](TrailRenderer& t) { t.Sample(now); });
}

void TrailRenderer::ResetRegistry()
{
    Registry().Clear();
}

void TrailRenderer::OnEnable()
{
    Registry().Add(this);
}

void TrailRenderer::OnDisable()
{
    Registry().Remove(this);
}
} // namespace engine
