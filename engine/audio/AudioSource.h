#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

#include <string>
#include <vector>

namespace engine
{
struct EnumInfo;

/// How a spatial source fades with distance from the listener.
enum class AudioRolloff
{
    /// Full volume up to the minimum distance, then minDistance / distance (held from the maximum distance on).
    Logarithmic,
    /// Full volume up to the minimum distance, falling in a straight line to 0 at the maximum distance.
    Linear,
};
const EnumInfo& DescribeEnum(AudioRolloff);

class AudioSource;

/// One start of a sound, as recorded for tests and the host's log.
struct AudioPlayRecord
{
    Ref<AudioSource> source;
    std::string objectPath; ///< the source's object, "Root/Child"
    AudioClip* clip = nullptr;
    std::string clipName;
    /// The source's volume times the overlay's volume scale, [0, 1].
    float volume = 1;
    /// What the listener hears at the start: volume x global volume x distance fade (by spatial blend).
    float heardVolume = 1;
    Vector3 position;
    /// Game time of the start, seconds.
    double time = 0;
    bool oneShot = false;
    bool loop = false;
};

/// Plays clips on its object. Playback follows game time (the scaled frame time times `pitch`) in the frame's
/// animation step: a clip started with Play ends after its length / pitch unless `loop` is set; each overlay ends
/// after its own clip's length / pitch. No samples are mixed; what a source started is recorded (AudioSystem).
///
/// Scene fields: "clip", "volume", "pitch", "loop", "playOnEnable", "priority", "spatiality", "rolloff",
/// "minDistance", "maxDistance".
class AudioSource : public Component
{
    ENGINE_COMPONENT(AudioSource, Component)
public:
    AudioSource();
    ~AudioSource() override;

    AudioClip* Clip() const { return m_clip; }
    /// Replaces the clip of Play; a playing clip stops.
    void SetClip(AudioClip* clip);
    /// [0, 1].
    float Volume() const { return m_volume; }
    void SetVolume(float volume);
    /// Playback rate (1 = as recorded), >= 0; 0 holds the sound.
    float Pitch() const { return m_pitch; }
    void SetPitch(float pitch) { m_pitch = pitch > 0 ? pitch : 0.0f; }
    bool Loop() const { return m_loop; }
    void SetLoop(bool loop) { m_loop = loop; }
    /// Starts the clip when the source becomes enabled and active.
    bool PlayOnEnable() const { return m_playOnEnable; }
    void SetPlayOnEnable(bool play) { m_playOnEnable = play; }
    /// 0 (highest) to 256 (lowest); 128 by default.
    int Priority() const { return m_priority; }
    void SetPriority(int priority);
    /// 0: two-dimensional (no distance fade), 1: fully spatial.
    float Spatiality() const { return m_spatiality; }
    void SetSpatiality(float blend);
    AudioRolloff Rolloff() const { return m_rolloff; }
    void SetRolloff(AudioRolloff rolloff) { m_rolloff = rolloff; }
    /// Scene units, 0 < min <= max.
    float MinDistance() const { return m_minDistance; }
    float MaxDistance() const { return m_maxDistance; }
    void SetMinDistance(float distance);
    void SetMaxDistance(float distance);

    /// Starts the clip from the beginning (also when it is playing or paused). Needs an active, enabled source and
    /// a clip; otherwise nothing happens.
    void Play();
    /// Stops the clip and every overlay still sounding; the playback time goes back to 0.
    void Stop();
    /// Holds the clip and the overlays where they are, until Resume (or Play, which restarts).
    void Pause();
    void Resume();
    /// Plays `clip` once over whatever else sounds, at volume x `volumeScale`; several may overlap.
    void PlayOverlay(AudioClip* clip, float volumeScale = 1);

    /// The clip or a overlay is sounding (not while paused).
    bool IsPlaying() const;
    bool IsPaused() const { return m_paused; }
    /// Number of overlays still sounding.
    std::size_t OneShotCount() const { return m_oneShots.size(); }
    /// Position in the clip, seconds.
    float Time() const { return m_time; }
    void SetTime(float seconds);

    /// What the listener hears of a sound at `volumeScale` now: volume x scale x global volume x distance fade.
    float HeardVolume(float volumeScale = 1) const;
    /// The fade of a spatial source at `distance` from the listener under this source's settings, [0, 1].
    float DistanceFade(float distance) const;

    /// Advances playback by `dt` seconds of game time (the frame's audio step calls this).
    void Advance(float dt);

    static void DeclareFields(FieldList<AudioSource>& f);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct OneShot
    {
        AudioClip* clip;
        float remaining; // seconds of clip left at pitch 1
    };
    void Record(AudioClip* clip, float volumeScale, bool oneShot);

    AudioClip* m_clip = nullptr;
    float m_volume = 1;
    float m_pitch = 1;
    bool m_loop = false;
    bool m_playOnEnable = true;
    int m_priority = 128;
    float m_spatiality = 0;
    AudioRolloff m_rolloff = AudioRolloff::Logarithmic;
    float m_minDistance = 1;
    float m_maxDistance = 500;

    bool m_playing = false;
    bool m_paused = false;
    float m_time = 0;
    std::vector<OneShot> m_oneShots;
};
} // namespace engine
