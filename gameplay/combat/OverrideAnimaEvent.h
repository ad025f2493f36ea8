#pragma once

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"

#include <string>
#include <vector>

/// Adds the footstep events to the walking and running clips at run time (once per process: the clips are shared)
/// and plays a random footstep when one fires.
class OverrideAnimaEvent : public engine::Script
{
    ENGINE_COMPONENT(OverrideAnimaEvent, engine::Script)
public:
    /// The events have been added in this process.
    static inline bool _isInit = false;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::AudioSource> _audioSource;
    std::vector<engine::AudioClip*> walkClips;
    std::vector<engine::AudioClip*> runClips;

    static void DeclareFields(engine::FieldList<OverrideAnimaEvent>& f);

    void WalkAudio();
    void RunAudio();
    /// The footstep function of a clip name ("WalkAudio", "RunAudio"), or null for a clip without footsteps.
    static const char* FootstepFunction(const std::string& clipName);

protected:
    void OnAwake() override;
    void OnEnable() override;

private:
    void Play(const std::vector<engine::AudioClip*>& clips);
};
