/*
 * Plays tweens, callbacks and gaps on one timeline and provides the TweenChain calls that build
 * it. Items stay sorted by start. TweenCore::SeekTo drives Apply and PassEnded, which move the
 * timeline through ShowTime; that goes Forward or Backward depending on the time last shown. The
 * tail, grown by tweens and gaps, is also the duration of one pass.
 */
#include "engine/tween/ChainCore.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenHandle.h"

#include <algorithm>
#include <cmath>

namespace engine
{
ChainCore::ChainCore()
{
    ease = Ease::Linear;
}

void ChainCore::Insert(Item item)
{
    // upper_bound places an item after those with an equal start, so they play in the order they
    // were added.
    auto at = std::upper_bound(m_items.begin(), m_items.end(), item.start,
                               [](double s, const Item& i) { return s < i.start; });
    m_items.insert(at, std::move(item));
}

void ChainCore::AddTween(double start, const std::shared_ptr<TweenCore>& tween)
{
    if (!tween || tween.get() == this || tween->status != Status::Running)
        return;
    // An endless tween has an infinite span, which would make the tail infinite too.
    if (tween->loops < 0)
    {
        Log::Warning("A tween with endless passes was added to a chain: it plays one pass there");
        tween->loops = 1;
    }
    tween->inChain = true;
    Item item;
    item.start = start > 0 ? start : 0;
    item.tween = tween;
    item.span = tween->Span();
    // This is the start of the tween added last, not the latest start: after At(0.5) the next With
    // starts at 0.5 s.
    m_lastStart = item.start;
    m_tail = std::max(m_tail, item.start + item.span);
    Insert(std::move(item));
    duration = static_cast<float>(m_tail);
}

void ChainCore::AddCall(std::function<void()> call)
{
    Item item;
    item.start = m_tail;
    item.call = std::move(call);
    Insert(std::move(item));
}

void ChainCore::AddGap(double seconds)
{
    if (seconds > 0)
        m_tail += seconds;
    duration = static_cast<float>(m_tail);
}

bool ChainCore::TargetAlive() const
{
    return true;
}

void ChainCore::Killed()
{
    for (Item& item : m_items)
        if (item.tween)
            item.tween->status = Status::Killed;
}

void ChainCore::Apply(float eased, float raw)
{
    (void)raw;
    ShowTime(static_cast<double>(eased) * m_tail);
}

// Shows the end of the pass first, so a step that jumps over it still fires the late calls. In a 3
// s Restart chain, a step from 2.9 to 3.1 s shows 3, then 0, then 0.1 s.
void ChainCore::PassEnded(int loop)
{
    const bool mirrored = repeat == RepeatMode::Bounce && (loop % 2) == 1;
    ShowTime(mirrored ? 0.0 : m_tail);
    if (repeat == RepeatMode::Restart)
    {
        ShowTime(0);
        m_last = -1; // the next pass fires the calls at its start again
    }
}

void ChainCore::ShowTime(double t)
{
    if (t >= m_last)
        Forward(t);
    else
        Backward(t);
    m_last = t;
}

void ChainCore::Forward(double t)
{
    for (std::size_t i = 0; i < m_items.size(); ++i)
    {
        Item& item = m_items[i];
        if (status == Status::Killed)
            return;
        if (item.call)
        {
            // Excluding m_last and including t keeps a call from firing twice in one pass; m_last
            // = -1 lets a call at 0 fire.
            if (item.start > m_last && item.start <= t)
                Engine::Guard(item.call);
            continue;
        }
        if (t < item.start)
            continue;
        Show(item, std::min(t - item.start, item.span), true);
    }
}

void ChainCore::Backward(double t)
{
    // Reverse order lets the earliest tween write last when several share a target. Calls do not
    // fire, and tweens never reached are left alone.
    for (std::size_t i = m_items.size(); i-- > 0;)
    {
        Item& item = m_items[i];
        if (item.call || item.shown < 0)
            continue;
        Show(item, std::clamp(t - item.start, 0.0, item.span), false);
    }
}

void ChainCore::Show(Item& item, double local, bool forward)
{
    if (local == item.shown)
        return;
    item.shown = local;
    TweenCore& tween = *item.tween;
    if (tween.status == Status::Killed)
        return;
    if (!tween.Alive())
    {
        tween.status = Status::Killed;
        return;
    }
    tween.elapsed = local;
    // The result is ignored, so the tween stays Running at its end and a later pass can play it
    // again.
    tween.SeekTo(local, forward);
}

// ---------------------------------------------------------------------------------------------------------------
// The builder

namespace
{
// Gives null for an empty pointer or a plain tween, which makes the builder calls below do
// nothing.
ChainCore* AsChain(const std::shared_ptr<TweenCore>& core)
{
    return dynamic_cast<ChainCore*>(core.get());
}
} // namespace

TweenChain& TweenChain::Then(const TweenHandle& tween)
{
    auto core = Core();
    if (ChainCore* chain = AsChain(core))
        chain->AddTween(chain->Tail(), tween.Core());
    return *this;
}

TweenChain& TweenChain::With(const TweenHandle& tween)
{
    auto core = Core();
    if (ChainCore* chain = AsChain(core))
        chain->AddTween(chain->LastStart(), tween.Core());
    return *this;
}

TweenChain& TweenChain::At(float seconds, const TweenHandle& tween)
{
    auto core = Core();
    if (ChainCore* chain = AsChain(core))
        chain->AddTween(seconds, tween.Core());
    return *this;
}

TweenChain& TweenChain::Gap(float seconds)
{
    auto core = Core();
    if (ChainCore* chain = AsChain(core))
        chain->AddGap(seconds);
    return *this;
}

TweenChain& TweenChain::Call(std::function<void()> callback)
{
    auto core = Core();
    if (ChainCore* chain = AsChain(core))
        chain->AddCall(std::move(callback));
    return *this;
}
} // namespace engine
