/*
 * Positioned one-shots pass through a queue: PlayOne3D takes an emitter from the pool and queues
 * it with its clip, EntityOnUpdate starts it, and Recycle hands it back after the clip's length.
 * Two-dimensional one-shots go straight to the manager's own source, and loops use a source on the
 * caller's object. EntityOnAwake must have built the queue and EntityOnStart the pool before a
 * positioned sound is requested.
 */
#include "framework/managers/AudioManager.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace
{
constexpr std::size_t MostWaiting = 5; // a request finding more than this many waiting is dropped
}

void AudioManager::EntityOnAwake()
{
    _audioInfos = std::make_unique<std::queue<AudioInfo>>();
}

void AudioManager::EntityOnStart()
{
    engine::SceneObject* sound = engine::SceneObject::Create("sound", GetSceneObject());
    auto* emitter = sound->AddComponent<engine::AudioSource>();
    emitter->SetPriority(1);
    emitter->SetRolloff(engine::AudioRolloff::Linear);
    // The template is configured and switched off before the pool gets it; PlayOne3D switches on
    // each emitter it takes.
    sound->SetActive(false);
    _audioPool = std::make_unique<Pool<>>(sound, 0);
    auto* own = GetSceneObject()->AddComponent<engine::AudioSource>();
    own->SetPriority(0);
    _audioSource = own;
}

void AudioManager::PlayOne2D(engine::AudioClip* audioClip, float vol)
{
    if (engine::AudioSource* source = _audioSource.Get())
        source->PlayOverlay(audioClip, vol);
}

void AudioManager::PlayOne3D(engine::AudioClip* audioClip, engine::Vector3 target)
{
    // Tested before Pop, so a dropped request takes no emitter. With 5 waiting, 5 > 5 is false and
    // a sixth is queued; with 6 the request is dropped.
    if (_audioInfos->size() > MostWaiting)
        return;
    engine::SceneObject* emitter = _audioPool->Pop(GetSceneObject());
    emitter->SetActive(true);
    emitter->GetTransform()->SetPosition(target);
    _audioInfos->push(AudioInfo{audioClip, emitter->GetComponent<engine::AudioSource>()});
}

engine::AudioSource* AudioManager::SourceOf(engine::Component* com)
{
    // Null both for a null `com` and for an object without a source. StopLoop then does nothing,
    // while the loop starters add a source and so need a real `com`.
    return com ? com->GetSceneObject()->GetComponent<engine::AudioSource>() : nullptr;
}

void AudioManager::PlayLoop2D(engine::AudioClip* audioClip, engine::Component* com)
{
    engine::AudioSource* source = SourceOf(com);
    if (!source)
    {
        source = com->GetSceneObject()->AddComponent<engine::AudioSource>();
        source->SetLoop(true);
    }
    source->SetClip(audioClip);
    source->Play();
}

void AudioManager::PlayLoop3D(engine::AudioClip* audioClip, engine::Component* com)
{
    engine::AudioSource* source = SourceOf(com);
    if (!source)
    {
        source = com->GetSceneObject()->AddComponent<engine::AudioSource>();
        source->SetPlayOnEnable(false);
        source->SetLoop(true);
        source->SetSpatiality(1);
        source->SetMaxDistance(100);
    }
    if (source->Clip())
        return;
    source->SetClip(audioClip);
    source->Play();
}

void AudioManager::Stop()
{
    if (engine::AudioSource* source = _audioSource.Get())
        source->Stop();
}

void AudioManager::StopLoop(engine::Component* com)
{
    if (engine::AudioSource* source = SourceOf(com))
    {
        source->SetClip(nullptr);
        source->Stop();
    }
}

void AudioManager::EntityOnUpdate()
{
    while (!_audioInfos->empty())
    {
        AudioInfo info = _audioInfos->front();
        // Popped before the emitter is checked, so that the `continue` below moves on to the next
        // entry.
        _audioInfos->pop();
        engine::AudioSource* source = info.audioSource.Get();
        if (!source) // the emitter went away while it waited
            continue;
        source->PlayOverlay(info.clip);
        // The wait counts from the start of playback, not from the request; a null clip waits 0
        // seconds.
        StartRoutine(Recycle(info.clip ? info.clip->Length() : 0.0f, source->GetSceneObject()));
    }
}

engine::Routine AudioManager::Recycle(float time, engine::Ref<engine::SceneObject> sound)
{
    co_await engine::Wait(time);
    // The emitter may have been destroyed during the wait; then nothing goes back to the pool.
    if (engine::SceneObject* emitter = sound.Get())
    {
        emitter->SetActive(false);
        _audioPool->Push(emitter);
    }
}

void AudioManager::Release()
{
    if (_audioPool)
        _audioPool->DestroyIdle();
}
