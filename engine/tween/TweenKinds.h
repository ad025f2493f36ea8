#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TweenCore.h"

#include <cstdint>
#include <functional>

namespace engine
{
// The kinds of tween (library internals; made by Tweens).

inline float Mix(float a, float b, float t)
{
    return a + (b - a) * t;
}
inline Vector2 Mix(Vector2 a, Vector2 b, float t)
{
    return {Mix(a.x, b.x, t), Mix(a.y, b.y, t)};
}
inline Vector3 Mix(Vector3 a, Vector3 b, float t)
{
    return {Mix(a.x, b.x, t), Mix(a.y, b.y, t), Mix(a.z, b.z, t)};
}
inline Color Mix(Color a, Color b, float t)
{
    return Color::LerpOpen(a, b, t);
}

/// A value written through a setter, from the getter's value at the start to `to`.
template <class T>
class PropertyTween : public TweenCore
{
public:
    std::function<T()> get;
    std::function<void(T)> set;
    T from{};
    T to{};

protected:
    void Capture() override
    {
        if (get)
            from = get();
    }
    void Apply(float eased, float) override
    {
        if (set)
            set(Mix(from, to, eased));
    }
};

enum class TransformChannel
{
    Position,
    LocalPosition,
    Rotation,
    LocalRotation,
    Scale,
};

/// A transform's position, rotation or scale toward a target value.
class TransformTween : public TweenCore
{
public:
    Ref<Transform> target;
    TransformChannel channel = TransformChannel::Position;
    Vector3 toVector;
    Quaternion toRotation;
    bool Concerns(const Object* object) const override;

protected:
    void Capture() override;
    void Apply(float eased, float raw) override;
    bool TargetAlive() const override { return static_cast<bool>(target); }

private:
    Vector3 m_fromVector;
    Quaternion m_fromRotation;
};

/// Swings of a transform's local position or rotation around its start, ending exactly at the start. The swing
/// targets are drawn from a per-tween seed by swing number, so any point of the shake can be shown directly.
class ShakeTween : public TweenCore
{
public:
    Ref<Transform> target;
    bool rotation = false;
    Vector3 strength;
    float vibrato = 10;
    float randomness = 90;
    bool snapping = false;
    bool fadeOut = true;
    std::uint64_t seed = 0;
    bool Concerns(const Object* object) const override;
    /// The offset at swing point `k` of `swings` (0 and `swings` are the start pose).
    Vector3 SwingOffset(int k) const;

protected:
    void Capture() override;
    void Apply(float eased, float raw) override;
    bool TargetAlive() const override { return static_cast<bool>(target); }

private:
    int m_swings = 2;
    int m_segment = -1; // swing segment whose end offsets are cached
    Vector3 m_segmentFrom;
    Vector3 m_segmentTo;
    Vector3 m_direction{1, 0, 0};
    Vector3 m_startPosition;
    Quaternion m_startRotation;
};

/// Waits; its finish callback does the work.
class WaitTween : public TweenCore
{
protected:
    void Apply(float, float) override {}
};
} // namespace engine
