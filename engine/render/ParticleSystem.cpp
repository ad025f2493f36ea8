/*
 * Keeps the clock and play state of particle systems, without simulating particles. OnEnable puts
 * a system in a shared registry and OnDisable takes it out; AdvanceAll walks that registry and
 * moves the systems on by scaled or raw frame time. Play, Stop, Pause and Clear go through
 * ForTree, which applies the matching action to one system or to those of the whole object tree.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Scalar.h"
#include "engine/render/ActiveList.h"

#include <cmath>

namespace engine
{
namespace
{
// Lower bound for a cycle, so that Advance does not divide by zero.
constexpr float MinDuration = 1e-3f;

ActiveList<ParticleSystem>& Registry()
{
    static ActiveList<ParticleSystem> list;
    return list;
}
} // namespace

void ParticleSystem::DeclareFields(FieldList<ParticleSystem>& f)
{
    f.Add<&ParticleSystem::m_duration>("duration");
    f.Add<&ParticleSystem::m_loop>("loop");
    f.Add<&ParticleSystem::m_playOnEnable>("playOnEnable");
    f.Add<&ParticleSystem::m_unscaledTime>("unscaledTime");
}

template <class F>
void ParticleSystem::ForTree(bool withChildren, F&& act)
{
    if (!withChildren || !GetSceneObject())
    {
        act(*this);
        return;
    }
    // The tree walked in place (the object, then its children in order, inactive ones included): a shot plays a
    // muzzle flash, and a list of the systems found would be made and dropped at every one.
    auto visit = [&act](auto& self, const SceneObject& o) -> void
    {
        for (std::size_t i = 0; i < o.ComponentCount(); ++i)
            if (auto* p = dynamic_cast<ParticleSystem*>(o.ComponentAt(i)))
                act(*p);
        for (std::size_t i = 0; i < o.ChildCount(); ++i)
            self(self, *o.Child(i));
    };
    visit(visit, *GetSceneObject());
}

void ParticleSystem::Play(bool withChildren)
{
    ForTree(withChildren, [](ParticleSystem& p) { p.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren, bool clear)
{
    ForTree(withChildren, [clear](ParticleSystem& p) { p.StopSelf(clear); });
}

void ParticleSystem::Pause(bool withChildren)
{
    // Assigning m_playing leaves a stopped system unpaused; otherwise the next Play would take it
    // for a resume and not start it.
    ForTree(withChildren, [](ParticleSystem& p) { p.m_paused = p.m_playing; });
}

void ParticleSystem::Clear(bool withChildren)
{
    ForTree(withChildren, [](ParticleSystem& p) { p.ClearSelf(); });
}

void ParticleSystem::PlaySelf()
{
    if (m_paused)
    {
        m_paused = false;
        return;
    }
    if (m_playing)
        return;
    m_playing = true;
    m_hasParticles = true;
    m_time = 0.0f;
    m_cycles = 0;
}

void ParticleSystem::StopSelf(bool clear)
{
    // Set before ClearSelf runs, because that takes m_hasParticles from m_playing.
    m_playing = false;
    m_paused = false;
    if (clear)
        ClearSelf();
}

void ParticleSystem::ClearSelf()
{
    m_hasParticles = m_playing;
    m_time = 0.0f;
}

void ParticleSystem::SetDuration(float seconds)
{
    m_duration = Scalar::Max(seconds, MinDuration);
}

void ParticleSystem::Advance(float seconds)
{
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // steps.
    if (!IsPlaying() || !(seconds > 0.0f))
        return;
    // Clamped again here because a duration set through the declared field does not pass through
    // SetDuration.
    float duration = Scalar::Max(m_duration, MinDuration);
    m_time += seconds;
    if (m_time < duration)
        return;
    if (!m_loop)
    {
        m_time = duration;
        m_playing = false;
        ++m_cycles;
        return;
    }
    // One long step can finish several cycles: with a duration of 5, a time of 4 and a step of 7
    // give 11, which counts 2 cycles and leaves 1 second into the next.
    float whole = std::floor(m_time / duration);
    m_cycles += static_cast<std::uint32_t>(whole);
    m_time = Scalar::Wrap(m_time, duration);
}

void ParticleSystem::AdvanceAll()
{
    float scaled = Time::DeltaTime();
    float unscaled = Time::RawDelta();
    Registry().ForEach([&](ParticleSystem& p) { p.Advance(p.m_unscaledTime ? unscaled : scaled); });
}

void ParticleSystem::ResetRegistry()
{
    Registry().Clear();
}

void ParticleSystem::OnEnable()
{
    Registry().Add(this);
    if (m_playOnEnable)
        PlaySelf();
}

void ParticleSystem::OnDisable()
{
    Registry().Remove(this);
    // Stopping here also clears the paused flag, so PlaySelf in a later OnEnable starts at zero
    // instead of resuming.
    StopSelf(true);
}
} // namespace engine
