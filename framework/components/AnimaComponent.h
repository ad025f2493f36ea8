#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Ref.h"
#include "framework/components/AnimaEvent.h"
#include "framework/world/ComponentBase.h"

#include <memory>
#include <string>
#include <vector>

/// Callbacks when named animator states pass given points of their normalised time, and questions about what a
/// layer plays. Reads the entity's animator (the first one on the entity's object or below it, taken at awake);
/// without one, no state counts as playing.
///
/// Each frame every event measures its state's normalised time. While the layer is in another state nothing fires
/// and nothing re-arms. When the animation passes the end of a pass (a loop wraps, or a long frame crosses it),
/// every point of that pass not yet fired fires then, in order (start, then end), and the event re-arms for the
/// next pass, so a long frame loses no point; within the pass under way, one point fires per frame (with equal
/// start and end times the end fires the frame after the start), and the action runs in the frames between.
/// When the state starts over (its time goes back), the pass under way is abandoned: a start it never reached
/// does not fire, a start it fired gets its end, and the event re-arms for the new play, so a clip replayed at its
/// end fires its points once per play.
class AnimaComponent : public ComponentBase
{
    ENGINE_TYPE(AnimaComponent, ComponentBase)
public:
    std::vector<std::shared_ptr<AnimaEvent>> _animaEvents;
    engine::Ref<engine::Animator> animator;

    /// Takes the entity's animator.
    void ComponentOnAwake() override;

    /// Appends a new event and returns it.
    AnimaEvent* AddEvent(const std::string& animaName, int layer, float startTime, float endTime,
                         OnVoid<> startCallback, OnVoid<> actionCallback, OnVoid<> endCallback, bool delect);
    /// Removes the most recently added event of state `name`, if any.
    void RemoveEvent(const std::string& name);
    /// Removes the event at `index` (IndexOutOfRangeError outside the list).
    void RemoveEvent(int index);

    /// The layer's current state is `name` and the layer is not in a transition.
    bool IsPlaying(const std::string& name, int layer) const;
    /// The layer is not in a transition and its first current clip is named `name` (the clip's name).
    bool IsName(const std::string& name, int layer) const;
    /// The layer's current state is `name`, its normalised time is at least 1 and the layer is not in a transition.
    bool PlayEnd(const std::string& name, int layer) const;
    /// The normalised time of the layer's current state if it is `name`, else -1.
    float PlayTime(const std::string& name, int layer) const;
    /// The event's time for this frame: -1 when its layer is in another state; 1 when the fraction of the state's
    /// normalised time is below the event's `curTime` (the animation wrapped); else that fraction.
    float AnimaEventTime(const AnimaEvent& animaEvent) const;

    /// Runs the events, from the last to the first (so that an event may remove itself).
    void ComponentOnUpdate() override;

private:
    /// The state's normalised time when the event's layer is in its state; false otherwise.
    bool StateTime(const AnimaEvent& e, float& normalizedTime) const;
    /// Fires what is left of the pass that ended; false when the event removed itself.
    bool FinishPass(const std::shared_ptr<AnimaEvent>& e);
    /// The state started over: closes a span the pass under way had opened and re-arms; false when the event
    /// removed itself.
    bool AbandonPass(const std::shared_ptr<AnimaEvent>& e);
    /// One point at most within the pass under way at fraction `t`; false when the event removed itself.
    bool Step(const std::shared_ptr<AnimaEvent>& e, float t);
    bool FireEnd(const std::shared_ptr<AnimaEvent>& e);
    void Remove(const AnimaEvent* e);

    mutable std::vector<engine::AnimatorClipWeight> m_clips;
};
