#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "framework/managers/Pool.h"
#include "framework/world/SingletonManager.h"

#include <memory>
#include <queue>

/// The game's incidental sounds: two-dimensional overlays on a source of its own, positioned overlays on pooled
/// emitters that go back to the pool when their clip has finished, and loops on a source of a given object.
///
/// At most six positioned overlays wait to be played at once; further requests are dropped. The queue is played
/// in the manager's per-frame step, so while the world is paused requests wait. The emitters hang under the
/// manager's object; those idle at a scene change are destroyed (emitters still playing then come back to the pool
/// when their clip ends), so emitters never pile up over scene changes.
class AudioManager : public SingletonManager<AudioManager>
{
    ENGINE_COMPONENT(AudioManager, ManagerBase)
public:
    /// Plays `audioClip` once at volume `vol` (0 to 1) on the manager's own source; several may overlap.
    void PlayOne2D(engine::AudioClip* audioClip, float vol);
    /// Queues `audioClip` on a pooled emitter placed at `target` (the emitter is taken, activated and placed now);
    /// dropped when more than 5 requests are waiting.
    void PlayOne3D(engine::AudioClip* audioClip, engine::Vector3 target);
    /// Plays `audioClip` looping from its start on the source of `com`'s object (added with looping on when there
    /// is none).
    void PlayLoop2D(engine::AudioClip* audioClip, engine::Component* com);
    /// Starts `audioClip` looping on the source of `com`'s object unless that source already has a clip (a running
    /// loop is neither restarted nor replaced). A source added here does not play at creation, loops, is fully
    /// spatial and fades out at 100 units.
    void PlayLoop3D(engine::AudioClip* audioClip, engine::Component* com);
    /// Stops the manager's own source, cutting every two-dimensional overlay still sounding.
    void Stop();
    /// Clears the clip of the source of `com`'s object and stops it, so that the next PlayLoop3D starts again.
    void StopLoop(engine::Component* com);

    /// Builds the empty request queue.
    void EntityOnAwake() override;
    /// Builds the emitter template and the manager's own source.
    void EntityOnStart() override;
    /// Plays the waiting requests, oldest first, each with a routine that returns its emitter after the clip.
    void EntityOnUpdate() override;
    /// After a scene unload: forgets the idle emitters and destroys them.
    void Release() override;

    /// The routine that gives an emitter back after `time` seconds of game time: deactivated, then pushed.
    engine::Routine Recycle(float time, engine::Ref<engine::SceneObject> sound);

    /// Positioned overlays waiting (tests and the host).
    std::size_t WaitingCount() const { return _audioInfos ? _audioInfos->size() : 0; }
    /// The idle emitters.
    const Pool<>* EmitterPool() const { return _audioPool.get(); }

private:
    struct AudioInfo
    {
        engine::AudioClip* clip = nullptr;
        engine::Ref<engine::AudioSource> audioSource;
    };

    std::unique_ptr<Pool<>> _audioPool;
    engine::Ref<engine::AudioSource> _audioSource;
    std::unique_ptr<std::queue<AudioInfo>> _audioInfos;

    static engine::AudioSource* SourceOf(engine::Component* com);
};
