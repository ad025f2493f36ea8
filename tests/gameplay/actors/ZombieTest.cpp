// Zombies frame by frame in the run scene, in a quiet corner where the test places them: types, damage and death,
// noticing the player by noise, chase, strike and eat, and the shriek.
#include "gameplay/RunHarness.h"

#include "framework/components/AnimaComponent.h"
#include "gameplay/actors/ZombieBoss.h"
#include "gameplay/actors/ZombieBossShriek.h"
#include "gameplay/actors/ZombieMoveComponent.h"

#include <gtest/gtest.h>

#include <cmath>

using gameplaytest::RunHarness;

namespace
{
/// A record at `offset`, streamed in by the next frame; the zombie it got.
Zombie& Spawn(RunHarness& run, engine::Vector3 offset, const std::string& state = "Tour", int type = 3, int list = 0)
{
    const std::size_t i = RunHarness::AddRecord(offset, state, type, list);
    run.Frame();
    Zombie* zombie = RunHarness::Record(i, list).zombie.Get();
    EXPECT_NE(zombie, nullptr);
    return *zombie;
}

/// The player's noise where the test puts it (it drifts back toward its resting value over the next frames).
void HoldNoise(float noise)
{
    RunHarness::player().noise = noise;
}
} // namespace

TEST(Zombie, a_new_type_shows_its_model_and_takes_its_hit_points_and_speed_but_not_hp)
{
    RunHarness run;
    Zombie& z = Spawn(run, {20, 0, 0}, "Tour", 3);
    engine::Transform* t = z.GetTransform();
    EXPECT_TRUE(t->Child(4)->GetSceneObject()->OwnActive());
    EXPECT_EQ(z.hp, 100);
    z.hp = 60;
    z.SetType(15);
    EXPECT_FALSE(t->Child(4)->GetSceneObject()->OwnActive());
    EXPECT_TRUE(t->Child(16)->GetSceneObject()->OwnActive());
    EXPECT_EQ(z.maxHP, 200);
    EXPECT_FLOAT_EQ(z.moveComponent->moveSpeed, 4.5f);
    EXPECT_EQ(z.hp, 60);
    // The kinds' tables: 50 ordinary types, three bosses, one shriek boss.
    EXPECT_EQ(Zombie::TypeInfosOf(0).size(), 50u);
    EXPECT_EQ(Zombie::TypeInfosOf(0)[39].maxHP, 400);
    EXPECT_FLOAT_EQ(Zombie::TypeInfosOf(0)[39].runSpeed, 4.3f);
    EXPECT_EQ(Zombie::TypeInfosOf(1)[2].maxHP, 1300);
    EXPECT_EQ(Zombie::TypeInfosOf(2)[0].maxHP, 500);
    EXPECT_FLOAT_EQ(Zombie::TypeInfosOf(2)[0].runSpeed, 3.5f);
}

TEST(Zombie, a_killing_blow_grants_the_types_full_hit_points_once_and_the_death_ends_the_record_after_10_seconds)
{
    RunHarness run;
    Zombie& z = Spawn(run, {20, 0, 0}, "Tour", 0);
    auto recorded = [&z]
    {
        for (const Map::ZombieInfo& info : RunHarness::map()._zombies)
            if (info.zombie.Get() == &z)
                return true;
        return false;
    };
    GameData::exp = 0;
    z.InjuredHP(1000, true, &RunHarness::player());
    EXPECT_EQ(z.hp, -850);
    EXPECT_EQ(GameData::exp, 150);
    EXPECT_EQ(RunHarness::State(z), "Die");
    z.InjuredHP(50, true, nullptr);
    EXPECT_EQ(z.hp, -850);
    EXPECT_EQ(GameData::exp, 150);
    run.Seconds(9.9f);
    EXPECT_TRUE(recorded());
    run.Seconds(0.2f);
    EXPECT_FALSE(recorded());
    EXPECT_FALSE(z.active);
    EXPECT_FALSE(z.isInit);
    EXPECT_EQ(RunHarness::map()._zombiePool->Count(), 1u);
}

