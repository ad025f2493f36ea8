// What the run scene and the zombie templates must hold for the map, the houses and the zombies to work.
#include "gameplay/RunHarness.h"

#include "engine/core/Assets.h"
#include "engine/core/Find.h"
#include "engine/input/InputScript.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/HeightFieldCollider.h"
#include "engine/physics/Physics.h"
#include "gameplay/world/Evacuate.h"
#include "gameplay/world/House.h"
#include "gameplay/world/WorldItem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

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
    // The population centres' corners are on dry ground.
    for (const engine::Vector3 corner : {engine::Vector3{-1439, 100, -789}, engine::Vector3{1300, 100, 1250}})
    {
        EXPECT_NEAR(RunHarness::map().RayPos(corner).y, RunHarness::Ground(corner).y, 0.05f);
        EXPECT_GT(RunHarness::Ground(corner).y, 14.5f);
    }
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

TEST(GameScene, the_ground_is_hilly_with_water_and_every_place_of_the_map_stands_on_dry_land)
{
    RunHarness run;
    const auto* terrain = engine::FindFirst<engine::HeightFieldCollider>();
    ASSERT_TRUE(terrain);
    EXPECT_EQ(terrain->GetSceneObject()->Layer(), Map::GroundLayer);
    const auto [low, high] = std::minmax_element(terrain->Heights().begin(), terrain->Heights().end());
    EXPECT_LT(*low, 14.5f) << "a coast or lakes where the player drowns";
    EXPECT_GT(*high - 14.5f, 20) << "hills";
    const Map& map = RunHarness::map();
    std::vector<engine::Vector3> places;
    for (engine::Transform* parent : {map.playerPosContent.Get(), map.zombieRangePos.Get(), map.houseContent.Get(),
                                      engine::FindFirst<Evacuate>(true)->GetTransform()})
        for (std::size_t i = 0; i < parent->ChildCount(); ++i)
            places.push_back(parent->Child(i)->Position());
    for (const engine::Vector3 centre :
         {engine::Vector3{1000, 0, 950}, engine::Vector3{483, 0, 776}, engine::Vector3{-1139, 0, 778},
          engine::Vector3{-859, 0, -436}, engine::Vector3{49, 0, -294}, engine::Vector3{849, 0, -489}})
        places.push_back(centre);
    for (const engine::Vector3 p : places)
        EXPECT_GT(RunHarness::Ground(p).y, 15.5f) << p.x << ", " << p.z;
}

