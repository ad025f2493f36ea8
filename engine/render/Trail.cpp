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
    while (!m_points.empty() && now - m_points.front().time > static_cast<double>(m_time))
        m_points.pop_front();
    if (!m_emitting || !GetTransform())
        return;
    Vector3 p = GetTransform()->Position();
    float minDistance = Scalar::Max(m_minPointSpacing, 0.0f);
    if (m_points.empty() || (p - m_points.back().position).LengthSquared() >= minDistance * minDistance)
        m_points.push_back({p, now});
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
