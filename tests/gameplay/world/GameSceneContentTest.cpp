// What the run scene and the zombie templates must hold for the map, the houses and the zombies to work.
#include "gameplay/RunHarness.h"

#include "engine/core/Assets.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "gameplay/world/House.h"

#include <gtest/gtest.h>

using gameplaytest::RunHarness;

TEST(GameScene, every_house_has_its_marks_and_an_item_info_naming_a_world_item_for_every_item_place)
{
    RunHarness run;
    const ResourceData& resources = *ResourceData::Instance();
    engine::Transform* houses = RunHarness::map().houseContent.Get();
    ASSERT_TRUE(houses);
    ASSERT_GT(houses->ChildCount(), 6u);
    for (std::size_t i = 0; i < houses->ChildCount(); ++i)
    {
        engine::SceneObject* house = houses->Child(i)->GetSceneObject();
        const House* h = house->GetComponent<House>();
        ASSERT_TRUE(h) << house->Path();
        EXPECT_TRUE(house->GetTransform()->Find("ZombiePos")) << house->Path();
        engine::Transform* places = house->GetTransform()->Find("ItemPos");
        if (!places)
            continue;
        ASSERT_EQ(h->itemInfos.size(), places->ChildCount()) << house->Path();
        for (const House::ItemInfo& info : h->itemInfos)
        {
            const auto* original = resources.worldItemDic->Find(info.key);
            ASSERT_TRUE(original && *original) << house->Path() << ": " << info.key;
            EXPECT_TRUE((*original)->GetComponent<WorldEntity>()) << info.key;
        }
    }
}

TEST(GameScene, the_map_is_set_up_and_the_ground_lies_above_the_drowning_height_with_a_baked_mesh)
{
    RunHarness run;
    const Map& map = RunHarness::map();
    EXPECT_TRUE(map.directionalLight);
    EXPECT_TRUE(map.playClip);
    EXPECT_TRUE(map.playerPosContent && map.playerPosContent->ChildCount() > 0);
    EXPECT_TRUE(map.zombieRangePos && map.zombieRangePos->ChildCount() > 0);
    EXPECT_FALSE(map.rangeItems.empty());
    for (const auto& item : map.rangeItems)
        EXPECT_TRUE(item && item->GetComponent<WorldEntity>());
    const engine::Vector3 ground = RunHarness::map().RayPos({0, 100, 0});
    EXPECT_GT(ground.y, 14.5f);
    // The population centres' corners are on the ground.
    for (const engine::Vector3 corner : {engine::Vector3{-1439, 100, -789}, engine::Vector3{1300, 100, 1250}})
        EXPECT_NEAR(RunHarness::map().RayPos(corner).y, ground.y, 0.05f);
    EXPECT_TRUE(engine::NavMesh::Of(*engine::SceneManager::ActiveScene()));
    EXPECT_EQ(RunHarness::Errors(), 0);
}

TEST(GameScene, the_zombie_templates_are_stored_off_with_a_model_per_type_and_their_hit_zones_on_layer_14)
{
    RunHarness run;
    struct Kind
    {
        const char* path;
        std::size_t models;
    };
    for (const Kind& k : {Kind{"Zombie/Zombie", 50}, Kind{"Zombie/ZombieBoss", 3}, Kind{"Zombie/ZombieBossShriek", 1}})
    {
        engine::SceneObject* original = engine::Assets::LoadTemplate(k.path);
        ASSERT_TRUE(original) << k.path;
        const Zombie* z = original->GetComponent<Zombie>();
        ASSERT_TRUE(z) << k.path;
        EXPECT_FALSE(z->active) << k.path;
        EXPECT_TRUE(original->GetComponent<engine::NavAgent>()) << k.path;
        EXPECT_TRUE(original->GetComponent<engine::Animator>()) << k.path;
        EXPECT_EQ(z->attackClip.size(), 3u) << k.path;
        EXPECT_TRUE(z->eatClip) << k.path;
        EXPECT_EQ(original->ChildCount(), k.models + 1) << k.path; // child 0 holds the hit zones
        for (const char* zone : {"Head", "Spine_01", "Spine_02", "Spine_03"})
        {
            engine::Transform* t = original->GetTransform()->Find(std::string("Body/") + zone);
            ASSERT_TRUE(t) << k.path << " " << zone;
            EXPECT_EQ(t->GetSceneObject()->Layer(), 14);
            EXPECT_TRUE(t->GetSceneObject()->GetComponent<engine::BoxCollider>());
        }
    }
    EXPECT_EQ(engine::FindFirst<Map>()->zombieParfeb.Get(), engine::Assets::LoadTemplate("Zombie/Zombie"));
}
