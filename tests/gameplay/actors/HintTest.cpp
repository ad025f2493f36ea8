// The hint screen in the arena: the toast's timing and the confirmation's two answers.
#include "gameplay/ArenaHarness.h"

#include "ui/popups/UIHint.h"

#include <gtest/gtest.h>

using gameplaytest::ArenaHarness;

TEST(ArenaHint, a_toast_hides_2_seconds_after_its_latest_call)
{
    ArenaHarness arena;
    arena.Seconds(2.5f); // past the start fade, which ends in the toast "playHint"
    UIHint& hint = *UIHint::Instance();
    hint.Show2("first");
    arena.Seconds(1.5f);
    hint.Show2("second");
    arena.Seconds(1.0f);
    EXPECT_TRUE(hint.show2->OwnActive());
    EXPECT_EQ(hint.content2->GetText(), "second");
    arena.Seconds(1.1f);
    EXPECT_FALSE(hint.show2->OwnActive());
}

TEST(ArenaHint, confirming_runs_only_the_latest_action_once_and_backing_out_runs_none)
{
    ArenaHarness arena;
    arena.Frames(2);
    UIHint& hint = *UIHint::Instance();
    int first = 0, second = 0;
    hint.Show1("a", [&] { ++first; });
    hint.Show1("b", [&] { ++second; });
    hint.confirm1->onClick.Invoke();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(hint.show1->OwnActive());
    hint.Show1("c", [&] { ++first; });
    hint.cancel1->onClick.Invoke();
    EXPECT_EQ(first, 0);
    EXPECT_FALSE(hint.show1->OwnActive());
}