TEST(Zombie, a_hit_shows_a_reaction_then_the_zombie_runs_but_sleepers_and_bosses_never_react)
{
    RunHarness run;
    HoldNoise(1);
    Zombie& walker = Spawn(run, {20, 0, 0}, "Tour", 3);
    Zombie& sleeper = Spawn(run, {-20, 0, 0}, "Sleep", 3);
    Zombie& boss = Spawn(run, {0, 0, 20}, "Tour", 0, 1);
    Zombie& shriek = Spawn(run, {0, 0, -20}, "Tour", 0, 2);
    run.Frame();
    for (int hit = 0; hit < 3; ++hit)
    {
        for (Zombie* z : {&walker, &sleeper, &boss, &shriek})
            z->InjuredHP(5, false, nullptr);
        run.Frames(4);
        EXPECT_EQ(RunHarness::State(walker), "Hit");
        EXPECT_EQ(RunHarness::State(sleeper), "Sleep");
        EXPECT_EQ(RunHarness::State(boss), "Tour");
        EXPECT_EQ(RunHarness::State(shriek), "Tour");
    }
    EXPECT_EQ(sleeper.hp, 85);
    EXPECT_EQ(boss.hp, 685);
    // The hit clip is 0.8 s; at 0.7 of it the reaction gives way to "Run" (without a target, "Tour" next).
    EXPECT_TRUE(run.Until([&] { return RunHarness::State(walker) != "Hit"; }, 0.6f));
    EXPECT_EQ(RunHarness::State(walker), "Run");
}

TEST(Zombie, notices_the_player_by_noise_asleep_at_3_and_wandering_at_15_times_it)
{
    struct Case
    {
        const char* state;
        float noise, distance;
        bool noticed;
    };
    const Case cases[] = {
        {"Tour", 1, 14.5f, true},   {"Tour", 1, 15.5f, false},   {"Tour", 2, 29.5f, true}, {"Tour", 2, 30.5f, false},
        {"Tour", 0.5f, 7.2f, true}, {"Tour", 0.5f, 7.8f, false}, {"Sleep", 1, 2.7f, true}, {"Sleep", 1, 3.3f, false},
        {"Sleep", 2, 5.7f, true},   {"Sleep", 2, 6.3f, false},
    };
    for (const Case& c : cases)
    {
        RunHarness run;
        HoldNoise(c.noise);
        Zombie& z = Spawn(run, {c.distance, 0, 0}, c.state);
        for (int f = 0; f < 3; ++f)
        {
            RunHarness::player().noise = c.noise;
            run.Frame();
        }
        EXPECT_EQ(static_cast<bool>(z.targetCharacter), c.noticed)
            << c.state << " noise " << c.noise << " at " << c.distance;
    }
}

TEST(Zombie, a_woken_sleeper_stands_up_before_it_runs)
{
    RunHarness run;
    HoldNoise(1);
    Zombie& z = Spawn(run, {2, 0, 0}, "Sleep");
    z.animaType = 1; // the walking set stands up; crawlers leave at once
    run.Frames(2);
    ASSERT_TRUE(z.targetCharacter);
    EXPECT_EQ(z.animator->CurrentState(0).Name(), "SleepUp");
    run.Seconds(1.2f); // "SleepUp" lasts 1.5 s
    EXPECT_EQ(RunHarness::State(z), "Sleep");
    EXPECT_TRUE(run.Until([&] { return RunHarness::State(z) == "Run" || RunHarness::State(z) == "Attack"; }, 1.0f));
}

TEST(Zombie, chases_strikes_for_15_to_29_and_eats_the_dead_player)
{
    RunHarness run;
    HoldNoise(1);
    Player& p = RunHarness::player();
    Zombie& z = Spawn(run, {6, 0, 0});
    ASSERT_TRUE(run.Until([&] { return RunHarness::State(z) == "Attack"; }, 4));
    EXPECT_LT((z.GetTransform()->Position() - p.GetTransform()->Position()).Length(), 1.0f);
    int last = p.hp;
    int blows = 0;
    for (float t = 0; t < 12 && p.hp > 0; t += RunHarness::Step)
    {
        run.Frame();
        if (p.hp == last)
            continue;
        const int blow = last - p.hp;
        EXPECT_GE(blow, p.hp > 0 ? 15 : 1);
        EXPECT_LE(blow, 29);
        last = p.hp;
        ++blows;
    }
    EXPECT_EQ(p.hp, 0);
    EXPECT_GE(blows, 4);
    EXPECT_TRUE(run.Until([&] { return RunHarness::State(z) == "Eat"; }, 3));
    EXPECT_EQ(z.audioSource->Clip(), z.eatClip);
}

