/*
 * Turns an animator's normalised time into start, action and end callbacks, and answers queries
 * about what a layer plays. ComponentOnUpdate measures an event's state through StateTime, settles
 * the passes that ended with FinishPass or a restarted one with AbandonPass, then lets Step handle
 * the pass under way. These share the event's two trigger flags, and a false result means FireEnd
 * has removed the event, so the caller must stop working on it.
 */
#include "framework/components/AnimaComponent.h"

#include "engine/core/Exception.h"
#include "framework/world/WorldEntity.h"

#include <algorithm>
#include <cmath>

// A missing entity or scene object leaves the animator null; the queries then answer false or -1
// and the update fires nothing.
void AnimaComponent::ComponentOnAwake()
{
    WorldEntity* owner = entity.Get();
    engine::SceneObject* object = owner ? owner->GetSceneObject() : nullptr;
    animator = object ? object->FindBelow<engine::Animator>(true) : nullptr;
}

AnimaEvent* AnimaComponent::AddEvent(const std::string& animaName, int layer, float startTime, float endTime,
                                     OnVoid<> startCallback, OnVoid<> actionCallback, OnVoid<> endCallback, bool delect)
{
    auto e = std::make_shared<AnimaEvent>();
    e->animaName = animaName;
    e->layer = layer;
    e->startTime = startTime;
    e->endTime = endTime;
    e->startCallback = std::move(startCallback);
    e->actionCallback = std::move(actionCallback);
    e->endCallback = std::move(endCallback);
    e->delect = delect;
    _animaEvents.push_back(std::move(e));
    // The list owns the event. Growth of the vector does not move it, but the pointer dangles once
    // the event is removed, which with `delect` set happens right after its end fires.
    return _animaEvents.back().get();
}

