/*
 * Checks the world that drives all entities: its start-up with hooks, the initialise, awake and
 * start passes, the update and late walks of each frame, release, and behaviour across scene
 * changes. Entities, screens and managers are kept in three lists, and most tests read either
 * those lists or the sequence of calls recorded by the probes. Objects are added through the
 * harness before Start(), so the order of the Add calls is the order in which the passes visit
 * them.
 */
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "framework/managers/ScenesManager.h"
#include "framework/world/WorldInitialize.h"
#include "tests/framework/FrameworkProbes.h"

#include <gtest/gtest.h>

#include <map>

using namespace probes;
using Strings = std::vector<std::string>;

namespace
{
// The hooks have no way to reach the fixture, so they record their runs in this shared list;
// SetUp() empties it for each test.
Strings& HookRuns()
{
    static Strings runs;
    return runs;
}

class FirstHook : public WorldInitialize
{
    ENGINE_TYPE(FirstHook, WorldInitialize)
public:
    void Initialize() override { HookRuns().push_back("FirstHook"); }
};

// Derives from another hook on purpose: both must run once each, the base neither replaced by the
// derived class nor run twice because of it.
class SecondHook : public FirstHook
{
    ENGINE_TYPE(SecondHook, FirstHook)
public:
    void Initialize() override { HookRuns().push_back("SecondHook"); }
};

// FailingHook is registered for every test of the fixture, so it has to stay quiet unless a test
// sets this flag; SetUp() clears it again.
bool g_failHook = false;
class FailingHook : public WorldInitialize
{
    ENGINE_TYPE(FailingHook, WorldInitialize)
public:
    void Initialize() override
    {
        if (g_failHook)
            throw engine::InvalidOperationError("start-up hook failed");
    }
};

class WorldTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The order of these calls is the order in which the hooks are expected to run.
        engine::TypeRegistry::Register<FirstHook>();
        engine::TypeRegistry::Register<SecondHook>();
        engine::TypeRegistry::Register<FailingHook>();
        HookRuns().clear();
        g_failHook = false;
    }
    WorldHarness harness;
};
} // namespace

TEST_F(WorldTest, start_up_makes_a_kept_world_and_runs_every_hook_once_in_registration_order)
{
    harness.Start();
    ASSERT_TRUE(World::instance);
    engine::SceneObject* object = World::instance->GetSceneObject();
    EXPECT_EQ(object->Name(), "World");
    EXPECT_TRUE(object->GetScene()->IsKeptSet());
    EXPECT_EQ(HookRuns(), (Strings{"FirstHook", "SecondHook"}));
}

TEST_F(WorldTest, a_failing_start_up_hook_is_reported_and_start_up_goes_on_with_a_kept_world)
{
    // The throwing hook is registered last, so both others have run by then. What the failure must
    // not stop is the work that follows: the entity passes and keeping the world across scenes.
    g_failHook = true;
    harness.Add<WorldProbe>("a");
    EXPECT_NO_THROW(harness.Start());
    ASSERT_EQ(testsupport::EngineHarness::LogCount(engine::LogKind::Error), 1);
    EXPECT_EQ(engine::Log::Recent().back().text, "start-up hook failed");
    EXPECT_EQ(HookRuns(), (Strings{"FirstHook", "SecondHook"}));
    EXPECT_EQ(CallsOf("a"), (Strings{"EntityOnInitialize", "EntityOnAwake", "EntityOnStart"}));
    ASSERT_TRUE(World::instance);
    EXPECT_TRUE(World::instance->GetSceneObject()->GetScene()->IsKeptSet());
    // A world left in the ordinary scene would be gone after this change of scene.
    engine::SceneManager::CreateEmpty("Next");
    harness.Frame();
    EXPECT_TRUE(World::instance);
}

struct FailingStep
{
    // Used three ways: as the start of the expected error text, as the suffix of the test name,
    // and to tell the cases apart. It must therefore match the thrown message and hold only
    // characters that GoogleTest allows in names.
    const char* hook;
    // Installs an action on the probe that throws when the pass in question reaches it.
    void (*fail)(WorldProbe& probe);
};

class WorldFailingStepTest : public WorldTest, public ::testing::WithParamInterface<FailingStep>
{
};

