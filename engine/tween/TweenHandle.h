#pragma once

#include "engine/tween/Ease.h"
#include "engine/tween/TweenCore.h"

#include <functional>
#include <memory>

namespace engine
{
class Object;

/// A weak handle to a tween. Settings return the handle for chaining and apply before the tween's first step
/// (set them in the frame the tween is made). Every call on a handle whose tween has ended does nothing.
class TweenHandle
{
public:
    TweenHandle() = default;
    explicit TweenHandle(const std::shared_ptr<TweenCore>& core) : m_core(core) {}

    /// The curve of each pass (OutQuad unless set; chains default to Linear).
    TweenHandle& Easing(Ease ease);
    /// Waits `seconds` before starting; start values are read when the wait ends.
    TweenHandle& StartAfter(float seconds);
    /// Plays `count` passes (-1: without end).
    TweenHandle& Repeat(int count, RepeatMode mode = RepeatMode::Restart);
    /// Runs after every step that moved the tween.
    TweenHandle& EachStep(std::function<void()> callback);
    /// Runs once when the tween reaches its end (not when it is killed without completing).
    TweenHandle& WhenDone(std::function<void()> callback);
    /// Runs on unscaled time (true) instead of game time.
    TweenHandle& Unscaled(bool unscaled = true);
    /// Ends the tween silently (no callbacks) once `object` is destroyed.
    TweenHandle& Bind(const Object* object);

    /// Stops the tween: it runs no further callback. With `complete` it first jumps to its end and runs its
    /// finish callback once.
    void Kill(bool complete = false);
    void Pause();
    void Resume();

    /// Not yet ended (neither finished nor killed, nor stopped by a destroyed target).
    bool IsActive() const;
    bool IsPaused() const;
    /// Seconds since the tween started, its delay included.
    float Elapsed() const;
    /// Seconds of one pass.
    float Duration() const;

    /// The tween itself (null once it has ended and been dropped).
    std::shared_ptr<TweenCore> Core() const { return m_core.lock(); }

private:
    std::weak_ptr<TweenCore> m_core;
};

/// A chain plays tweens, gaps and calls on one timeline. Adding a tween takes it off the running list: the chain
/// drives it from then on (its own delay, passes and callbacks included; an endless one counts as one pass). Each
/// tween reads its start values when the chain first reaches it, so consecutive moves of one object follow on.
/// Repeating a chain replays the timeline (Restart rewinds every tween to its start; Bounce plays it back).
class TweenChain : public TweenHandle
{
public:
    TweenChain() = default;
    explicit TweenChain(const std::shared_ptr<TweenCore>& core) : TweenHandle(core) {}

    /// Starts `tween` at the end of the timeline.
    TweenChain& Then(const TweenHandle& tween);
    /// Starts `tween` together with the last tween added.
    TweenChain& With(const TweenHandle& tween);
    /// Starts `tween` at `seconds` from the chain's start.
    TweenChain& At(float seconds, const TweenHandle& tween);
    /// Lengthens the timeline by `seconds`.
    TweenChain& Gap(float seconds);
    /// Runs `callback` when the timeline passes its current end.
    TweenChain& Call(std::function<void()> callback);
};
} // namespace engine
