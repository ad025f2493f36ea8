#pragma once

#include "framework/util/Callbacks.h"

#include <string>

/// Callbacks at points of a named animator state's normalised time (AnimaComponent::AddEvent).
class AnimaEvent
{
public:
    /// Remove the event after its end has fired.
    bool delect = false;
    /// The start has fired in this pass of the animation.
    bool startTrigger = false;
    /// The end has fired in this pass.
    bool stopTrigger = false;
    /// Name of the animator state.
    std::string animaName;
    /// Animator layer.
    int layer = 0;
    /// The event's last measured time within the pass, 0..1; -1 while the layer was in another state.
    float curTime = 0;
    /// Normalised time (0..1 within a pass) at which the start fires.
    float startTime = 0;
    /// Normalised time at which the end fires.
    float endTime = 0;
    /// Run at the start, at every frame strictly between start and end, and at the end; each may be none.
    OnVoid<> startCallback;
    OnVoid<> actionCallback;
    OnVoid<> endCallback;

private:
    friend class AnimaComponent;
    /// The state's whole normalised time at the last measure (valid while `m_measured`).
    float m_lastTime = 0;
    bool m_measured = false;
};
