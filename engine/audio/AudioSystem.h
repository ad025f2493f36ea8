#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Event.h"

#include <cstddef>
#include <vector>

namespace engine
{
class AudioListener;

/// Advances the active sources in the frame's animation step and keeps the record of what played.
class AudioSystem
{
public:
    /// The frame step: every active source advances by the scaled frame time (nothing while the listener is paused).
    static void Step();
    static void StepAll(float dt);

    /// The most recent starts (at most 1000), oldest first.
    static const std::vector<AudioPlayRecord>& Recent();
    static void ClearRecent();
    /// Raised at every start (Play and overlays), for the host's log. Listeners are dropped at boot and shutdown.
    static Event<const AudioPlayRecord&>& Played();

    // Module internals.
    static void AddSource(AudioSource* source);
    static void RemoveSource(AudioSource* source);
    static void AddListener(AudioListener* listener);
    static void RemoveListener(AudioListener* listener);
    static AudioListener* CurrentListener();
    static void RecordPlay(AudioPlayRecord record);
    static float& GlobalVolume();
    static bool& GlobalPause();
    static void Reset();
};
} // namespace engine
