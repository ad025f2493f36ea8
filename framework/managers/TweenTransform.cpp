/*
 * One index into the target list carries the movement's progress: Update advances it at each
 * point, Stop pushes it past the end, and End only reads it.
 */
#include "framework/managers/TweenTransform.h"

#include "engine/core/Time.h"

TweenTransform::TweenTransform(engine::Transform* self, float speed, std::vector<engine::Vector3> targets)
    : speed(speed), self(self), targets(std::move(targets))
{
}

void TweenTransform::Start()
{
    pause = false;
    _targetIndex = 0;
}

void TweenTransform::Update()
{
    if (pause || End())
        return;
    engine::Transform* transform = self.Get();
    if (!transform)
    {
        // This makes End true at once, so the manager still runs onComplete in the same pass.
        Stop();
        return;
    }
    const engine::Vector3 point = targets[static_cast<std::size_t>(_targetIndex)];
    const engine::Vector3 position =
        engine::Vector3::StepToward(transform->Position(), point, speed * engine::Time::DeltaTime());
    transform->SetPosition(position);
    // At most one point is passed per frame and the unused step is dropped: with a step of 1 and
    // the point 0.4 away, the other 0.6 is not travelled.
    if ((position - point).LengthSquared() < 1e-10f)
        ++_targetIndex;
}

void TweenTransform::Stop()
{
    pause = true;
    _targetIndex = static_cast<int>(targets.size());
}

bool TweenTransform::End()
{
    return _targetIndex < 0 || static_cast<std::size_t>(_targetIndex) >= targets.size();
}

bool TweenTransform::Contains(const Tween& other) const
{
    const auto* tween = dynamic_cast<const TweenTransform*>(&other);
    return tween && tween->self.Get() == self.Get();
}