TEST_P(WorldFailingStepTest, an_entity_failing_in_a_pass_is_reported_and_the_entities_after_it_still_wake_and_start)
{
    WorldProbe* a = harness.Add<WorldProbe>("a");
    harness.Add<WorldProbe>("b");
    // The failure goes into the entity added first, so that b comes after it in each pass.
    GetParam().fail(*a);
    EXPECT_NO_THROW(harness.Start());
    ASSERT_EQ(testsupport::EngineHarness::LogCount(engine::LogKind::Error), 1);
    EXPECT_EQ(engine::Log::Recent().back().text, std::string(GetParam().hook) + " failed");
    EXPECT_EQ(CallsOf("b"), (Strings{"EntityOnInitialize", "EntityOnAwake", "EntityOnStart"}));
    Calls().clear();
    // Only b is checked from here on; the test leaves open how the failed entity behaves in later
    // frames.
    harness.Frame();
    EXPECT_EQ(CallsOf("b"), (Strings{"EntityOnUpdate", "EntityOnLateUpdate"}));
}

// The lambdas capture nothing, which is what lets them convert to the plain function pointer in
// FailingStep.
INSTANTIATE_TEST_SUITE_P(
    Passes, WorldFailingStepTest,
    ::testing::Values(
        FailingStep{"initialize", [](WorldProbe& p)
                    { p.actions.onInitialize = [](WorldProbe&) { throw engine::FormatError("initialize failed"); }; }},
        FailingStep{"awake", [](WorldProbe& p)
                    { p.actions.onAwake = [](WorldProbe&) { throw engine::FormatError("awake failed"); }; }},
        FailingStep{"start", [](WorldProbe& p)
                    { p.actions.onStart = [](WorldProbe&) { throw engine::FormatError("start failed"); }; }}),
    [](const ::testing::TestParamInfo<FailingStep>& info) { return std::string(info.param.hook); });

TEST_F(WorldTest, every_entity_registers_before_any_wakes_and_every_active_one_wakes_before_any_starts)
{
    harness.Add<WorldProbe>("a");
    harness.Add<WorldProbe>("b");
    harness.Add<ProbeScreen>("s");
    harness.Start();
    EXPECT_EQ(Calls(),
              (Strings{"a.EntityOnInitialize", "b.EntityOnInitialize", "s.EntityOnInitialize", "a.EntityOnAwake",
                       "b.EntityOnAwake", "s.EntityOnAwake", "a.EntityOnStart", "b.EntityOnStart", "s.EntityOnStart"}));
    // Screens share the three start-up passes with the other entities but are filed in a list of
    // their own.
    EXPECT_EQ(Labels(harness.GetWorld().entities), (Strings{"a", "b"}));
    EXPECT_EQ(Labels(harness.GetWorld().uiEntities), (Strings{"s"}));
}

TEST_F(WorldTest, an_inactive_entity_is_registered_with_its_components_but_neither_wakes_nor_starts)
{
    WorldProbe* sleeper = harness.Add<WorldProbe>("z", false);
    sleeper->components = {"ProbeComponent"};
    harness.Start();
    EXPECT_EQ(CallsOf("z"), (Strings{"EntityOnInitialize"}));
    EXPECT_EQ(sleeper->GetComponents().size(), 1u);
    EXPECT_TRUE(World::Contains(harness.GetWorld().entities, sleeper));
    // Two frames show that the walks do not wake the sleeper later either; only enabling it would.
    harness.Frames(2);
    EXPECT_EQ(CallsOf("z"), (Strings{"EntityOnInitialize"}));
}

TEST_F(WorldTest, the_awake_pass_reads_active_afresh_so_an_entity_disabled_by_another_is_skipped)
{
    WorldProbe* a = harness.Add<WorldProbe>("a");
    WorldProbe* b = harness.Add<WorldProbe>("b");
    // a wakes first and switches b off before the pass gets there. A pass that had noted the
    // active entities beforehand would still wake b. The disable hook does run, although b never
    // woke.
    a->actions.onAwake = [b](WorldProbe&) { b->EntityDisable(); };
    harness.Start();
    EXPECT_EQ(CallsOf("b"), (Strings{"EntityOnInitialize", "EntityOnDisable"}));
}

TEST_F(WorldTest, each_frame_walks_entities_then_screens_then_managers_and_late_only_entities)
{
    WorldProbe* e = harness.Add<WorldProbe>("e");
    e->components = {"ProbeComponent"};
    harness.Add<ProbeScreen>("s");
    harness.Start();
    ProbeManager::Instance();
    // The manager has just been made and has run its start-up hooks, so the record is cleared to
    // leave only the frame's own calls.
    Calls().clear();
    harness.Frame();
    EXPECT_EQ(Calls(), (Strings{"e.EntityOnUpdate", "c.Update", "s.EntityOnUpdate", "m.EntityOnUpdate",
                                "e.EntityOnLateUpdate", "c.Last"}));
}

