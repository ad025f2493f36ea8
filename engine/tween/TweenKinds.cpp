/*
 * Reads a transform's start pose and writes blended poses back, for plain moves and for shakes.
 * Capture has to run before Apply, which blends from the stored values; neither touches a
 * transform that is gone. A shake ignores the ease: it cuts its linear progress into equal
 * segments and blends between the offsets at their ends. Those offsets come from hashing the seed
 * with a swing number, so a point reached by rewinding matches the same point played forward.
 */
#include "engine/tween/TweenKinds.h"

#include "engine/core/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace engine
{
namespace
{
bool IsTransformOf(const Transform* t, const Object* object)
{
    return t && object &&
           (object == t || object == t->GetSceneObject() ||
            (dynamic_cast<const Component*>(object) &&
             static_cast<const Component*>(object)->GetSceneObject() == t->GetSceneObject()));
}

std::uint64_t Mix64(std::uint64_t x)
{
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

/// A float in [0, 1) from the k-th draw of a seed.
float Draw(std::uint64_t seed, std::uint64_t k)
{
    // The shift leaves 24 bits, which a float holds exactly, so the largest result is (2^24 - 1) /
    // 2^24 and never rounds up to 1.
    return static_cast<float>(Mix64(seed * 0x2545F4914F6CDD1Dull + k) >> 40) / static_cast<float>(1ull << 24);
}

Vector3 UnitFromDraws(float u, float v)
{
    // An even height and an even angle spread points evenly over the sphere; the max keeps
    // rounding from giving sqrt a negative value.
    const float z = 2 * u - 1;
    const float a = 2 * Scalar::Pi * v;
    const float r = std::sqrt(std::max(0.0f, 1 - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

Vector3 Mask(Vector3 v, Vector3 strength)
{
    return {strength.x != 0 ? v.x : 0, strength.y != 0 ? v.y : 0, strength.z != 0 ? v.z : 0};
}
} // namespace

// ---------------------------------------------------------------------------------------------------------------

bool TransformTween::Concerns(const Object* object) const
{
    return TweenCore::Concerns(object) || IsTransformOf(target.Get(), object);
}

void TransformTween::Capture()
{
    Transform* t = target.Get();
    if (!t)
        return;
    switch (channel)
    {
    case TransformChannel::Position:
        m_fromVector = t->Position();
        break;
    case TransformChannel::LocalPosition:
        m_fromVector = t->LocalPosition();
        break;
    case TransformChannel::Rotation:
        m_fromRotation = t->Rotation();
        break;
    case TransformChannel::LocalRotation:
        m_fromRotation = t->LocalRotation();
        break;
    case TransformChannel::Scale:
        m_fromVector = t->LocalScale();
        break;
    }
}

void TransformTween::Apply(float eased, float)
{
    Transform* t = target.Get();
    if (!t)
        return;
    switch (channel)
    {
    case TransformChannel::Position:
        t->SetPosition(Mix(m_fromVector, toVector, eased));
        break;
    case TransformChannel::LocalPosition:
        t->SetLocalPosition(Mix(m_fromVector, toVector, eased));
        break;
    case TransformChannel::Rotation:
        t->SetRotation(Quaternion::SlerpOpen(m_fromRotation, toRotation, eased));
        break;
    case TransformChannel::LocalRotation:
        t->SetLocalRotation(Quaternion::SlerpOpen(m_fromRotation, toRotation, eased));
        break;
    case TransformChannel::Scale:
        t->SetLocalScale(Mix(m_fromVector, toVector, eased));
        break;
    }
}

// ---------------------------------------------------------------------------------------------------------------

bool ShakeTween::Concerns(const Object* object) const
{
    return TweenCore::Concerns(object) || IsTransformOf(target.Get(), object);
}

void ShakeTween::Capture()
{
    // Truncated: vibrato 10 over 0.25 s gives 2. Fewer than 2 would leave no swing point between
    // the two ends, which are both the start pose.
    m_swings = std::max(2, static_cast<int>(vibrato * duration));
    m_segment = -1;
    Vector3 d = Mask(UnitFromDraws(Draw(seed, 0), Draw(seed, 1)), strength);
    // If masking leaves almost no length, the diagonal of the active axes replaces it.
    m_direction = d.Length() > 1e-4f ? d.Normalized() : Mask(Vector3{1, 1, 1}, strength).Normalized();
    if (Transform* t = target.Get())
    {
        m_startPosition = t->LocalPosition();
        m_startRotation = t->LocalRotation();
    }
}

Vector3 ShakeTween::SwingOffset(int k) const
{
    if (k <= 0 || k >= m_swings)
        return {};
    Vector3 dir = (k % 2 == 1) ? m_direction : -1.0f * m_direction;
    if (randomness > 0)
    {
        // Draws 0 and 1 made the base direction; swing 1 takes 5 to 7 and swing 2 takes 8 to 10,
        // so no draw is shared.
        const std::uint64_t base = 3 * static_cast<std::uint64_t>(k) + 2;
        const float angle = (2 * Draw(seed, base) - 1) * std::min(randomness, 180.0f);
        // The axis is perpendicular to dir, so the turn strays by exactly `angle`. A random vector
        // nearly parallel to dir gives no usable axis, and the swing stays straight.
        Vector3 axis = Vector3::Cross(dir, UnitFromDraws(Draw(seed, base + 1), Draw(seed, base + 2)));
        if (axis.Length() > 1e-4f)
            dir = Mask(Quaternion::AxisAngle(angle, axis.Normalized()) * dir, strength);
    }
    // With 5 swings, points 1 to 4 get sizes 0.8, 0.6, 0.4 and 0.2.
    const float size = fadeOut ? static_cast<float>(m_swings - k) / static_cast<float>(m_swings) : 1.0f;
    Vector3 offset = Vector3::Scale(dir, strength) * size;
    if (snapping && !rotation)
        offset = {std::round(offset.x), std::round(offset.y), std::round(offset.z)};
    return offset;
}

void ShakeTween::Apply(float, float raw)
{
    Transform* t = target.Get();
    if (!t)
        return;
    const float x = Scalar::Saturate(raw) * static_cast<float>(m_swings);
    // With 5 swings, raw 0.5 gives x = 2.5, halfway from point 2 to point 3. At raw 1 the clamp
    // keeps k at 4 with a fraction of 1, which lands on point 5, the start pose.
    const int k = std::min(static_cast<int>(x), m_swings - 1);
    if (k != m_segment)
    {
        m_segment = k;
        m_segmentFrom = SwingOffset(k);
        m_segmentTo = SwingOffset(k + 1);
    }
    const Vector3 offset = Mix(m_segmentFrom, m_segmentTo, x - static_cast<float>(k));
    // A zero offset writes the captured value itself, free of rounding from the quaternion
    // product.
    const bool atStart = offset.x == 0 && offset.y == 0 && offset.z == 0;
    if (rotation)
        t->SetLocalRotation(atStart ? m_startRotation : m_startRotation * Quaternion::FromEuler(offset));
    else
        t->SetLocalPosition(atStart ? m_startPosition : m_startPosition + offset);
}
} // namespace engine
