#pragma once

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TweenHandle.h"

#include <cstddef>
#include <functional>

namespace engine
{
class UIGroup;
class Graphic;
class Object;
class Transform;

/// The tweening library: each function starts a tween on the running list and returns its handle. Tweens advance in
/// the frame's animation step on game time (or unscaled time, TweenHandle::Unscaled); a tween's first step counts no
/// time, so its duration runs from the frame it was made in. A tween of a transform holds it by handle and ends
/// silently (no callbacks) once the transform's object is destroyed; Bind does the same for getter/setter tweens.
/// Durations are seconds (0 or less: the end is shown at the first step).
class Tweens
{
public:
    // Values through a getter and a setter (the getter gives the start value when the tween starts).
    static TweenHandle Property(std::function<float()> get, std::function<void(float)> set, float to, float duration);
    static TweenHandle Property(std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 to,
                                float duration);
    static TweenHandle Property(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 to,
                                float duration);
    /// A colour, channel by channel (alpha included).
    static TweenHandle Tint(std::function<Color()> get, std::function<void(Color)> set, Color to, float duration);
    /// An alpha in [0, 1] (of an image, a text, a UI group).
    static TweenHandle Fade(std::function<float()> getAlpha, std::function<void(float)> setAlpha, float to,
                            float duration);

    // UI (bound to the component: they end silently when it is destroyed).
    /// The colour of an image or text.
    static TweenHandle Tint(Graphic* graphic, Color to, float duration);
    /// The alpha of an image's or text's colour.
    static TweenHandle Fade(Graphic* graphic, float to, float duration);
    static TweenHandle Fade(UIGroup* group, float to, float duration);

    // Transforms.
    static TweenHandle Glide(Transform* transform, Vector3 to, float duration);
    static TweenHandle GlideLocal(Transform* transform, Vector3 to, float duration);
    /// Turns along the shortest arc.
    static TweenHandle Turn(Transform* transform, Quaternion to, float duration);
    static TweenHandle TurnLocal(Transform* transform, Quaternion to, float duration);
    /// Local scale.
    static TweenHandle Resize(Transform* transform, Vector3 to, float duration);

    /// Shakes the local position around its start and returns it there exactly. `strength` is the largest offset per
    /// axis (scene units); `vibrato` the number of swings per second (at least 2 swings in all); `randomness`
    /// (degrees, 0..180) how far each swing's direction strays from straight back; `snapping` rounds offsets to
    /// whole units; `fadeOut` shrinks the swings toward the end. Eases do not apply to shakes.
    static TweenHandle PositionShake(Transform* transform, float duration, Vector3 strength, int vibrato = 10,
                                     float randomness = 90, bool snapping = false, bool fadeOut = true);
    /// Shakes the local rotation by Euler offsets of up to `strength` degrees per axis and returns it to its start.
    static TweenHandle RotationShake(Transform* transform, float duration, Vector3 strength, int vibrato = 10,
                                     float randomness = 90, bool fadeOut = true);

    /// Runs `callback` after `seconds`.
    static TweenHandle After(float seconds, std::function<void()> callback);
    /// An empty chain (see TweenChain).
    static TweenChain Chain();

    /// Kills every running tween of `target`'s transform or bound to `target` (a scene object, a transform or a
    /// component); returns how many.
    static int KillFor(const Object* target, bool complete = false);
    static void KillAll(bool complete = false);
    /// Tweens on the running list (chains count once).
    static std::size_t RunningCount();

    /// The frame step: advances every running tween.
    static void Step();
    /// Advances every running tween by `dt` (game time) or `unscaledDt` (unscaled tweens).
    static void StepAll(float dt, float unscaledDt);
    /// Drops every tween (engine boot and shutdown).
    static void Reset();
};
} // namespace engine
