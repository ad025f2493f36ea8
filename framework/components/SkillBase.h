#pragma once

#include <string>

/// An ability played by a SkillComponent. The base does nothing and never finishes.
class SkillBase
{
public:
    virtual ~SkillBase() = default;

    /// The skill's key in its component.
    std::string skillKey;

    virtual void Start() {}
    virtual void Stop() {}
    /// Each frame while the skill plays.
    virtual void Update() {}
    /// True when the skill has finished (asked each frame after Update).
    virtual bool Process() { return false; }
    /// Seconds the skill lasts; −1: not given.
    virtual float FrameTime() { return -1; }
};
