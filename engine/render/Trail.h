#pragma once

#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

#include <cstddef>
#include <vector>

namespace engine
{
/// A trail behind its object: while emitting, the object's world position is recorded once a frame (after the
/// late-frame step) whenever it has moved at least `minPointSpacing` from the last point; points older than
/// `time` seconds of game time are dropped.
class Trail : public Renderer
{
    ENGINE_COMPONENT(Trail, Renderer)
public:
    /// Removes every point.
    void Clear()
    {
        m_first = 0;
        m_count = 0;
    }
    bool Emitting() const { return m_emitting; }
    void SetEmitting(bool emitting) { m_emitting = emitting; }
    /// How long a point stays, seconds (>= 0).
    float Time() const { return m_time; }
    void SetTime(float seconds) { m_time = Scalar::Max(seconds, 0.0f); }
    /// Smallest movement that adds a point, scene units (>= 0).
    float MinPointSpacing() const { return m_minPointSpacing; }
    void SetMinPointSpacing(float distance) { m_minPointSpacing = Scalar::Max(distance, 0.0f); }

    std::size_t PointCount() const { return m_count; }
    /// Point `index`, oldest first.
    Vector3 Point(std::size_t index) const { return At(index).position; }

    /// Drops expired points and records the object's position at game time `now` (the frame step calls it).
    void Sample(double now);

    static void DeclareFields(FieldList<Trail>& f);

    static void SampleAll();
    static void ResetRegistry();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct TrailPoint
    {
        Vector3 position;
        double time = 0;
    };
    float m_time = 5.0f;
    bool m_emitting = true;
    float m_minPointSpacing = 0.1f;
    /// The points, oldest first, in a ring that keeps its storage: a trail recording every frame allocates
    /// nothing once the ring has grown to its length.
    std::vector<TrailPoint> m_ring;
    std::size_t m_first = 0;
    std::size_t m_count = 0;

    const TrailPoint& At(std::size_t index) const { return m_ring[(m_first + index) % m_ring.size()]; }
    void PushBack(const TrailPoint& point);
};
} // namespace engine