TEST_F(WorldTest, pause_stops_the_frame_walks_but_not_the_late_walk)
{
    harness.Add<WorldProbe>("e")->components = {"ProbeComponent"};
    harness.Add<ProbeScreen>("s");
    harness.Start();
    ProbeManager::Instance();
    harness.GetWorld().pause = true;
    Calls().clear();
    harness.Frame();
    // Managers stop as well, so a manager cannot lift the pause from its own EntityOnUpdate.
    EXPECT_EQ(Calls(), (Strings{"e.EntityOnLateUpdate", "c.Last"}));
}

TEST_F(WorldTest, inactive_entities_and_components_are_not_driven)
{
    WorldProbe* off = harness.Add<WorldProbe>("off");
    WorldProbe* on = harness.Add<WorldProbe>("on");
    on->components = {"ProbeComponent"};
    harness.Start();
    // The flags are cleared directly, not through EntityDisable(), so the scene object stays
    // active: the walks go by the flag alone.
    off->active = false;
    on->GetComponents()[0]->active = false;
    Calls().clear();
    harness.Frame();
    EXPECT_EQ(Calls(), (Strings{"on.EntityOnUpdate", "on.EntityOnLateUpdate"}));
}

TEST_F(WorldTest, an_entity_made_during_the_walk_is_driven_in_the_same_frame)
{
    WorldProbe* maker = harness.Add<WorldProbe>("maker");
    harness.Start();
    bool made = false;
    maker->actions.onUpdate = [&](WorldProbe&)
    {
        if (made)
            return;
        made = true;
        WorldProbe* late = harness.Add<WorldProbe>("late");
        // The new entity has to be registered while the walk is still running. The list then reads
        // maker, late, and the walk, which follows the list as it grows, reaches late next.
        late->IsInit();
    };
    Calls().clear();
    harness.Frame();
    EXPECT_EQ(CallsOf("late"), (Strings{"EntityOnInitialize", "EntityOnAwake", "EntityOnStart", "EntityOnUpdate",
                                        "EntityOnLateUpdate"}));
}

TEST(WorldWalkTest, removing_an_entity_at_or_before_the_walk_position_skips_the_next_one_for_that_frame)
{
    // Each row: the entity whose update removes `victim` from the list, and who is then skipped this frame.
    struct Case
    {
        // Take the list a, b, c, d with the walk at position 1, which is b. Removing a leaves b,
        // c, d and removing b leaves a, c, d; either way c moves to position 1, the walk goes on
        // to position 2, and d is next.
        std::string remover, victim, skipped;
    };
    for (const Case& c : {Case{"b", "a", "c"}, Case{"b", "b", "c"}})
    {
        SCOPED_TRACE(c.remover + " removes " + c.victim);
        // A harness for each row, so that the second row starts again with all four entities
        // listed.
        WorldHarness local;
        std::map<std::string, WorldProbe*> probes;
        for (const char* name : {"a", "b", "c", "d"})
            probes[name] = local.Add<WorldProbe>(name);
        local.Start();
        bool once = false;
        probes[c.remover]->actions.onUpdate = [&](WorldProbe&)
        {
            if (!once)
                World::RemoveFirst(World::instance->entities, probes[c.victim]);
            once = true;
        };
        Calls().clear();
        local.Frame();
        Strings updated;
        // Only the update walk is of interest, as the late walk starts afresh on the shortened
        // list. Taking one character works because each label is a single letter.
        for (const std::string& call : Calls())
            if (call.ends_with(".EntityOnUpdate"))
                updated.push_back(call.substr(0, 1));
        // In both rows the victim has had its update before it is removed, so the expected result
        // is a, b, d.
        Strings expected;
        for (const char* name : {"a", "b", "c", "d"})
            if (name != c.skipped)
                expected.push_back(name);
        EXPECT_EQ(updated, expected);
        Calls().clear();
        // The skip lasts one frame: with the list now stable, c gets both of its calls again.
        local.Frame();
        EXPECT_EQ(CallsOf(c.skipped), (Strings{"EntityOnUpdate", "EntityOnLateUpdate"}));
    }
}

