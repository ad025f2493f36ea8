/*
 * Checks how long routines started on the coroutine manager live, compared with routines started
 * on a scene object. Each test starts a delayed increment, disturbs it by a deactivation or a
 * scene change, lets time pass and reads the counter. A routine on the manager survives the first
 * but not the second.
 */
#include "framework/managers/CoroutineManager.h"
#include "engine/core/SceneManager.h"
#include "framework/managers/ScenesManager.h"
#include "tests/framework/FrameworkProbes.h"

#include <gtest/gtest.h>

namespace
{
engine::Routine After(float seconds, int* done)
{
    co_await engine::Wait(seconds);
    // Reached only if the wait runs to its end, so an unchanged counter means the routine was cut
    // off.
    ++*done;
}

class CoroutineManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        projectile = harness.Create("Bullet")->AddComponent<engine::Script>();
        harness.Start();
        ScenesManager::Instance();
    }
    probes::WorldHarness harness;
    engine::Script* projectile = nullptr;
};
} // namespace

TEST_F(CoroutineManagerTest, a_routine_started_for_a_projectile_outlives_the_projectiles_deactivation)
{
    int onManager = 0;
    int onProjectile = 0;
    CoroutineManager::Instance()->Coroutine(After(1, &onManager));
    projectile->StartRoutine(After(1, &onProjectile));
    projectile->GetSceneObject()->SetActive(false);
    harness.Simulate(1.1f);
    EXPECT_EQ(onManager, 1);
    EXPECT_EQ(onProjectile, 0); // a routine on its own object ends with the deactivation
}

TEST_F(CoroutineManagerTest, a_routine_still_running_at_a_scene_change_no_longer_runs)
{
    int done = 0;
    engine::RoutineHandle handle = CoroutineManager::Instance()->Coroutine(After(1, &done));
    EXPECT_TRUE(handle.Running());
    harness.Simulate(0.5f);
    engine::SceneManager::CreateEmpty("Next");
    harness.Frame();
    EXPECT_FALSE(handle.Running());
    // Together with the 0.5 s before the change this exceeds the 1 s wait, so a surviving routine
    // would have counted by now.
    harness.Simulate(1);
    EXPECT_EQ(done, 0);
    CoroutineManager::Instance()->Coroutine(After(0.25f, &done)); // the manager runs routines of the new scene
    harness.Simulate(0.5f);
    EXPECT_EQ(done, 1);
}
