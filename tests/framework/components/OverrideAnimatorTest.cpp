/*
 * Checks how OverrideAnimator puts replaceable clips over an Animator's authored controller. On
 * waking, the component remembers the authored controller, builds an override controller with one
 * pair per clip and gives that to the Animator. OverrideController then swaps clips by name, and
 * removing the component restores the authored controller. Tests observe the result mainly through
 * the clip playing on layer 0.
 */
#include "framework/components/OverrideAnimator.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorGraph.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

namespace
{
// Two clips serve three states: "Walk" and "Stroll" share the clip "Walk". That tells replacement
// per clip from replacement per state, and gives two override pairs instead of three.
const char* Controller = R"({
  "clips": [{"name": "Walk", "length": 1, "loop": true}, {"name": "Aim", "length": 0.5, "loop": true}],
  "layers": [{"name": "Base", "default": "Walk",
              "states": [{"name": "Walk", "clip": "Walk"}, {"name": "Aim", "clip": "Aim"},
                         {"name": "Stroll", "clip": "Walk"}]}]})";

class OverrideAnimatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        controller = engine::AnimatorGraph::FromJsonText(Controller, "Test/Human");
        object = harness.Create("Human");
        animator = object->AddComponent<engine::Animator>();
        // Must come before the OverrideAnimator is added, because that component takes over the
        // controller it finds on the Animator when it wakes.
        animator->SetController(controller.get());
        overrides = object->AddComponent<OverrideAnimator>();
    }
    // Gives null when layer 0 plays no clip, so a test can compare the result without checking the
    // list first.
    engine::AnimationClip* FirstClip() const
    {
        std::vector<engine::AnimatorClipWeight> clips = animator->CurrentClips(0);
        return clips.empty() ? nullptr : clips.front().clip;
    }

    testsupport::EngineHarness harness;
    std::unique_ptr<engine::AnimatorGraph> controller;
    engine::SceneObject* object = nullptr;
    engine::Animator* animator = nullptr;
    OverrideAnimator* overrides = nullptr;
};
} // namespace

TEST_F(OverrideAnimatorTest, waking_puts_an_override_layer_over_the_authored_controller)
{
    EXPECT_EQ(overrides->_runtimeAnimatorController, controller.get());
    ASSERT_NE(overrides->_animatorOverrideController, nullptr);
    EXPECT_EQ(animator->Controller(), overrides->_animatorOverrideController.get());
    ASSERT_EQ(overrides->_clipOverrides.size(), 2u); // one pair per distinct authored clip
    EXPECT_EQ(overrides->_clipOverrides[0].original->Name(), "Walk");
    // Until a clip is overridden, its pair maps it to itself, so waking alone changes nothing that
    // plays.
    EXPECT_EQ(overrides->_clipOverrides[0].replacement, overrides->_clipOverrides[0].original);
    EXPECT_EQ(static_cast<engine::AnimationClip*>(overrides->_clipOverrides["Aim"])->Name(), "Aim");
}

TEST_F(OverrideAnimatorTest, a_clip_replaces_every_use_of_the_authored_clip_of_its_name)
{
    engine::AnimationClip walk2("Walk", 2, true);
    overrides->OverrideController({&walk2});
    EXPECT_EQ(FirstClip(), &walk2);
    animator->Play("Stroll", 0);
    EXPECT_EQ(FirstClip(), &walk2);
    // The replacement brings its own length: 2 s where the authored clip has 1 s.
    EXPECT_FLOAT_EQ(animator->CurrentState(0).length, 2);
    animator->Play("Aim", 0);
    EXPECT_EQ(FirstClip()->Name(), "Aim");
}

TEST_F(OverrideAnimatorTest, a_clip_whose_name_matches_no_authored_clip_changes_nothing)
{
    engine::AnimationClip run("Run", 3, true);
    engine::AnimationClip* before = FirstClip();
    overrides->OverrideController({&run});
    EXPECT_EQ(FirstClip(), before);
    // Looking up a name that has no pair gives null, and the unmatched clip was not added to the
    // list.
    EXPECT_EQ(static_cast<engine::AnimationClip*>(overrides->_clipOverrides["Run"]), nullptr);
    // The const reference selects the const lookup, which must find the same clip.
    const AnimationClipOverrides& list = overrides->_clipOverrides;
    EXPECT_EQ(list["Walk"], before);
}

// The controller is back right after Destroy, before another frame runs. The frame that follows
// shows that the Animator still plays a clip once the component is gone.
TEST_F(OverrideAnimatorTest, removing_the_component_gives_the_animator_back_its_authored_controller)
{
    engine::Destroy(overrides);
    EXPECT_EQ(animator->Controller(), controller.get());
    harness.Frame();
    EXPECT_NE(FirstClip(), nullptr);
}

// At the time of the copy, the source's Animator runs on the source's override controller. The
// copy must still find the authored controller beneath it instead of stacking a second layer on
// the first. Destroying the source then proves that the copy plays from an override controller of
// its own.
TEST_F(OverrideAnimatorTest, a_copy_of_a_live_object_layers_over_the_authored_controller)
{
    engine::SceneObject* copy = engine::Instantiate(object);
    auto* copied = copy->GetComponent<OverrideAnimator>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->_runtimeAnimatorController, controller.get());
    engine::Destroy(object);
    harness.Frame();
    EXPECT_EQ(copy->GetComponent<engine::Animator>()->Controller(), copied->_animatorOverrideController.get());
    EXPECT_NE(copy->GetComponent<engine::Animator>()->CurrentClips(0).front().clip, nullptr);
}
