#pragma once

#include "engine/animation/AnimatorPlayback.h"

#include <cstddef>

namespace engine
{
class Animator;

/// Drives the active and enabled animators in the frame's animation step, in the order they became active.
class AnimationSystem
{
public:
    /// The frame step: advances every active animator by the scaled frame time.
    static void Step();
    /// Advances every active animator by `dt` seconds (benchmarks and tools).
    static void StepAll(float dt);
    static std::size_t ActiveCount();

    // Module internals.
    static void Add(Animator* animator);
    static void Remove(Animator* animator);
    /// A cleared event buffer for one animator's step; nested steps (an event handler advancing an animator) get
    /// their own.
    static AnimationEventBuffer& AcquireBuffer();
    static void ReleaseBuffer();
    static void Reset();
};
} // namespace engine
