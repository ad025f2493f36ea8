/*
 * Keeps the list of animators to step, advances them in turn and lends out the event buffers their
 * steps fill. A removal during a walk only blanks the entry, and the erase waits until the
 * outermost walk has ended. Everything works on one shared state, with no locking.
 */
#include "engine/animation/AnimationSystem.h"

#include "engine/animation/Animator.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace engine
{
namespace
{
struct Entry
{
    Animator* animator; // identity for Remove (a Ref reads null once its target is marked destroyed)
    Ref<Animator> ref;
};

struct State
{
    std::vector<Entry> active;
    bool holes = false;
    int walking = 0;
    std::vector<std::unique_ptr<AnimationEventBuffer>> buffers;
    std::size_t depth = 0;
};

State& S()
{
    static State s;
    return s;
}

void Compact()
{
    State& s = S();
    // Erasing shifts later entries down, so a walk still running by index would skip animators;
    // nested walks are counted and the last one out erases.
    if (!s.holes || s.walking > 0)
        return;
    std::erase_if(s.active, [](const Entry& e) { return e.animator == nullptr || !e.ref; });
    s.holes = false;
}
} // namespace

void AnimationSystem::Add(Animator* animator)
{
    // Keeps an animator in the list at most once; adding it again moves it to the end.
    Remove(animator);
    S().active.push_back({animator, Ref<Animator>(animator)});
}

void AnimationSystem::Remove(Animator* animator)
{
    State& s = S();
    for (Entry& e : s.active)
        if (e.animator == animator)
        {
            e.animator = nullptr;
            s.holes = true;
        }
    Compact();
}

void AnimationSystem::Step()
{
    StepAll(Time::DeltaTime());
}

void AnimationSystem::StepAll(float dt)
{
    State& s = S();
    ++s.walking;
    // By index, re-reading the size: an event handler may enable further animators (stepped this frame too).
    for (std::size_t i = 0; i < s.active.size(); ++i)
    {
        if (!s.active[i].animator)
            continue;
        Animator* a = s.active[i].ref.Get();
        if (!a)
        {
            s.holes = true;
            continue;
        }
        a->Advance(dt);
    }
    --s.walking;
    Compact();
}

std::size_t AnimationSystem::ActiveCount()
{
    std::size_t n = 0;
    for (const Entry& e : S().active)
        n += e.animator && e.ref;
    return n;
}

AnimationEventBuffer& AnimationSystem::AcquireBuffer()
{
    State& s = S();
    if (s.depth == s.buffers.size())
        s.buffers.push_back(std::make_unique<AnimationEventBuffer>());
    // Buffers form a stack, so acquires and releases must pair up. The unique_ptr keeps an outer
    // step's buffer at its address when a nested acquire grows the vector.
    AnimationEventBuffer& b = *s.buffers[s.depth++];
    b.Clear();
    return b;
}

void AnimationSystem::ReleaseBuffer()
{
    State& s = S();
    if (s.depth > 0)
        --s.depth;
}

void AnimationSystem::Reset()
{
    State& s = S();
    s.active.clear();
    s.holes = false;
    s.walking = 0;
    s.depth = 0;
}
} // namespace engine
