#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "framework/managers/Tween.h"

#include <vector>

/// Moves a transform's position through a list of scene points in order, at a constant speed in game time, and ends
/// on arriving at the last one. A transform whose object is destroyed counts as stopped.
class TweenTransform : public Tween
{
public:
    TweenTransform(engine::Transform* self, float speed, std::vector<engine::Vector3> targets);

    /// The point moved toward now.
    int _targetIndex = 0;
    /// Scene units per second of game time.
    float speed = 0;
    /// The transform moved.
    engine::Ref<engine::Transform> self;
    /// The points, in visiting order (at least one).
    std::vector<engine::Vector3> targets;

    /// Unpauses and starts again from the first point.
    void Start() override;
    /// Moves toward the current point by at most speed × frame time, landing on it when within reach; on it (the
    /// squared distance below 1e-10), the next point becomes current. Nothing while paused.
    void Update() override;
    /// Pauses and jumps the index past the last point, so that the manager completes the tween on its next pass.
    void Stop() override;
    /// The index is past the last point.
    bool End() override;
    /// `other` is a TweenTransform of the same transform.
    bool Contains(const Tween& other) const override;
};
