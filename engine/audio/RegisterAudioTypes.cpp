/*
 * Hands the audio types, the clip loader and lister, the per-frame audio step and the reset
 * handler to the engine through RunOnce.
 */
#include "engine/RegisterEngineTypes.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/RunOnce.h"

namespace engine
{
void RegisterAudioTypes()
{
    RunOnce(
        []
        {
            RegisterCoreTypes();
            TypeRegistry::Register<AudioClip>();
            TypeRegistry::Register<AudioSource>();
            TypeRegistry::Register<AudioListener>();
            Assets::RegisterLoader<AudioClip>(&AudioClip::LoadListed, &AudioClip::ListFolder);
            Engine::AddSystem(FrameSystem::Audio, "audio", &AudioSystem::Step);
            // AudioSystem keeps its state in a static object, so lists, play records and global
            // settings last until this handler clears them.
            Engine::AddResetHandler(&AudioSystem::Reset);
        });
}
} // namespace engine
