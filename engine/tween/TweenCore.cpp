/*
 * Turns elapsed time into eased progress and runs a tween's callbacks. Step adds frame time and
 * calls SeekTo, which works out the pass and progress and drives the virtual Capture, PassEnded
 * and Apply; a chain calls SeekTo directly on its tweens. Kill ends a running tween, seeking to
 * its end first if asked. Status is checked again around callbacks, because they may kill the
 * tween.
 */
#include "engine/tween/TweenCore.h"

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"

#include <cmath>
#include <limits>

namespace engine
{
const EnumInfo& DescribeEnum(RepeatMode)
{
    static const EnumInfo info{{{"restart", 0}, {"bounce", 1}}};
    return info;
}

namespace
{
// A forward move that spans more passes than this plays only the last ones: a tiny looping tween under a huge step
// must not stall the frame.
constexpr int MaxPassesPerMove = 100;
} // namespace

TweenCore::~TweenCore() = default;

double TweenCore::Span() const
{
    if (loops < 0)
        return std::numeric_limits<double>::infinity();
    // A delay of 0.5 s, a duration of 2 s and 3 loops give 6.5 s.
    return static_cast<double>(delay) + static_cast<double>(duration) * loops;
}

bool TweenCore::Alive() const
{
    return (!linked || link.GetObject() != nullptr) && TargetAlive();
}

bool TweenCore::Concerns(const Object* target) const
{
    return linked && target && link.GetObject() == target;
}

bool TweenCore::SeekTo(double time, bool forward)
{
    if (time < delay)
    {
        if (m_begun && !forward)
            Apply(EaseValue(ease, 0), 0);
        m_done = false;
        return false;
    }
    if (!m_begun)
    {
        m_begun = true;
        m_loop = 0;
        // Runs once, on the first seek that reaches the end of the delay.
        Capture();
    }
    const double local = time - delay;
    int loop = 0;
    double raw = 1;
    bool done = true;
    if (duration > 0)
    {
        // With delay 0.5, duration 2 and 3 loops, time 5 gives local 4.5, loop 2 and raw 0.25.
        // Time 6.5 gives 3 passes, so loop stays at 2 with raw 1 and done.
        const double passes = std::floor(local / duration);
        if (loops >= 0 && passes >= loops)
            loop = loops > 0 ? loops - 1 : 0;
        else
        {
            // Converting a double beyond the range of int is undefined, hence the cap.
            loop = static_cast<int>(std::min(passes, 2e9));
            raw = local / duration - passes;
            done = false;
        }
    }
    else
        loop = loops > 0 ? loops - 1 : 0;
    if (forward && loop > m_loop)
        for (int l = std::max(m_loop, loop - MaxPassesPerMove); l < loop; ++l)
            PassEnded(l);
    m_loop = loop;
    // Odd passes run backward, so a Bounce tween with 2 loops ends at progress 0.
    const bool mirrored = repeat == RepeatMode::Bounce && (loop % 2) == 1;
    const float progress = static_cast<float>(mirrored ? 1 - raw : raw);
    Apply(EaseValue(ease, progress), progress);
    if (forward && onStep && status != Status::Killed)
        Engine::Guard(onStep);
    if (done && !m_done && forward && status != Status::Killed)
    {
        // Keeps onFinish from firing again while the tween rests at its end; seeking back before
        // the end clears it.
        m_done = true;
        if (onFinish)
            Engine::Guard(onFinish);
    }
    if (!done)
        m_done = false;
    return done;
}

void TweenCore::Step(float dt)
{
    if (status != Status::Running || paused)
        return;
    if (fresh)
    {
        // The first step takes no frame time, so the tween begins at elapsed 0 however long that
        // frame was.
        fresh = false;
        dt = 0;
    }
    elapsed += dt > 0 ? dt : 0.0f;
    if (SeekTo(elapsed, true) && status == Status::Running)
        status = Status::Finished;
}

void TweenCore::Kill(bool complete)
{
    if (status != Status::Running)
        return;
    if (complete && Alive())
    {
        status = Status::Finished; // callbacks still run; a Kill from inside them does nothing
        const double end = loops < 0 ? static_cast<double>(delay) + duration : Span();
        const int savedLoops = loops;
        if (loops < 0)
            loops = 1; // an endless tween completes at the end of its first pass
        elapsed = end;
        SeekTo(end, true);
        loops = savedLoops;
    }
    status = Status::Killed;
    Killed();
}
} // namespace engine