void AnimaComponent::RemoveEvent(const std::string& name)
{
    for (std::size_t i = _animaEvents.size(); i-- > 0;)
        if (_animaEvents[i]->animaName == name)
        {
            _animaEvents.erase(_animaEvents.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

void AnimaComponent::RemoveEvent(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= _animaEvents.size())
        throw engine::IndexOutOfRangeError("AnimaComponent::RemoveEvent: no event at " + std::to_string(index));
    _animaEvents.erase(_animaEvents.begin() + index);
}

bool AnimaComponent::IsPlaying(const std::string& name, int layer) const
{
    engine::Animator* a = animator.Get();
    return a && a->CurrentState(layer).IsName(name) && !a->InTransition(layer);
}

bool AnimaComponent::IsName(const std::string& name, int layer) const
{
    engine::Animator* a = animator.Get();
    if (!a || a->InTransition(layer))
        return false;
    m_clips.clear();
    a->CurrentClips(layer, m_clips);
    return !m_clips.empty() && m_clips.front().clip && m_clips.front().clip->Name() == name;
}

bool AnimaComponent::PlayEnd(const std::string& name, int layer) const
{
    engine::Animator* a = animator.Get();
    if (!a)
        return false;
    engine::AnimatorStateStatus state = a->CurrentState(layer);
    // The time is not reduced to a fraction here, so a looping state at 2.3 answers true as well.
    return state.IsName(name) && state.normalizedTime >= 1 && !a->InTransition(layer);
}

float AnimaComponent::PlayTime(const std::string& name, int layer) const
{
    engine::Animator* a = animator.Get();
    if (!a)
        return -1;
    engine::AnimatorStateStatus state = a->CurrentState(layer);
    return state.IsName(name) ? state.normalizedTime : -1;
}

bool AnimaComponent::StateTime(const AnimaEvent& e, float& normalizedTime) const
{
    engine::Animator* a = animator.Get();
    if (!a)
        return false;
    engine::AnimatorStateStatus state = a->CurrentState(e.layer);
    if (!state.IsName(e.animaName))
        return false;
    normalizedTime = state.normalizedTime;
    return true;
}

float AnimaComponent::AnimaEventTime(const AnimaEvent& animaEvent) const
{
    float n = 0;
    if (!StateTime(animaEvent, n))
        return -1;
    const float x = n - std::floor(n);
    // With curTime 0.8 from the last update and a state time of 2.1, the fraction 0.1 lies below
    // it and the result is 1. Asked after this frame's update, curTime is already 0.1 and the
    // result is the fraction.
    return x < animaEvent.curTime ? 1.0f : x;
}

void AnimaComponent::Remove(const AnimaEvent* e)
{
    // Searched by identity, since the end callback may have shifted the indices and several events
    // may share a name.
    auto it = std::find_if(_animaEvents.begin(), _animaEvents.end(), [e](const auto& p) { return p.get() == e; });
    if (it != _animaEvents.end())
        _animaEvents.erase(it);
}

// Callbacks run through copies: one may replace or clear itself while it runs.
bool AnimaComponent::FireEnd(const std::shared_ptr<AnimaEvent>& e)
{
    e->stopTrigger = true;
    if (e->endCallback)
        CallCopy(e->endCallback);
    if (e->delect)
    {
        Remove(e.get());
        return false;
    }
    return true;
}

bool AnimaComponent::FinishPass(const std::shared_ptr<AnimaEvent>& e)
{
    // The pass ended: its remaining points lie behind the animation now.
    if (!e->startTrigger && e->startTime <= 1)
    {
        e->startTrigger = true;
        if (e->startCallback)
            CallCopy(e->startCallback);
    }
    // An end time of 1 fires from here: the fraction given to Step stays below 1.
    if (e->startTrigger && !e->stopTrigger && e->endTime <= 1 && !FireEnd(e))
        return false;
    e->startTrigger = false;
    e->stopTrigger = false;
    return true;
}

bool AnimaComponent::AbandonPass(const std::shared_ptr<AnimaEvent>& e)
{
    // A start the animation never reached does not fire; a span it opened is closed.
    if (e->startTrigger && !e->stopTrigger && e->endTime <= 1 && !FireEnd(e))
        return false;
    e->startTrigger = false;
    e->stopTrigger = false;
    return true;
}

bool AnimaComponent::Step(const std::shared_ptr<AnimaEvent>& e, float t)
{
    // The else branches keep start and end in separate frames. With points 0.2 and 0.8, a jump
    // from 0.1 to 0.9 fires the start now and leaves the end to the next frame or to FinishPass.
    if (!e->startTrigger)
    {
        if (t >= e->startTime)
        {
            e->startTrigger = true;
            if (e->startCallback)
                CallCopy(e->startCallback);
        }
    }
    else if (!e->stopTrigger)
    {
        if (t >= e->endTime)
            return FireEnd(e);
        if (e->actionCallback)
            CallCopy(e->actionCallback);
    }
    return true;
}

void AnimaComponent::ComponentOnUpdate()
{
    for (std::size_t i = _animaEvents.size(); i-- > 0;)
    {
        if (i >= _animaEvents.size()) // a callback removed other events
            continue;
        // The copy keeps the event alive when a callback or FireEnd erases it from the list.
        std::shared_ptr<AnimaEvent> e = _animaEvents[i];
        float n = 0;
        if (!StateTime(*e, n))
        {
            e->curTime = -1;
            // Makes the next measure a first one, so time spent away is not counted as passes. The
            // trigger flags stay as they were.
            e->m_measured = false;
            continue;
        }
        // Passes ended since the last measure: the whole passes crossed. A state that started over (its time went
        // back) abandons the pass under way, which may have just begun at a crossing already counted: it is no
        // pass of its own. The new play's passes count from its start.
        double passes = 0;
        bool alive = true;
        if (e->m_measured && n < e->m_lastTime)
        {
            alive = AbandonPass(e);
            // A play restarted from 1.4 and now at 0.1 has completed no pass; at 1.2 it has
            // completed one, which FinishPass then fires.
            passes = std::floor(n);
        }
        else if (e->m_measured)
            passes = std::floor(n) - std::floor(e->m_lastTime);
        e->m_lastTime = n;
        e->m_measured = true;
        // From 0.9 to 2.2 two passes ended, so this runs twice and Step goes on at 0.2.
        for (double p = 0; p < passes && alive; ++p)
            alive = FinishPass(e);
        if (!alive)
            continue;
        const float x = n - std::floor(n);
        e->curTime = x;
        Step(e, x);
    }
}
