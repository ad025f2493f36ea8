/*
 * Switches scenes through ScenesManager, at once or in the background, and checks which entities,
 * managers and callbacks survive the switch. The fixture starts in the scene Run, and the tests
 * move on to Menu or Big, mostly letting a harness frame carry out the change. A background load
 * goes through LoadAsync, which holds the finished scene, and IntoScene, which lets it in. Probe
 * call records and the engine log show the order of events.
 */
#include "framework/managers/ScenesManager.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "tests/framework/ClosureWatch.h"
#include "tests/framework/FrameworkProbes.h"

#include <gtest/gtest.h>

using namespace probes;
using Strings = std::vector<std::string>;

namespace
{
// Enough roots that a background load takes several polls.
std::string RunScene()
{
    std::string objects;
    for (int i = 0; i < 12; ++i)
        objects += std::string(i ? "," : "") + R"({"name": "run)" + std::to_string(i) +
                   R"(", "components": [{"type": "WorldProbe", "label": "run"}]})";
    // The hud is a screen and is counted among uiEntities, so a run scene gives 12 plain entities
    // and not 13.
    objects += R"(, {"name": "hud", "components": [{"type": "ProbeScreen", "label": "hud"}]})";
    return R"({"format": 1, "objects": [)" + objects + "]}";
}

class ScenesManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::SceneManager::RegisterSceneText("Run", RunScene());
        engine::SceneManager::RegisterSceneText("Big", RunScene());
        engine::SceneManager::RegisterSceneText("Menu", R"({"format": 1, "objects": [
            {"name": "menu", "components": [{"type": "WorldProbe", "label": "menu"}]},
            {"name": "main", "components": [{"type": "ProbeScreen", "label": "main"}]}]})");
        // Run is loaded before the harness starts, so its objects are already there when the world
        // starts up.
        engine::SceneManager::LoadNow("Run");
        harness.Start();
        manager = ScenesManager::Instance();
        ProbeManager::Instance();
    }
    WorldHarness harness;
    ScenesManager* manager = nullptr;
};
} // namespace

TEST_F(ScenesManagerTest, load_replaces_the_run_entities_with_the_menu_ones_and_keeps_every_manager)
{
    std::vector<WorldEntity*> managers;
    for (const auto& ref : harness.GetWorld().managerEntities)
        managers.push_back(ref.Get());
    // Start-up calls are dropped, so the lists below hold only what the load and its frame caused.
    Calls().clear();
    manager->Load("Menu");
    harness.Frame();
    World& world = harness.GetWorld();
    EXPECT_EQ(Labels(world.entities), (Strings{"menu"}));
    EXPECT_EQ(Labels(world.uiEntities), (Strings{"main"}));
    // There is no EntityOnUpdate here: the new entity is set up in this frame but not yet updated.
    EXPECT_EQ(CallsOf("menu"), (Strings{"EntityOnInitialize", "EntityOnAwake", "EntityOnStart"}));
    std::vector<WorldEntity*> after;
    for (const auto& ref : world.managerEntities)
        after.push_back(ref.Get());
    // Comparing pointers shows that the same manager objects remain, in the same order, and were
    // not rebuilt.
    EXPECT_EQ(after, managers);
    // The update comes before the scene switch. The unload then releases the manager and the load
    // initialises it again, without a second awake or start.
    EXPECT_EQ(CallsOf("m"), (Strings{"EntityOnUpdate", "Release", "EntityOnInitialize"}));
    Strings texts;
    for (const auto& entry : engine::Log::Recent())
        texts.push_back(entry.text);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Unloaded"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Loaded"), texts.end());
}

TEST_F(ScenesManagerTest, the_loaded_callback_runs_once_after_each_unload_and_once_after_each_load)
{
    Strings seen;
    // One callback serves both moments, so it tells them apart by whether the world holds
    // entities.
    manager->onLoadedCallback = [&] { seen.push_back(World::instance->entities.empty() ? "unloaded" : "loaded"); };
    manager->Load("Menu");
    harness.Frame();
    EXPECT_EQ(seen, (Strings{"unloaded", "loaded"}));
}

TEST_F(ScenesManagerTest, load_async_reports_rising_progress_ending_at_one_and_holds_until_into_scene)
{
    std::vector<float> progress;
    manager->LoadAsync("Big", [&](float p) { progress.push_back(p); });
    // No frame has run yet, so the reports must all have come from inside LoadAsync.
    ASSERT_GE(progress.size(), 3u);
    EXPECT_EQ(progress.back(), 1.0f);
    for (std::size_t i = 1; i < progress.size(); ++i)
        EXPECT_LE(progress[i - 1], progress[i]);
    for (float p : progress)
        EXPECT_TRUE(p >= 0.0f && p <= 1.0f) << p;
    // The load is already complete, yet frames alone do not activate it.
    harness.Frames(3);
    EXPECT_EQ(engine::SceneManager::ActiveScene()->Name(), "Run");
    manager->IntoScene();
    harness.Frame();
    EXPECT_EQ(engine::SceneManager::ActiveScene()->Name(), "Big");
    // These are the twelve run probes; the hud is kept in the other list.
    EXPECT_EQ(harness.GetWorld().entities.size(), 12u);
}

TEST_F(ScenesManagerTest, load_async_without_a_callback_holds_the_load_and_reports_nothing)
{
    manager->LoadAsync("Menu");
    ASSERT_NE(manager->PendingLoad(), nullptr);
    EXPECT_FALSE(manager->PendingLoad()->allowActivation);
    harness.Frames(2);
    EXPECT_EQ(engine::SceneManager::ActiveScene()->Name(), "Run");
}

TEST_F(ScenesManagerTest, into_scene_without_a_held_load_does_nothing)
{
    manager->IntoScene();
    harness.Frame();
    EXPECT_EQ(engine::SceneManager::ActiveScene()->Name(), "Run");
    EXPECT_EQ(manager->PendingLoad(), nullptr);
}

TEST_F(ScenesManagerTest, load_async_of_an_unknown_scene_reports_nothing_and_holds_nothing)
{
    std::vector<float> progress;
    manager->LoadAsync("Nowhere", [&](float p) { progress.push_back(p); });
    // Not even a starting 0 is reported when the scene name is unknown.
    EXPECT_TRUE(progress.empty());
    EXPECT_EQ(manager->PendingLoad(), nullptr);
    EXPECT_EQ(engine::Log::Recent().back().kind, engine::LogKind::Error);
    manager->IntoScene();
    harness.Frame();
    EXPECT_EQ(engine::SceneManager::ActiveScene()->Name(), "Run");
}

TEST_F(ScenesManagerTest, the_manager_stops_listening_once_destroyed)
{
    engine::Destroy(manager->GetSceneObject());
    harness.Frame(); // frees it
    engine::SceneManager::LoadNow("Menu");
    // Menu alone adds one plain entity. More than one means the entities of Run are still listed
    // beside it.
    EXPECT_TRUE(World::instance->entities.size() > 1u); // not released: nobody listened
}

TEST_F(ScenesManagerTest, a_one_shot_loaded_callback_that_clears_itself_runs_to_its_end)
{
    probes::ClosureWatch watch;
    // The closure empties the slot it is called from, which destroys the stored function while it
    // is still running.
    manager->onLoadedCallback = probes::ClearsItself(manager->onLoadedCallback, watch);
    watch.Release();
    manager->Load("Menu");
    // The callback is due after the unload and again after the load. By the second time the slot
    // is empty, and that must be harmless.
    harness.Frame();
    EXPECT_TRUE(watch.Survived());
    EXPECT_FALSE(manager->onLoadedCallback);
}
