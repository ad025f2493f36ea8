/*
 * Puts footstep events into shared animation clips and answers them with a random sound. OnAwake
 * registers handlers under the same names that the clip events carry, so a fired event comes back
 * as a message and ends in Play. The name table, the events and the handlers must agree on those
 * two strings.
 */
#include "gameplay/combat/OverrideAnimaEvent.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorGraph.h"
#include "engine/core/Random.h"

#include <array>
#include <utility>

void OverrideAnimaEvent::DeclareFields(engine::FieldList<OverrideAnimaEvent>& f)
{
    f.Add<&OverrideAnimaEvent::walkClips>("walkClips");
    f.Add<&OverrideAnimaEvent::runClips>("runClips");
}

const char* OverrideAnimaEvent::FootstepFunction(const std::string& clipName)
{
    static const std::array<std::pair<const char*, const char*>, 10> table{{
        {"GunWalkForward", "WalkAudio"},
        {"GunWalkBackward", "WalkAudio"},
        {"WalkForward", "WalkAudio"},
        {"WalkBackward", "WalkAudio"},
        {"StandFroward", "RunAudio"},
        {"StandBackwards", "RunAudio"},
        {"StandRun", "RunAudio"},
        {"StandardRun", "RunAudio"},
        {"Rifle Idle 1", "RunAudio"},
        {"Running Backward", "RunAudio"},
    }};
    // The comparison is exact, case and spaces included, so a clip renamed in the assets loses its
    // footsteps unless its row changes too.
    for (const auto& [clip, function] : table)
        if (clipName == clip)
            return function;
    return nullptr;
}

void OverrideAnimaEvent::OnAwake()
{
    _animator = GetComponent<engine::Animator>();
    _audioSource = GetComponent<engine::AudioSource>();
    OnMessage("WalkAudio", [this](const engine::MessageArgument&) { WalkAudio(); });
    OnMessage("RunAudio", [this](const engine::MessageArgument&) { RunAudio(); });
}

void OverrideAnimaEvent::OnEnable()
{
    engine::Animator* animator = _animator.Get();
    if (_isInit || !animator || !animator->Controller())
        return;
    // Set after the controller check, so an instance without a controller leaves the work to a
    // later one.
    _isInit = true;
    for (engine::AnimationClip* clip : animator->Controller()->AnimationClips())
        if (const char* function = clip ? FootstepFunction(clip->Name()) : nullptr)
        {
            // One step early and one half a cycle later: a 2 second clip fires at 0.2 and 1.2
            // seconds.
            clip->AddEvent({clip->Length() * 0.1f, function, {}});
            clip->AddEvent({clip->Length() * 0.6f, function, {}});
        }
    animator->Refresh();
}

void OverrideAnimaEvent::Play(const std::vector<engine::AudioClip*>& clips)
{
    if (clips.empty() || !_audioSource)
        return;
    // An empty slot in the list plays nothing for that step.
    if (engine::AudioClip* clip =
            clips[static_cast<std::size_t>(engine::Random::Between(0, static_cast<int>(clips.size())))])
        _audioSource->PlayOverlay(clip, 0.5f);
}

void OverrideAnimaEvent::WalkAudio()
{
    Play(walkClips);
}

void OverrideAnimaEvent::RunAudio()
{
    Play(runClips);
}
