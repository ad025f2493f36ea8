#pragma once

#include "engine/core/Ref.h"
#include "framework/world/WorldEntity.h"

namespace engine
{
class Sprite;
}

/// A timed effect kept by a BuffComponent: it counts its `time` down in game time and ends when it runs out, unless
/// it loops. Buffs are told apart by their class: a component holds one buff of each class.
class Buff
{
public:
    virtual ~Buff() = default;

    /// Seconds of game time left.
    float time = 0;
    /// When set the buff never runs out.
    bool loop = false;
    /// Shown for the buff; may be null.
    engine::Sprite* icon = nullptr;
    /// Set once the buff has ended; the component then drops it.
    bool end = false;

    /// Clears `end` and keeps who cast the buff on whom (either may be null).
    virtual void Start(WorldEntity* caster, WorldEntity* target);
    /// Unless looping, counts `time` down by the frame's game time and stops at 0 or below.
    virtual void Update();
    /// Sets `end`.
    virtual void Stop();

    /// The entities given to Start; null once destroyed.
    WorldEntity* Caster() const { return _caster.Get(); }
    WorldEntity* Target() const { return _target.Get(); }

protected:
    engine::Ref<WorldEntity> _caster;
    engine::Ref<WorldEntity> _target;
};
