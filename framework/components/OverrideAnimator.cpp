/*
 * Lays a clip-override controller over an animator's graph on waking and gives the authored graph
 * back on destruction. OnAwake fills a table of clips by name; OverrideController edits that table
 * and applies it as a whole. A static set shared by the instances records which graphs are such
 * layers.
 */
#include "framework/components/OverrideAnimator.h"

#include <unordered_set>

namespace
{
/// The override layers made by live OverrideAnimators: a copy of a live object starts from the authored controller
/// rather than from its original's layer, which goes with the original.
std::unordered_set<const engine::AnimatorGraph*>& MadeLayers()
{
    static std::unordered_set<const engine::AnimatorGraph*> made;
    return made;
}
} // namespace

OverrideAnimator::OverrideAnimator() = default;

OverrideAnimator::~OverrideAnimator()
{
    // The layer is still alive here, as members are destroyed after this body. An address left in
    // the set could later match an unrelated graph allocated at the same place.
    MadeLayers().erase(_animatorOverrideController.get());
}

void OverrideAnimator::OnAwake()
{
    engine::Animator* animator = GetComponent<engine::Animator>();
    _animator = animator;
    if (!animator || !animator->Controller())
        return;
    engine::AnimatorGraph* authored = animator->Controller();
    // Only ClipOverrideController objects enter the set, which is what makes the downcast valid.
    // Taking the base keeps layers from stacking.
    if (MadeLayers().contains(authored))
        authored = const_cast<engine::AnimatorGraph*>(static_cast<engine::ClipOverrideController*>(authored)->Base());
    _runtimeAnimatorController = authored;
    _animatorOverrideController = std::make_unique<engine::ClipOverrideController>(authored);
    MadeLayers().insert(_animatorOverrideController.get());
    animator->SetController(_animatorOverrideController.get());

    _clipOverrides = AnimationClipOverrides(static_cast<std::size_t>(_animatorOverrideController->OverridesCount()));
    for (const engine::ClipOverride& pair : _animatorOverrideController->Overrides())
        _clipOverrides.push_back({pair.original, nullptr});
    for (engine::AnimationClip* clip : authored->AnimationClips())
        if (clip)
            _clipOverrides[clip->Name()] = clip;
}

void OverrideAnimator::OverrideController(const std::vector<engine::AnimationClip*>& clips)
{
    if (!_animatorOverrideController)
        return;
    for (engine::AnimationClip* clip : clips)
        if (clip)
            _clipOverrides[clip->Name()] = clip;
    // Earlier replacements stay in the table, so a call that names only "Walk" keeps an "Idle"
    // swapped before.
    _animatorOverrideController->ApplyOverrides(_clipOverrides);
}

void OverrideAnimator::OnDestroy()
{
    engine::Animator* animator = _animator.Get();
    if (animator && _animatorOverrideController && animator->Controller() == _animatorOverrideController.get())
        animator->SetController(_runtimeAnimatorController);
}