TEST(GameScene, houses_are_buildings_on_level_ground_whose_marks_stand_inside_and_whose_doors_the_mesh_enters)
{
    RunHarness run;
    const engine::NavMesh* mesh = engine::NavMesh::Of(*engine::SceneManager::ActiveScene());
    ASSERT_TRUE(mesh);
    engine::Transform* houses = RunHarness::map().houseContent.Get();
    // The houses are shown here one by one, without the map's streaming.
    RunHarness::map().active = false;
    int buildings = 0;
    for (std::size_t i = 0; i < houses->ChildCount(); ++i)
    {
        engine::Transform* house = houses->Child(i);
        engine::Transform* floor = house->Find("Floor");
        if (!floor)
            continue; // the landing site's hut is a camp, not a building
        ++buildings;
        const std::string name = house->GetSceneObject()->Path();
        // Every item place gets its item when the house starts.
        for (House::ItemInfo& info : house->GetSceneObject()->GetComponent<House>()->itemInfos)
            info.probability = -1;
        house->GetSceneObject()->SetActive(true);
        run.Frame();
        const auto* floorBox = floor->GetSceneObject()->GetComponent<engine::BoxCollider>();
        ASSERT_TRUE(floorBox) << name;
        const engine::Bounds floorBounds = floorBox->GetBounds();
        const float top = floorBounds.Max().y;
        // A house stands on the ground (the floor hides it under the house itself).
        const float ground = house->Position().y;
        EXPECT_NEAR(RunHarness::Ground(house->Position() + house->Forward() * 9).y, ground, 0.02f) << name;
        EXPECT_GT(top - ground, 0.1f) << name;
        EXPECT_LE(top - ground, 0.3f) << name << ": a step the player climbs";
        // Marks and item places inside the walls, above the floor; items just above it.
        const engine::Matrix4x4 toHouse = house->WorldToLocal();
        for (const char* group : {"ZombiePos", "ItemPos"})
        {
            engine::Transform* marks = house->Find(group);
            ASSERT_TRUE(marks && marks->ChildCount() > 0) << name;
            for (std::size_t m = 0; m < marks->ChildCount(); ++m)
            {
                const engine::Vector3 local = toHouse.TransformAffine(marks->Child(m)->Position());
                EXPECT_LT(std::abs(local.x), 5.5f) << name << " " << group;
                EXPECT_LT(std::abs(local.z), 4.5f) << name << " " << group;
                EXPECT_GT(marks->Child(m)->Position().y, top) << name << " " << group;
                if (std::string(group) != "ItemPos")
                    continue;
                // The item lies on the floor, where the player's look from above meets it.
                engine::Transform* place = marks->Child(m);
                ASSERT_GT(place->ChildCount(), 0u) << name;
                const engine::Vector3 item = place->Child(0)->Position();
                EXPECT_LT(item.y, top + 0.3f) << name;
                engine::RayHit hit;
                const engine::Vector3 eye = item + engine::Vector3{0, 1.6f, 0} - house->Forward() * 1.2f;
                ASSERT_TRUE(engine::Physics::Raycast(eye, item - eye, hit, 3, RunHarness::player().AimMask())) << name;
                EXPECT_TRUE(hit.collider->GetSceneObject()->GetComponent<WorldItem>()) << name;
            }
        }
        // The walls stop a shot from the side; the doors let one through to the far wall.
        const engine::Vector3 centre = house->Position() + engine::Vector3{0, top - ground + 1.5f, 0};
        const engine::Vector3 side = house->Right(), front = house->Forward();
        engine::RayHit hit;
        ASSERT_TRUE(engine::Physics::Raycast(centre + side * 20, -side, hit, 30)) << name;
        EXPECT_NEAR(hit.distance, 20 - 6, 0.05f) << name << ": the side wall";
        EXPECT_FALSE(engine::Physics::Raycast(centre + front * 20, -front, hit, 26)) << name << ": through both doors";
        // From in front of the door, the mesh leads in; from beside the house the way goes round to a door.
        engine::NavPath path;
        const engine::Vector3 inside = house->Position() + engine::Vector3{0, top - ground, 0};
        ASSERT_EQ(mesh->FindPath(house->Position() + front * 9, inside, path), engine::NavStatus::Success) << name;
        EXPECT_LT((path.Corners().back() - inside).Length(), 0.5f) << name;
        EXPECT_LT(path.Length(), 11) << name;
        ASSERT_EQ(mesh->FindPath(house->Position() + side * 10, inside, path), engine::NavStatus::Success) << name;
        EXPECT_LT((path.Corners().back() - inside).Length(), 0.5f) << name;
        EXPECT_GT(path.Length(), 12) << name << ": not through the side wall";
        house->GetSceneObject()->SetActive(false);
    }
    EXPECT_EQ(buildings, 72);
}

TEST(GameScene, a_walk_step_takes_the_player_through_a_house_door_to_its_item_place)
{
    RunHarness run;
    RunHarness::map().active = false; // no population: the walk alone
    engine::Transform* house = RunHarness::map().houseContent->Child(5);
    ASSERT_TRUE(house->Find("Floor")) << house->GetSceneObject()->Path();
    house->GetSceneObject()->SetActive(true);
    // From beside the house: the way in goes round a corner to a door.
    RunHarness::MovePlayer(house->Position() + house->Right() * 12);
    run.Frames(5);
    const std::string place = house->GetSceneObject()->Path() + "/ItemPos/I1";
    engine::InputScript::Play(engine::InputScript::Parse(
        R"({"events": [{"time": 0, "walkTo": ")" + place + R"(", "within": 0.8, "timeout": 60}]})", "walk.json"));
    engine::Vector3 last = RunHarness::player().GetTransform()->Position();
    const engine::Vector3 start = last;
    float walked = 0;
    ASSERT_TRUE(run.Until(
        [&]
        {
            const engine::Vector3 now = RunHarness::player().GetTransform()->Position();
            walked += (now - last).Length();
            last = now;
            return engine::InputScript::Active()->Finished();
        },
        60));
    EXPECT_EQ(RunHarness::Errors(), 0);
    EXPECT_GT(walked, (last - start).Length() + 1.5f) << "round the corner, not through the wall";
    const engine::Vector3 local =
        house->WorldToLocal().TransformAffine(RunHarness::player().GetTransform()->Position());
    EXPECT_LT(std::abs(local.x), 5.7f) << "inside the walls";
    EXPECT_LT(std::abs(local.z), 4.7f) << "inside the walls";
    EXPECT_GT(RunHarness::player().GetTransform()->Position().y, house->Position().y) << "on the floor";
    engine::InputScript::Stop();
}
