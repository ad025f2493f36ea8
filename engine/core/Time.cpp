/*
 * Keeps one process-wide record of frame time that the static calls read and write. BeginFrame
 * advances the time sums and the frame count once per call, SetInFixedStep switches what DeltaTime
 * reports, and SetWallClock picks the source of RealTime.
 */
#include "engine/core/Time.h"

#include <algorithm>
#include <chrono>

namespace engine
{
namespace
{
struct TimeState
{
    float delta = 0;
    float unscaledDelta = 0;
    double gameTime = 0;
    double unscaledTime = 0;
    double realTime = 0;
    float scale = 1;
    std::uint64_t frame = 0;
    bool inFixed = false;
    bool wallClock = false;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

TimeState& State()
{
    static TimeState s;
    return s;
}

constexpr float kFixedStep = 1.0f / 64.0f;
} // namespace

float Time::DeltaTime()
{
    return State().inFixed ? kFixedStep : State().delta;
}

float Time::RawDelta()
{
    return State().unscaledDelta;
}

double Time::GameTime()
{
    return State().gameTime;
}

double Time::UnscaledTime()
{
    return State().unscaledTime;
}

double Time::RealTime()
{
    auto& s = State();
    if (s.wallClock)
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - s.start).count();
    return s.realTime;
}

bool Time::IsWallClock()
{
    return State().wallClock;
}

float Time::TimeScale()
{
    return State().scale;
}

void Time::SetTimeScale(float scale)
{
    State().scale = std::max(0.0f, scale);
}

std::uint64_t Time::FrameCount()
{
    return State().frame;
}

float Time::FixedStep()
{
    return kFixedStep;
}

bool Time::InFixedStep()
{
    return State().inFixed;
}

void Time::BeginFrame(float unscaledDelta)
{
    auto& s = State();
    unscaledDelta = std::max(0.0f, unscaledDelta);
    s.unscaledDelta = unscaledDelta;
    // At scale 0.5 a step of 0.02 s adds 0.01 to game time but the full 0.02 to the unscaled and
    // real sums; at scale 0 game time stands still while frames still count.
    s.delta = unscaledDelta * s.scale;
    s.gameTime += s.delta;
    s.unscaledTime += unscaledDelta;
    s.realTime += unscaledDelta;
    ++s.frame;
}

void Time::SetInFixedStep(bool inside)
{
    State().inFixed = inside;
}

void Time::SetWallClock(bool enabled)
{
    State().wallClock = enabled;
    // Restarts the wall clock from zero, even when the mode stays the same.
    State().start = std::chrono::steady_clock::now();
}

void Time::Reset()
{
    // The clock mode outlives the reset; the sums, the scale and the start point begin afresh.
    bool wall = State().wallClock;
    State() = TimeState{};
    State().wallClock = wall;
}
} // namespace engine
