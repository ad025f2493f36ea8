/*
 * Forwards the static listener calls to state held by AudioSystem, and adds or removes each
 * listener there as it is enabled or disabled.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/math/Scalar.h"

namespace engine
{
AudioListener* AudioListener::Current()
{
    return AudioSystem::CurrentListener();
}

float AudioListener::Volume()
{
    return AudioSystem::GlobalVolume();
}

void AudioListener::SetVolume(float volume)
{
    // GlobalVolume returns a reference, so this assignment writes the shared value that
    // HeardVolume multiplies by.
    AudioSystem::GlobalVolume() = Scalar::Saturate(volume);
}

bool AudioListener::Paused()
{
    return AudioSystem::GlobalPause();
}

void AudioListener::SetPaused(bool paused)
{
    AudioSystem::GlobalPause() = paused;
}

void AudioListener::OnEnable()
{
    AudioSystem::AddListener(this);
}

void AudioListener::OnDisable()
{
    AudioSystem::RemoveListener(this);
}
} // namespace engine
