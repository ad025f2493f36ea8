// The input scripts' fire step in the arena: it ends with its target's death, not with the target leaving play.
#include "gameplay/ArenaHarness.h"

#include "engine/core/Find.h"
#include "engine/input/Input.h"
#include "gameplay/actors/Zombie.h"
#include "ui/hud/WalkDriver.h"

#include <gtest/gtest.h>

using gameplaytest::ArenaHarness;

namespace
{
/// One frame of a fire step at `target`: its first (`first`) or the last that only lifts its finger (`stop`).
engine::InputScript::Drive Fire(const std::string& target, bool first, bool stop)
{
    engine::InputScript::Step step;
    step.kind = "fire";
    step.target = target;
    step.first = first;
    step.stop = stop;
    return DriveScriptStep(step);
}
} // namespace

TEST(FireStep, a_target_taken_out_of_play_alive_is_no_kill_and_its_death_is_one)
{
    ArenaHarness arena;
    arena.Seconds(0.5f);
    Zombie& target = *engine::FindFirst<Zombie>();
    ASSERT_EQ(target.GetSceneObject()->Name(), "Target");
    const std::string name = "Target";
    EXPECT_FALSE(Fire(name, true, false).done);
    arena.Frame();
    ASSERT_EQ(engine::Input::TouchCount(), 1) << "in sight: the thumb holds the fire button";
    target.GetSceneObject()->SetActive(false);
    const engine::InputScript::Drive away = Fire(name, false, false);
    EXPECT_FALSE(away.done);
    EXPECT_EQ(away.refusal, "");
    arena.Frame();
    target.GetSceneObject()->SetActive(true);
    arena.Frame();
    Fire(name, false, false); // picked again
    target.hp = 0;
    EXPECT_TRUE(Fire(name, false, false).done);
    Fire(name, false, true);
}
