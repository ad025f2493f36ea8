#pragma once

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorGraph.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "framework/components/AnimationClipOverrides.h"

#include <memory>
#include <vector>

/// Puts a clip-override layer over its object's animator graph when it wakes, so that clips can be swapped by
/// name at run time. A scene component driven by the engine (not a framework entity). When it is destroyed while
/// its animator still plays the override, the animator goes back to the authored controller.
class OverrideAnimator : public engine::Component
{
    ENGINE_COMPONENT(OverrideAnimator, engine::Component)
public:
    OverrideAnimator();
    ~OverrideAnimator() override;

    engine::Ref<engine::Animator> _animator;
    /// The animator's controller as authored.
    engine::AnimatorGraph* _runtimeAnimatorController = nullptr;
    /// The override layer made at creation, played by the animator.
    std::unique_ptr<engine::ClipOverrideController> _animatorOverrideController;
    AnimationClipOverrides _clipOverrides;

    /// For each clip, sets it as the replacement of the authored clip of the same name (others change nothing),
    /// then applies every pair to the override layer.
    void OverrideController(const std::vector<engine::AnimationClip*>& clips);

protected:
    void OnAwake() override;
    void OnDestroy() override;
};