TEST(Zombie, each_swing_strikes_once_at_03_of_its_clip)
{
    RunHarness run;
    HoldNoise(1);
    Player& p = RunHarness::player();
    Zombie& z = Spawn(run, {3, 0, 0});
    ASSERT_TRUE(run.Until([&] { return RunHarness::State(z) == "Attack"; }, 4));
    const std::string clip = z.fsmComponent->_attackName;
    int blows = 0;
    int swings = 1;
    float lastTime = z.animaComponent->PlayTime(clip, 0);
    for (float t = 0; t < 12; t += RunHarness::Step)
    {
        p.hp = 100; // a still player who never dies
        run.Frame();
        const float now = z.animaComponent->PlayTime(clip, 0);
        if (now < lastTime)
            ++swings;
        lastTime = now;
        if (p.hp < 100)
        {
            ++blows;
            // The blow lands as the swing passes 0.3, never at its start.
            EXPECT_GE(now - std::floor(now), 0.3f);
            EXPECT_LT(now - std::floor(now), 0.4f);
        }
    }
    // A 1.2 s swing: about ten in 12 s, the last one maybe before its blow.
    EXPECT_GE(swings, 9);
    EXPECT_LE(blows, swings);
    EXPECT_GE(blows, swings - 1);
}

TEST(Zombie, a_chaser_is_never_put_away_but_drops_a_target_beyond_50_and_is_put_away_where_it_stood)
{
    RunHarness run;
    HoldNoise(1);
    const std::size_t i = RunHarness::AddRecord({10, 0, 0});
    run.Frame();
    Zombie& z = *RunHarness::Record(i).zombie.Get();
    z.targetCharacter = &RunHarness::player();
    ASSERT_TRUE(run.Until([&] { return RunHarness::State(z) == "Run"; }, 1));
    // The record lies beyond 40 but the zombie has a target: it stays and runs after the player.
    RunHarness::MovePlayer(RunHarness::Quiet + engine::Vector3{-35, 0, 0});
    run.Frames(8);
    EXPECT_TRUE(z.active);
    EXPECT_EQ(RunHarness::Record(i).zombie.Get(), &z);
    // Beyond 50 the target is dropped, and the next frame the streaming puts the zombie away where it stood.
    RunHarness::MovePlayer(RunHarness::Quiet + engine::Vector3{-90, 0, 0});
    run.Frame();
    EXPECT_FALSE(z.targetCharacter);
    const engine::Vector3 stood = z.GetTransform()->Position();
    run.Frame();
    EXPECT_FALSE(z.active);
    EXPECT_FALSE(RunHarness::Record(i).zombie);
    EXPECT_LT((RunHarness::Record(i).pos - stood).Length(), 0.5f);
}

TEST(Zombie, the_shriek_gives_its_target_to_every_zombie_within_40_of_the_player_the_dead_too)
{
    RunHarness run;
    HoldNoise(1);
    Zombie& walker = Spawn(run, {30, 0, 0});
    Zombie& dead = Spawn(run, {0, 0, 25});
    Zombie& sleeper = Spawn(run, {-25, 0, 0}, "Sleep");
    Zombie& boss = Spawn(run, {0, 0, -30}, "Tour", 0, 1);
    dead.InjuredHP(1000, false, nullptr);
    Zombie& shriek = Spawn(run, {6, 0, 6}, "Tour", 0, 2);
    run.Frames(2);
    ASSERT_TRUE(shriek.targetCharacter); // noticed at 15
    EXPECT_FALSE(walker.targetCharacter);
    ASSERT_TRUE(run.Until([&] { return RunHarness::State(shriek) == "Attack"; }, 2));
    for (Zombie* z : {&walker, &dead, &sleeper, &boss})
        EXPECT_EQ(z->targetCharacter.Get(), &RunHarness::player());
    // The shriek boss never strikes: it stays, shrieking every 5 seconds while the player is within 10.
    const int hp = RunHarness::player().hp;
    walker.targetCharacter = nullptr;
    run.Seconds(5.1f);
    EXPECT_EQ(RunHarness::State(shriek), "Attack");
    EXPECT_TRUE(walker.targetCharacter);
    EXPECT_TRUE(sleeper.targetCharacter);
    EXPECT_GE(RunHarness::player().hp, hp - 4 * 29); // only the others strike
}
