/*
 * Lets callers configure and control a tween through chainable calls. Each method fetches the core
 * first: without one, setters and controls do nothing and queries return false or 0. Settings are
 * written straight into the core, where the next seek reads them.
 */
#include "engine/tween/TweenHandle.h"

#include "engine/core/Object.h"

namespace engine
{
TweenHandle& TweenHandle::Easing(Ease ease)
{
    if (auto c = Core())
        c->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::StartAfter(float seconds)
{
    // Negative delays become 0.
    if (auto c = Core())
        c->delay = seconds > 0 ? seconds : 0.0f;
    return *this;
}

TweenHandle& TweenHandle::Repeat(int count, RepeatMode mode)
{
    if (auto c = Core())
    {
        // Any negative count means endless; 0 is kept and finishes as soon as the delay has
        // passed.
        c->loops = count < 0 ? -1 : count;
        c->repeat = mode;
    }
    return *this;
}

TweenHandle& TweenHandle::EachStep(std::function<void()> callback)
{
    if (auto c = Core())
        c->onStep = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::WhenDone(std::function<void()> callback)
{
    if (auto c = Core())
        c->onFinish = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::Unscaled(bool unscaled)
{
    if (auto c = Core())
        c->unscaled = unscaled;
    return *this;
}

TweenHandle& TweenHandle::Bind(const Object* object)
{
    if (auto c = Core())
    {
        // A tween has one link, so a second Bind replaces the first.
        c->link = RefBase(object);
        c->linked = true;
    }
    return *this;
}

void TweenHandle::Kill(bool complete)
{
    if (auto c = Core())
        c->Kill(complete);
}

void TweenHandle::Pause()
{
    if (auto c = Core())
        c->paused = true;
}

void TweenHandle::Resume()
{
    if (auto c = Core())
        c->paused = false;
}

bool TweenHandle::IsActive() const
{
    auto c = Core();
    // Alive is asked too, because the status stays Running until a later step notices the lost
    // target. A paused tween still counts as active.
    return c && c->status == TweenCore::Status::Running && c->Alive();
}

bool TweenHandle::IsPaused() const
{
    auto c = Core();
    return c && c->paused;
}

float TweenHandle::Elapsed() const
{
    auto c = Core();
    return c ? static_cast<float>(c->elapsed) : 0.0f;
}

float TweenHandle::Duration() const
{
    auto c = Core();
    // One pass without the delay, unlike Elapsed: with delay 1, duration 2 and 3 passes this is 2
    // while Elapsed runs up to 7.
    return c ? c->duration : 0.0f;
}
} // namespace engine
