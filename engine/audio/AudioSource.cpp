/*
 * Keeps the playback clock of one main clip and of the overlays sounding over it. Play and
 * PlayOverlay start a sound and pass a record of it to AudioSystem, whose step then calls Advance
 * to move m_time forward and count the overlays down. The pause flag and the pitch apply to the
 * clip and the overlays alike. Enabling adds the source to the stepped list and disabling removes
 * it.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace engine
{
const EnumInfo& DescribeEnum(AudioRolloff)
{
    static const EnumInfo info{{{"logarithmic", 0}, {"linear", 1}}};
    return info;
}

AudioSource::AudioSource()
{
    // Room for a few overlapping one-shots (a character's blows), so that the first ones played allocate nothing.
    m_oneShots.reserve(4);
}
AudioSource::~AudioSource() = default;

void AudioSource::DeclareFields(FieldList<AudioSource>& f)
{
    f.Add<&AudioSource::m_clip>("clip");
    f.Add<&AudioSource::m_volume>("volume");
    f.Add<&AudioSource::m_pitch>("pitch");
    f.Add<&AudioSource::m_loop>("loop");
    f.Add<&AudioSource::m_playOnEnable>("playOnEnable");
    f.Add<&AudioSource::m_priority>("priority");
    f.Add<&AudioSource::m_spatiality>("spatiality");
    f.Add<&AudioSource::m_rolloff>("rolloff");
    f.Add<&AudioSource::m_minDistance>("minDistance");
    f.Add<&AudioSource::m_maxDistance>("maxDistance");
}

void AudioSource::SetClip(AudioClip* clip)
{
    // Setting the same clip again leaves its playback untouched. A different one stops the main
    // clip, while overlays sound on and the pause flag stays.
    if (clip == m_clip)
        return;
    m_clip = clip;
    m_playing = false;
    m_time = 0;
}

void AudioSource::SetVolume(float volume)
{
    m_volume = Scalar::Saturate(volume);
}

void AudioSource::SetPriority(int priority)
{
    m_priority = std::clamp(priority, 0, 256);
}

void AudioSource::SetSpatiality(float blend)
{
    m_spatiality = Scalar::Saturate(blend);
}

void AudioSource::SetMinDistance(float distance)
{
    // The floor keeps the minimum above 0 for the division in DistanceFade. The maximum is pulled
    // up when needed: with 1 and 500, a new minimum of 600 makes both 600.
    m_minDistance = std::max(distance, 1e-4f);
    m_maxDistance = std::max(m_maxDistance, m_minDistance);
}

void AudioSource::SetMaxDistance(float distance)
{
    m_maxDistance = std::max(distance, m_minDistance);
}

void AudioSource::OnEnable()
{
    AudioSystem::AddSource(this);
    if (m_playOnEnable && m_clip)
        Play();
}

void AudioSource::OnDisable()
{
    Stop();
    // Stop leaves the pause flag alone, so it is cleared here; otherwise the source would still be
    // paused when enabled again.
    m_paused = false;
    AudioSystem::RemoveSource(this);
}

void AudioSource::Play()
{
    if (!m_clip || !IsLive())
        return;
    m_playing = true;
    // The flag is shared, so starting the clip also releases overlays that were held by Pause.
    m_paused = false;
    m_time = 0;
    Record(m_clip, 1, false);
}

void AudioSource::Stop()
{
    m_playing = false;
    m_time = 0;
    m_oneShots.clear();
}

void AudioSource::Pause()
{
    m_paused = true;
}

void AudioSource::Resume()
{
    m_paused = false;
}

void AudioSource::PlayOverlay(AudioClip* clip, float volumeScale)
{
    if (!clip || !IsLive())
        return;
    // An overlay added while paused is recorded at once, but its time runs only after Resume or
    // Play.
    m_oneShots.push_back({clip, clip->Length()});
    Record(clip, volumeScale, true);
}

bool AudioSource::IsPlaying() const
{
    return !m_paused && (m_playing || !m_oneShots.empty());
}

void AudioSource::SetTime(float seconds)
{
    const float length = m_clip ? m_clip->Length() : 0.0f;
    m_time = std::clamp(seconds, 0.0f, length);
}

void AudioSource::Advance(float dt)
{
    // Written as a negation so that a NaN step is refused along with zero and negative ones.
    if (m_paused || !(dt > 0))
        return;
    const float played = dt * m_pitch;
    if (m_playing)
    {
        const float length = m_clip ? m_clip->Length() : 0.0f;
        m_time += played;
        if (m_time >= length)
        {
            // The overshoot carries into the next round: at length 0.4, time 0.35 plus 0.1 gives
            // 0.45, which wraps to 0.05. The length test keeps fmod from dividing by 0; a looping
            // clip of length 0 stays at 0 and keeps playing.
            if (m_loop && length > 0)
                m_time = std::fmod(m_time, length);
            else if (!m_loop)
            {
                m_playing = false;
                m_time = 0;
            }
            else
                m_time = 0;
        }
    }
    // Overlays count down in clip seconds, so at pitch 2 a 0.4 second overlay ends after 0.2
    // seconds of game time.
    for (OneShot& shot : m_oneShots)
        shot.remaining -= played;
    std::erase_if(m_oneShots, [](const OneShot& s) { return s.remaining <= 0; });
}

float AudioSource::DistanceFade(float distance) const
{
    if (distance <= m_minDistance)
        return 1;
    // With minimum 1 and maximum 11, distance 6 fades to (11 - 6) / 10 = 0.5. Equal limits would
    // divide by 0, so anything beyond them is silent instead.
    if (m_rolloff == AudioRolloff::Linear)
        return m_maxDistance > m_minDistance
                   ? Scalar::Saturate((m_maxDistance - distance) / (m_maxDistance - m_minDistance))
                   : 0.0f;
    // With minimum 1 and maximum 500, distance 4 gives 0.25, and any distance past 500 stays at
    // 0.002 rather than reaching 0.
    return m_minDistance / std::min(distance, m_maxDistance);
}

float AudioSource::HeardVolume(float volumeScale) const
{
    float fade = 1;
    const AudioListener* listener = AudioListener::Current();
    if (listener && m_spatiality > 0)
    {
        const float d = Vector3::Distance(GetTransform()->Position(), listener->GetTransform()->Position());
        // Blends between no fade and the full distance fade: spatiality 0.5 with a distance fade
        // of 0.25 gives 0.5 + 0.125 = 0.625.
        fade = 1 - m_spatiality + m_spatiality * DistanceFade(d);
    }
    return Scalar::Saturate(m_volume * volumeScale) * AudioListener::Volume() * fade;
}

void AudioSource::Record(AudioClip* clip, float volumeScale, bool oneShot)
{
    AudioPlayRecord r;
    r.source = this;
    const SceneObject* o = GetSceneObject();
    // Path and clip name are stored as text, so the record can still be read after the object is
    // gone.
    r.objectPath = o ? o->Path() : std::string();
    r.clip = clip;
    r.clipName = clip->Name();
    // The product is clamped after scaling, so a scale above 1 can lift a quiet source but not
    // past full volume: 0.5 x 3 is stored as 1.
    r.volume = Scalar::Saturate(m_volume * volumeScale);
    r.heardVolume = HeardVolume(volumeScale);
    r.position = GetTransform() ? GetTransform()->Position() : Vector3{};
    r.time = Time::GameTime();
    r.oneShot = oneShot;
    r.loop = !oneShot && m_loop;
    AudioSystem::RecordPlay(std::move(r));
}
} // namespace engine
