#pragma once

#include "framework/util/Callbacks.h"

/// A frame-driven movement run by the TweenManager.
class Tween
{
public:
    virtual ~Tween() = default;

    /// While set, Update does nothing.
    bool pause = false;
    /// Run by the manager when the tween has ended (arrived, or stopped), just before it drops the tween.
    OnVoid<> onComplete;

    virtual void Start() = 0;
    /// One frame's movement.
    virtual void Update() = 0;
    /// Ends the tween: the manager completes and drops it on its next pass.
    virtual void Stop() = 0;
    virtual bool End() = 0;
    /// Whether `other` moves what this tween moves.
    virtual bool Contains(const Tween& other) const = 0;
};