TEST_F(WorldTest, an_exception_ends_the_walk_for_the_frame_and_the_next_frame_starts_from_the_first_entity)
{
    WorldProbe* a = harness.Add<WorldProbe>("a");
    harness.Add<WorldProbe>("b");
    harness.Start();
    // Counts the throws still to come: the first update sees 1 and throws, the second sees 0 and
    // passes.
    int failures = 1;
    a->actions.onUpdate = [&](WorldProbe&)
    {
        if (failures-- > 0)
            throw engine::FormatError("broken entity");
    };
    Calls().clear();
    harness.Frame();
    // b loses its update because the walk ended at a, but the late walk is separate and still
    // reaches it.
    EXPECT_EQ(CallsOf("b"), (Strings{"EntityOnLateUpdate"}));
    EXPECT_EQ(engine::Log::Recent().back().text, "broken entity");
    Calls().clear();
    harness.Frame();
    EXPECT_EQ(CallsOf("b"), (Strings{"EntityOnUpdate", "EntityOnLateUpdate"}));
}

TEST_F(WorldTest, destroyed_entities_are_skipped_by_the_walks_and_by_release)
{
    WorldProbe* plain = harness.Add<WorldProbe>("plain");
    harness.Start();
    ProbeManager* manager = ProbeManager::Instance();
    engine::Destroy(manager->GetSceneObject());
    engine::Destroy(plain->GetSceneObject());
    harness.Frame(); // frees both
    EXPECT_EQ(harness.GetWorld().managerEntities.size(), 1u);
    Calls().clear();
    harness.Frame();
    // The manager's entry is still listed although its object is gone, so both the walk and
    // Release() meet it and must make no call on it.
    harness.GetWorld().Release();
    EXPECT_TRUE(Calls().empty());
}

TEST_F(WorldTest, release_empties_entities_and_screens_and_releases_managers_that_stay_listed)
{
    harness.Add<WorldProbe>("e");
    harness.Add<ProbeScreen>("s");
    harness.Start();
    ProbeManager::Instance();
    Calls().clear();
    harness.GetWorld().Release();
    EXPECT_TRUE(harness.GetWorld().entities.empty());
    EXPECT_TRUE(harness.GetWorld().uiEntities.empty());
    // Only the manager gets a Release call; entities and screens are just dropped from their
    // lists.
    EXPECT_EQ(Calls(), (Strings{"m.Release"}));
    EXPECT_EQ(Labels(harness.GetWorld().managerEntities).back(), "ProbeManager");
}

TEST_F(WorldTest, add_entity_and_add_ui_ignore_an_entity_already_listed)
{
    WorldProbe* e = harness.Add<WorldProbe>("e");
    harness.Start();
    World& world = harness.GetWorld();
    world.AddEntity(e);
    // The check for duplicates looks at one list at a time, so e may stand in both lists, but only
    // once in each.
    world.AddUI(e);
    world.AddUI(e);
    EXPECT_EQ(world.entities.size(), 1u);
    EXPECT_EQ(world.uiEntities.size(), 1u);
}

TEST_F(WorldTest, after_a_scene_change_a_manager_is_driven_once_per_frame_and_does_not_wake_again)
{
    harness.Start();
    // Made before the count is taken; otherwise the first Load() below would create it and raise
    // the number.
    ScenesManager::Instance();
    ProbeManager::Instance();
    std::size_t managers = harness.GetWorld().managerEntities.size();
    engine::SceneManager::RegisterSceneText("Other", R"({"format": 1, "objects": [
        {"name": "x", "components": [{"type": "WorldProbe", "label": "x"}]}]})");
    // Going through the change twice also replaces the first x by a second one, so a leftover from
    // the old scene would show as doubled calls for x.
    for (int change = 0; change < 2; ++change)
    {
        ScenesManager::Instance()->Load("Other");
        harness.Frame();
    }
    EXPECT_EQ(harness.GetWorld().managerEntities.size(), managers);
    Calls().clear();
    harness.Frame();
    EXPECT_EQ(CallsOf("m"), (Strings{"EntityOnUpdate"}));
    EXPECT_EQ(CallsOf("x"), (Strings{"EntityOnUpdate", "EntityOnLateUpdate"}));
}

TEST_F(WorldTest, registering_before_start_up_is_refused_with_a_clear_error)
{
    WorldProbe* e = harness.Add<WorldProbe>("e");
    // The message has to name the start-up call that is still due, so that the reader of the error
    // knows what to run first.
    EXPECT_ERROR_TEXT(e->EntityOnInitialize(), "RuntimeInitializeInitialize");
}
