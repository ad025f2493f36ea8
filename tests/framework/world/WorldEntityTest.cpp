/*
 * Checks the life of a single entity and its components: enabling and disabling, the list of
 * component names, adding and removing by type, destruction, instantiation from a template and
 * cloning. The probes write each hook call into the shared list behind Calls() as "label.Hook".
 * Tests therefore clear that list just before the step they look at and then compare the whole
 * sequence, so an extra call fails as surely as a missing one.
 */
#include "engine/core/Assets.h"
#include "tests/framework/FrameworkProbes.h"

#include <gtest/gtest.h>

using namespace probes;
using Strings = std::vector<std::string>;

namespace
{
class WorldEntityTest : public ::testing::Test
{
protected:
    WorldHarness harness;
};

// Returns its argument so that a component can be labelled in the expression that attaches it. Its
// calls are then recorded under that label instead of the default "c".
ProbeComponent* Labelled(ProbeComponent* c, const std::string& label)
{
    c->label = label;
    return c;
}
} // namespace

TEST_F(WorldEntityTest, enable_of_an_active_entity_does_nothing)
{
    WorldProbe* e = harness.Add<WorldProbe>("e");
    harness.Start();
    ProbeComponent* c = e->EntityAddComponent<ProbeComponent>();
    // Cleared by hand on an active entity: if EntityEnable() did any work here, it would set this
    // flag again.
    c->active = false;
    Calls().clear();
    e->EntityEnable();
    EXPECT_TRUE(Calls().empty());
    EXPECT_FALSE(c->active);
}

TEST_F(WorldEntityTest, first_enable_of_an_entity_inactive_at_load_catches_up_in_order)
{
    WorldProbe* e = harness.Add<WorldProbe>("e", false);
    e->components = {"ProbeComponent"};
    harness.Start();
    // The component already exists although the entity has not woken, because the start-up pass
    // initialises inactive entities too.
    ComponentBase* listed = e->GetComponents().at(0).get();
    listed->active = false;
    Calls().clear();
    e->EntityEnable();
    // EntityOnInitialize runs a second time here, after the run at start-up. The two size checks
    // below show that this repeat neither makes the listed component again nor registers the
    // entity twice.
    EXPECT_EQ(Calls(), (Strings{"e.EntityOnInitialize", "e.EntityOnAwake", "c.Awake", "e.EntityOnStart", "c.Start",
                                "e.EntityOnEnable"}));
    EXPECT_EQ(e->GetComponents().size(), 1u);
    EXPECT_TRUE(listed->active);
    EXPECT_EQ(harness.GetWorld().entities.size(), 1u);
}

TEST_F(WorldEntityTest, enable_and_disable_switch_flags_and_the_object_but_call_no_component_hook)
{
    WorldProbe* e = harness.Add<WorldProbe>("e");
    harness.Start();
    ProbeComponent* a = e->EntityAddComponent<ProbeComponent>();
    ProbeComponent* b = e->EntityAddComponent<ProbeComponent>();
    Calls().clear();
    e->EntityDisable();
    EXPECT_FALSE(e->active);
    EXPECT_FALSE(e->GetSceneObject()->OwnActive());
    EXPECT_FALSE(a->active || b->active);
    // The entity is already disabled, so this second call must add no hook: the expected list has
    // a single EntityOnDisable.
    e->EntityDisable();
    e->EntityEnable();
    EXPECT_TRUE(e->active && a->active && b->active);
    EXPECT_TRUE(e->GetSceneObject()->OwnActive());
    EXPECT_EQ(Calls(), (Strings{"e.EntityOnDisable", "e.EntityOnEnable"}));
}

TEST_F(WorldEntityTest, components_attached_during_awake_wake_in_the_same_step_and_late_ones_never_wake)
{
    WorldProbe* e = harness.Add<WorldProbe>("e");
    e->components = {"ProbeComponent"};
    // The listed component is made during initialisation and this one during the entity's own
    // awake hook, hence "c" before "code" in both the awake and the start step.
    e->actions.onAwake = [](WorldProbe& self) { Labelled(self.EntityAddComponent<ProbeComponent>(), "code"); };
    harness.Start();
    EXPECT_EQ(Calls(), (Strings{"e.EntityOnInitialize", "e.EntityOnAwake", "c.Awake", "code.Awake", "e.EntityOnStart",
                                "c.Start", "code.Start"}));
    Labelled(e->EntityAddComponent<ProbeComponent>(), "late");
    Calls().clear();
    harness.Frame();
    // The entity's awake and start steps are over, so a component attached now goes straight to
    // the frame hooks. Code that relies on Awake or Start must be attached no later than the
    // entity's awake.
    EXPECT_EQ(CallsOf("late"), (Strings{"Update", "Last"}));
}

TEST_F(WorldEntityTest, the_editor_list_creates_registered_components_once_in_order_and_skips_other_names)
{
    WorldProbe* e = harness.Add<WorldProbe>("e");
    // Of the five names two yield a component. NoSuchClass is unknown, WorldProbe is an entity and
    // ComponentBase is the bare base class; they are passed over without leaving gaps, so the two
    // good ones sit at positions 0 and 1.
    e->components = {"OtherComponent", "NoSuchClass", "WorldProbe", "ComponentBase", "ProbeComponent"};
    harness.Start();
    const auto& list = e->GetComponents();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->Type().name, "OtherComponent");
    EXPECT_EQ(list[1]->Type().name, "ProbeComponent");
    EXPECT_TRUE(list[0]->active);
    EXPECT_EQ(list[0]->entity.Get(), e);
    EXPECT_TRUE(e->components.empty());
    // A refilled list is ignored by a second initialisation: the count stays 2 instead of growing
    // to 3.
    e->components = {"ProbeComponent"};
    e->EntityInitialize();
    EXPECT_EQ(e->GetComponents().size(), 2u);
}

