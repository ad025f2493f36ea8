/*
 * Checks how three kinds of shared object are reached through Instance(): a manager made on demand
 * under the world, a plain object, and a screen that is looked up in the loaded scene. Every test
 * but the refusal one calls harness.Start() first, because a manager asked for without a world
 * ends in an error.
 */
#include "engine/core/SceneManager.h"
#include "framework/managers/ScenesManager.h"
#include "framework/world/SingletonClass.h"
#include "tests/framework/FrameworkProbes.h"

#include <gtest/gtest.h>

using namespace probes;
using Strings = std::vector<std::string>;

namespace
{
class Tables : public SingletonClass<Tables>
{
public:
    int loads = 0;
};

class SingletonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The Lone object is inactive in the text, so a lookup that saw only active objects would
        // find nothing.
        engine::SceneManager::RegisterSceneText("WithScreen", R"({"format": 1, "objects": [
            {"name": "Canvas", "children": [{"name": "Lone", "active": false,
                                             "components": [{"type": "LoneScreen"}]}]}]})");
    }
    WorldHarness harness;
};
} // namespace

TEST_F(SingletonTest, a_manager_is_made_on_first_use_under_the_world_and_has_woken_and_started)
{
    harness.Start();
    ProbeManager* manager = ProbeManager::Instance();
    engine::SceneObject* object = manager->GetSceneObject();
    EXPECT_EQ(object->Name(), "ProbeManager");
    EXPECT_EQ(object->Parent(), World::instance->GetSceneObject());
    EXPECT_EQ(Calls(), (Strings{"m.EntityOnInitialize", "m.EntityOnAwake", "m.EntityOnStart"}));
    EXPECT_EQ(ProbeManager::Instance(), manager);
    EXPECT_EQ(Labels(World::instance->managerEntities), (Strings{"ProbeManager"}));
}

TEST_F(SingletonTest, a_manager_before_start_up_is_refused_with_a_clear_error)
{
    EXPECT_ERROR_TEXT(ProbeManager::Instance(), "no world");
}

TEST_F(SingletonTest, a_screen_is_found_inactive_and_after_a_scene_change_the_new_scene_screen_is_found)
{
    engine::SceneManager::LoadNow("WithScreen");
    harness.Start();
    ProbeManager* manager = ProbeManager::Instance();
    Tables* tables = Tables::Instance();
    // Held as a Ref, because after the scene change it must read as false; a raw pointer could not
    // tell that its screen is gone.
    engine::Ref<LoneScreen> first = LoneScreen::Instance();
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->GetSceneObject()->OwnActive());
    ScenesManager::Instance()->Load("WithScreen");
    // The frame is run before the second lookup so that the requested change of scene is complete.
    harness.Frame();
    LoneScreen* second = LoneScreen::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(first) << "the old scene's screen is gone";
    EXPECT_FALSE(second->IsDestroyed());
    EXPECT_EQ(ProbeManager::Instance(), manager);
    EXPECT_EQ(Tables::Instance(), tables);
}

TEST_F(SingletonTest, a_screen_read_while_none_is_loaded_is_null_and_is_searched_again_later)
{
    harness.Start();
    // This null must not be remembered, or the lookup after LoadNow would return it again.
    EXPECT_EQ(LoneScreen::Instance(), nullptr);
    engine::SceneManager::LoadNow("WithScreen");
    EXPECT_NE(LoneScreen::Instance(), nullptr);
}
