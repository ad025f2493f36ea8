#pragma once

#include "engine/core/Component.h"

#include <cstdint>

namespace engine
{
/// An emitter of particles (none are simulated or drawn): it plays for `duration` seconds of game time (or of
/// unscaled time), then stops, or starts the next cycle when it loops. Play, Stop, Pause and Clear act on the
/// systems of the child objects too unless told otherwise.
class ParticleSystem : public Component
{
    ENGINE_COMPONENT(ParticleSystem, Component)
public:
    /// Starts from the beginning when stopped, resumes when paused, does nothing while playing.
    void Play(bool withChildren = true);
    /// Stops emitting; `clear` also removes the particles already out (Clear).
    void Stop(bool withChildren = true, bool clear = false);
    void Pause(bool withChildren = true);
    /// Removes every particle out and rewinds the cycle; a playing system keeps playing.
    void Clear(bool withChildren = true);

    bool IsPlaying() const { return m_playing && !m_paused; }
    bool IsPaused() const { return m_paused; }
    /// True from Play until Stop or Clear: particles may still be out after a non-looping cycle ended.
    bool HasParticles() const { return m_hasParticles; }
    /// Seconds into the current cycle, [0, duration].
    float Time() const { return m_time; }
    /// Cycles completed since the last Play from a stop.
    std::uint32_t CompletedCycles() const { return m_cycles; }

    /// Length of one cycle, seconds (> 0).
    float Duration() const { return m_duration; }
    void SetDuration(float seconds);
    bool Loop() const { return m_loop; }
    void SetLoop(bool loop) { m_loop = loop; }
    /// Whether it starts playing each time it becomes active and enabled.
    bool PlayOnEnable() const { return m_playOnEnable; }
    void SetPlayOnEnable(bool play) { m_playOnEnable = play; }
    /// Follows unscaled time instead of game time.
    bool UnscaledTime() const { return m_unscaledTime; }
    void SetUnscaledTime(bool unscaled) { m_unscaledTime = unscaled; }

    /// Moves the cycle on by `seconds` (the frame step calls it; tests may too).
    void Advance(float seconds);

    static void DeclareFields(FieldList<ParticleSystem>& f);

    /// Advances every active and enabled system by this frame's time (engine internal).
    static void AdvanceAll();
    static void ResetRegistry();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    template <class F>
    void ForTree(bool withChildren, F&& act);
    void PlaySelf();
    void StopSelf(bool clear);
    void ClearSelf();

    float m_duration = 5.0f;
    bool m_loop = true;
    bool m_playOnEnable = true;
    bool m_unscaledTime = false;

    bool m_playing = false;
    bool m_paused = false;
    bool m_hasParticles = false;
    float m_time = 0.0f;
    std::uint32_t m_cycles = 0;
};
} // namespace engine
