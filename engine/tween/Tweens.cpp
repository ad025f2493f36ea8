/*
 * Creates tweens, keeps them in one shared list and advances that list on each step. A factory
 * fills in a tween, appends it and returns a weak handle, so the list is what keeps a new tween
 * alive until it ends or a chain takes it over. Killing leaves the entry in place; StepAll drops
 * ended entries after its walk, so indexes stay valid while callbacks start or kill tweens. The
 * list has no lock, so calls must not overlap across threads.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/tween/ChainCore.h"
#include "engine/tween/TweenKinds.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

namespace engine
{
namespace
{
struct RunningList
{
    std::vector<std::shared_ptr<TweenCore>> tweens;
    // Depth of nested StepAll calls; entries are erased only when it is back at 0.
    int walking = 0;
};

RunningList& Running()
{
    // Built on the first call, so code that runs during static initialization also finds a ready
    // list.
    static RunningList list;
    return list;
}

template <class T>
TweenHandle Start(std::shared_ptr<T> tween, float duration)
{
    // A NaN duration fails the comparison too and becomes 0, like a negative one.
    tween->duration = duration > 0 ? duration : 0.0f;
    // The list takes its own copy before the pointer is moved away; the returned handle is weak
    // and would not keep the tween alive.
    Running().tweens.push_back(tween);
    return TweenHandle(std::shared_ptr<TweenCore>(std::move(tween)));
}

template <class T>
TweenHandle StartProperty(std::function<T()> get, std::function<void(T)> set, T to, float duration)
{
    auto tween = std::make_shared<PropertyTween<T>>();
    tween->get = std::move(get);
    tween->set = std::move(set);
    tween->to = to;
    return Start(std::move(tween), duration);
}

// Both end values are stored, but `channel` decides which one is applied; callers pass {} for the
// other.
TweenHandle StartTransform(Transform* transform, TransformChannel channel, Vector3 v, Quaternion q, float duration)
{
    auto tween = std::make_shared<TransformTween>();
    tween->target = transform;
    tween->channel = channel;
    tween->toVector = v;
    tween->toRotation = q;
    return Start(std::move(tween), duration);
}

TweenHandle StartShake(Transform* transform, bool rotation, float duration, Vector3 strength, int vibrato,
                       float randomness, bool snapping, bool fadeOut)
{
    auto tween = std::make_shared<ShakeTween>();
    tween->target = transform;
    tween->rotation = rotation;
    tween->strength = strength;
    // Zero is allowed: the shake still makes its minimum of two swings.
    tween->vibrato = static_cast<float>(std::max(vibrato, 0));
    tween->randomness = std::clamp(randomness, 0.0f, 180.0f);
    tween->snapping = snapping;
    tween->fadeOut = fadeOut;
    // Drawn once per tween, so repeated passes show the same swings while separate shakes normally
    // differ.
    tween->seed = static_cast<std::uint64_t>(Random::Between(0, std::numeric_limits<int>::max()));
    return Start(std::move(tween), duration);
}
} // namespace

TweenHandle Tweens::Property(std::function<float()> get, std::function<void(float)> set, float to, float duration)
{
    return StartProperty<float>(std::move(get), std::move(set), to, duration);
}

TweenHandle Tweens::Property(std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 to, float duration)
{
    return StartProperty<Vector2>(std::move(get), std::move(set), to, duration);
}

TweenHandle Tweens::Property(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 to, float duration)
{
    return StartProperty<Vector3>(std::move(get), std::move(set), to, duration);
}

TweenHandle Tweens::Tint(std::function<Color()> get, std::function<void(Color)> set, Color to, float duration)
{
    return StartProperty<Color>(std::move(get), std::move(set), to, duration);
}

TweenHandle Tweens::Fade(std::function<float()> getAlpha, std::function<void(float)> setAlpha, float to, float duration)
{
    return StartProperty<float>(std::move(getAlpha), std::move(setAlpha), to, duration);
}

TweenHandle Tweens::Glide(Transform* transform, Vector3 to, float duration)
{
    return StartTransform(transform, TransformChannel::Position, to, {}, duration);
}

TweenHandle Tweens::GlideLocal(Transform* transform, Vector3 to, float duration)
{
    return StartTransform(transform, TransformChannel::LocalPosition, to, {}, duration);
}

TweenHandle Tweens::Turn(Transform* transform, Quaternion to, float duration)
{
    return StartTransform(transform, TransformChannel::Rotation, {}, to, duration);
}

TweenHandle Tweens::TurnLocal(Transform* transform, Quaternion to, float duration)
{
    return StartTransform(transform, TransformChannel::LocalRotation, {}, to, duration);
}

TweenHandle Tweens::Resize(Transform* transform, Vector3 to, float duration)
{
    return StartTransform(transform, TransformChannel::Scale, to, {}, duration);
}

TweenHandle Tweens::PositionShake(Transform* transform, float duration, Vector3 strength, int vibrato, float randomness,
                                  bool snapping, bool fadeOut)
{
    return StartShake(transform, false, duration, strength, vibrato, randomness, snapping, fadeOut);
}

TweenHandle Tweens::RotationShake(Transform* transform, float duration, Vector3 strength, int vibrato, float randomness,
                                  bool fadeOut)
{
    return StartShake(transform, true, duration, strength, vibrato, randomness, false, fadeOut);
}

TweenHandle Tweens::After(float seconds, std::function<void()> callback)
{
    // The wait is the tween's pass, not its delay, and the callback is its finish callback:
    // killing with completion runs it early, killing without drops it.
    TweenHandle h = Start(std::make_shared<WaitTween>(), seconds);
    h.WhenDone(std::move(callback));
    return h;
}

TweenChain Tweens::Chain()
{
    auto chain = std::make_shared<ChainCore>();
    // Added directly because Start would overwrite the duration, and the caller has none to give.
    Running().tweens.push_back(chain);
    return TweenChain(std::shared_ptr<TweenCore>(std::move(chain)));
}

int Tweens::KillFor(const Object* target, bool complete)
{
    int n = 0;
    auto& list = Running().tweens;
    // The size is read again on each turn, so tweens that a finish callback adds for the same
    // target are killed and counted too.
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        std::shared_ptr<TweenCore> t = list[i]; // a completing tween's callback may add tweens
        // Ended tweens stay listed until a later StepAll removes them, hence the status test; a
        // tween inside a chain is left to that chain.
        if (t->status == TweenCore::Status::Running && !t->inChain && t->Concerns(target))
        {
            t->Kill(complete);
            ++n;
        }
    }
    return n;
}

void Tweens::KillAll(bool complete)
{
    auto& list = Running().tweens;
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        // Held by value: a finish callback may start tweens, and growing the vector would
        // invalidate a reference into it.
        std::shared_ptr<TweenCore> t = list[i];
        if (!t->inChain)
            t->Kill(complete);
    }
}

std::size_t Tweens::RunningCount()
{
    std::size_t n = 0;
    // The list's size would count too much, since it can still hold ended tweens and ones a chain
    // has taken over.
    for (const auto& t : Running().tweens)
        n += t->status == TweenCore::Status::Running && !t->inChain;
    return n;
}

void Tweens::Step()
{
    StepAll(Time::DeltaTime(), Time::RawDelta());
}

void Tweens::StepAll(float dt, float unscaledDt)
{
    RunningList& running = Running();
    auto& list = running.tweens;
    ++running.walking;
    // By index, re-reading the size: callbacks may start tweens, which take their first (zero) step at once.
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        // The pointer stays good when a callback grows the vector, because it refers to the tween
        // and not to its slot.
        TweenCore* t = list[i].get();
        if (t->status != TweenCore::Status::Running || t->inChain)
            continue;
        // Tested before the step so that nothing is written or called for a target that is gone;
        // setting the status directly runs no callback.
        if (!t->Alive())
        {
            t->status = TweenCore::Status::Killed;
            continue;
        }
        t->Step(t->unscaled ? unscaledDt : dt);
    }
    --running.walking;
    // A callback may itself call StepAll. Erasing in that inner walk would shift entries under the
    // outer index and could free the tween being stepped, so only the outermost walk erases.
    if (running.walking == 0)
        std::erase_if(list, [](const std::shared_ptr<TweenCore>& t)
                      { return t->status != TweenCore::Status::Running || t->inChain; });
}

void Tweens::Reset()
{
    Running().tweens.clear();
    // A leftover depth would keep later walks from ever erasing, so it is zeroed along with the
    // list.
    Running().walking = 0;
}
} // namespace engine
