#pragma once

#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

#include <functional>

namespace engine
{
struct EnumInfo;

enum class RepeatMode
{
    /// Every pass runs from the start value to the end value.
    Restart,
    /// Passes alternate forward and back; an even number of passes ends at the start value.
    Bounce,
};
const EnumInfo& DescribeEnum(RepeatMode);

/// The timing shared by every tween: an optional delay, then `loops` passes of `duration` seconds (loops -1: without
/// end), each pass mapping its time through the ease to a progress that the kind of tween applies to its target.
/// Start values are read when the delay has passed. Library internals: use TweenHandle and Tweens.
class TweenCore
{
public:
    enum class Status
    {
        Running,
        Finished,
        Killed,
    };

    virtual ~TweenCore();

    // Settings (before the tween starts).
    float delay = 0;
    float duration = 0;
    int loops = 1;
    RepeatMode repeat = RepeatMode::Restart;
    Ease ease = Ease::OutQuad;
    bool unscaled = false;
    std::function<void()> onStep;
    std::function<void()> onFinish;
    /// When set, the tween stops silently once this object is destroyed.
    RefBase link;
    bool linked = false;

    // Run state.
    Status status = Status::Running;
    bool paused = false;
    bool fresh = true;    ///< not stepped yet: its first step counts no time
    bool inChain = false; ///< driven by a chain, not by the running list
    double elapsed = 0;   ///< seconds since its start, delay included

    /// Delay plus all passes, seconds (infinity for endless loops).
    double Span() const;
    /// False once a target or the linked object is gone: the tween then ends without callbacks.
    bool Alive() const;
    /// Shows the tween at `time` (seconds from its start, delay included). Forward moves run the step callback and,
    /// on reaching the end, the finish callback; backward moves (chains rewinding) run none. Returns true at the end.
    bool SeekTo(double time, bool forward);
    /// Advances a running tween by `dt` seconds (its first step counts 0) and marks it finished at its end.
    void Step(float dt);
    /// Kills the tween; with `complete` it first jumps to its end and runs its finish callback.
    void Kill(bool complete);
    /// Whether the tween moves or is bound to `target` (an object, its transform or one of its components).
    virtual bool Concerns(const Object* target) const;

protected:
    /// Reads the start values from the target.
    virtual void Capture() {}
    /// Shows `eased` (the eased progress) / `raw` (the pass's linear progress, ping-pong mirrored) on the target.
    virtual void Apply(float eased, float raw) = 0;
    /// A pass `loop` ended during a forward move (chains play their tails and rewind).
    virtual void PassEnded(int loop) { (void)loop; }
    virtual bool TargetAlive() const { return true; }
    /// The tween was killed (chains stop the tweens they drive).
    virtual void Killed() {}

private:
    bool m_begun = false;
    bool m_done = false;
    int m_loop = 0;
};
} // namespace engine