TEST_F(WorldEntityTest, add_get_and_remove_components_by_type)
{
    WorldProbe* e = harness.Add<WorldProbe>("e");
    harness.Start();
    ProbeComponent* first = e->EntityAddComponent<ProbeComponent>();
    e->EntityAddComponent<ProbeComponent>();
    e->EntityAddComponent<OtherComponent>();
    e->EntityAddComponent<OtherComponent>();
    // With two components of the type attached, the lookup gives the one attached first.
    EXPECT_EQ(e->EntityGetComponent<ProbeComponent>(), first);
    EXPECT_EQ(e->GetComponents().size(), 4u);
    // Removal by type takes all components of that type, so 4 become 2. Removal by pointer,
    // further down, takes just the one given, and the second ProbeComponent is then what the
    // lookup finds.
    e->EntityRemoveComponent<OtherComponent>();
    EXPECT_EQ(e->GetComponents().size(), 2u);
    EXPECT_EQ(e->EntityGetComponent<OtherComponent>(), nullptr);
    e->EntityRemoveComponent(first);
    EXPECT_EQ(e->GetComponents().size(), 1u);
    EXPECT_NE(e->EntityGetComponent<ProbeComponent>(), first);
}

TEST_F(WorldEntityTest, a_component_may_remove_itself_and_attach_another_during_the_walk)
{
    WorldProbe* e = harness.Add<WorldProbe>("e");
    harness.Start();
    ProbeComponent* self = Labelled(e->EntityAddComponent<ProbeComponent>(), "self");
    self->onUpdate = [](ProbeComponent& c)
    {
        WorldEntity* owner = c.entity.Get();
        Labelled(owner->EntityAddComponent<ProbeComponent>(), "added");
        // The list goes from [self] to [self, added] and then to [added]. The new component slides
        // into position 0, which the walk has already handled, so it misses Update in this frame
        // but is met by the late walk.
        owner->EntityRemoveComponent(&c);
    };
    Calls().clear();
    harness.Frame();
    EXPECT_EQ(Calls(), (Strings{"e.EntityOnUpdate", "self.Update", "e.EntityOnLateUpdate", "added.Last"}));
}

TEST_F(WorldEntityTest, entity_destroy_leaves_entity_and_screen_lists_but_a_manager_stays_listed)
{
    WorldProbe* e = harness.Add<WorldProbe>("e");
    ProbeScreen* s = harness.Add<ProbeScreen>("s");
    harness.Start();
    ProbeManager* m = ProbeManager::Instance();
    World& world = harness.GetWorld();
    std::size_t managers = world.managerEntities.size();
    // The flag decides how much goes: true destroys the scene object as well, false only the
    // entity on it, as the checks on e and s below show.
    WorldEntity::EntityDestroy(e, true);
    WorldEntity::EntityDestroy(s, false);
    WorldEntity::EntityDestroy(m, false);
    EXPECT_TRUE(world.entities.empty());
    EXPECT_TRUE(world.uiEntities.empty());
    EXPECT_EQ(world.managerEntities.size(), managers);
    EXPECT_TRUE(e->GetSceneObject()->IsDestroyed());
    EXPECT_FALSE(s->GetSceneObject()->IsDestroyed());
    EXPECT_TRUE(s->IsDestroyed());
    // The manager list still holds a destroyed entry, and the walk has to get past it.
    harness.Frame();
}

TEST_F(WorldEntityTest, instantiate_initialises_the_entity_on_the_copy_root_whatever_its_active_flag)
{
    // The entity is marked inactive in the template, yet instantiation must still run all three
    // start-up hooks and make the listed component.
    engine::Assets::RegisterText("Test/Entity.json", R"({"format": 1, "objects": [
        {"name": "Made", "components": [{"type": "WorldProbe", "label": "made", "active": false,
                                          "components": ["ProbeComponent"]}]}]})");
    engine::Assets::RegisterText("Test/Plain.json", R"({"format": 1, "objects": [{"name": "Plain"}]})");
    harness.Start();
    WorldEntity* made = WorldEntity::EntityInstantiate(engine::Assets::LoadTemplate("Test/Entity"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(CallsOf("made"), (Strings{"EntityOnInitialize", "EntityOnAwake", "EntityOnStart"}));
    EXPECT_EQ(made->GetComponents().size(), 1u);
    EXPECT_TRUE(World::Contains(harness.GetWorld().entities, made));
    // A template whose root carries no entity gives null, so callers have to check the result.
    EXPECT_EQ(WorldEntity::EntityInstantiate(engine::Assets::LoadTemplate("Test/Plain")), nullptr);
}

TEST_F(WorldEntityTest, clone_copies_the_declared_fields_and_shares_the_components)
{
    WorldProbe* e = harness.Add<WorldProbe>("e");
    e->number = 7;
    e->templateRoot = harness.Create("target");
    harness.Start();
    e->EntityAddComponent<ProbeComponent>();
    std::unique_ptr<WorldEntity> copy = e->Clone();
    auto* probe = dynamic_cast<WorldProbe*>(copy.get());
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->label, "e");
    EXPECT_EQ(probe->number, 7);
    EXPECT_EQ(probe->templateRoot.Get(), e->templateRoot.Get());
    // This compares the pointers, so equality means that both entities refer to the very same
    // components, not to equal copies.
    EXPECT_EQ(probe->GetComponents(), e->GetComponents());
    // The clone belongs to no scene object; it lives only as long as the unique_ptr that owns it.
    EXPECT_EQ(probe->GetSceneObject(), nullptr);
}
