#pragma once

#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "framework/managers/Tween.h"
#include "framework/managers/TweenTransform.h"
#include "framework/world/SingletonManager.h"

#include <memory>
#include <vector>

/// Runs frame-driven tweens (Tween) once per frame of the world's loop, so that they stop with the world's pause and
/// freeze at time scale 0. The list is emptied at each scene unload.
class TweenManager : public SingletonManager<TweenManager>
{
    ENGINE_COMPONENT(TweenManager, ManagerBase)
public:
    /// Appends `tween` (Start is not called).
    void Add(std::shared_ptr<Tween> tween);
    /// From the last tween to the first: Update; a tween that has then ended gets its onComplete and leaves the
    /// list. Tweens ending in one frame thus complete last-added first.
    void EntityOnUpdate() override;
    /// Forgets every tween (none completes).
    void Release() override;

    /// Whether the first tween of type T in the list moves what `tween` moves (only that first one is asked);
    /// false when the list holds no T.
    template <class T>
    bool Contains(const Tween& tween) const
    {
        for (const auto& held : _tweens)
            if (const T* first = dynamic_cast<const T*>(held.get()))
                return tween.Contains(*first);
        return false;
    }

    const std::vector<std::shared_ptr<Tween>>& GetAll() const { return _tweens; }

    /// Moves `transform` through `points` at `speed` scene units per second: makes the tween and, unless Contains
    /// reports the transform already moving, adds and starts it. The new tween is returned in both cases (an
    /// unadded one never moves). The transform helpers' TweenPos is this. A completing tween is still listed during
    /// its onComplete, so a move of the same transform started from there is refused: chain moves through the
    /// points of one tween instead.
    static std::shared_ptr<TweenTransform> TweenPos(engine::Transform* transform, float speed,
                                                    std::vector<engine::Vector3> points);

protected:
    std::vector<std::shared_ptr<Tween>> _tweens;
};
