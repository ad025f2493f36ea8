#pragma once

#include <cstdint>

namespace engine
{
/// Frame time. Headless, real time is the sum of the host's unscaled steps.
class Time
{
public:
    /// Scaled duration of this frame, seconds.
    static float DeltaTime();
    /// Unscaled duration of this frame, seconds.
    static float RawDelta();
    /// Scaled time since boot, seconds.
    static double GameTime();
    /// Unscaled time since boot, seconds.
    static double UnscaledTime();
    /// Real time since boot, seconds (the sum of unscaled steps headless; the wall clock in real-time mode).
    static double RealTime();
    /// Whether real time follows the wall clock (real-time mode) rather than the steps.
    static bool IsWallClock();
    /// Scale of game time against real time, >= 0.
    static float TimeScale();
    static void SetTimeScale(float scale);
    /// Frames begun since boot (the first frame is 1).
    static std::uint64_t FrameCount();
    /// The fixed physics step, seconds (1/64).
    static float FixedStep();
    /// Inside the physics step: the fixed step; else the frame's scaled time.
    static bool InFixedStep();

    // Engine internals.
    static void BeginFrame(float unscaledDelta);
    static void SetInFixedStep(bool inside);
    static void SetWallClock(bool enabled);
    static void Reset();
};
} // namespace engine
