// The player in the arena: start, needs, damage and death.
#include "gameplay/ArenaHarness.h"

#include "gameplay/actors/PlayerFsmComponent.h"
#include "gameplay/combat/Gun.h"

#include <gtest/gtest.h>

using gameplaytest::ArenaHarness;

TEST(ArenaPlayer, starts_unarmed_with_both_saved_guns_holstered_and_no_error)
{
    ArenaHarness arena;
    arena.Frames(2);
    Player& p = ArenaHarness::player();
    ASSERT_TRUE(p.gun1Weapon);
    ASSERT_TRUE(p.gun2Weapon);
    EXPECT_FALSE(p.curWeapon);
    EXPECT_EQ(p.hp, 100);
    EXPECT_EQ(p.gun1Weapon->fillBullet, 30);
    EXPECT_EQ(p.gun1Weapon->GetSurpluBullet(), 60);
    EXPECT_EQ(ArenaHarness::Errors(), 0);
    for (const auto& e : engine::Log::Recent())
        if (e.kind >= engine::LogKind::Warning)
            ADD_FAILURE() << e.text;
}
