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

// Walks the houses as the scene stores them, without activating one. A failed ASSERT ends the
// whole test, so the houses after it are not looked at.
TEST(GameScene, every_house_has_its_marks_and_an_item_info_naming_a_world_item_for_every_item_place)
{
    RunHarness run;
    const ResourceData& resources = *ResourceData::Instance();
    engine::Transform* houses = RunHarness::map().houseContent.Get();
    ASSERT_TRUE(houses);
    // Keeps the loop from passing over an empty or nearly empty list.
    ASSERT_GT(houses->ChildCount(), 6u);
    for (std::size_t i = 0; i < houses->ChildCount(); ++i)
    {
        engine::SceneObject* house = houses->Child(i)->GetSceneObject();
        const House* h = house->GetComponent<House>();
        ASSERT_TRUE(h) << house->Path();
        EXPECT_TRUE(house->GetTransform()->Find("ZombiePos")) << house->Path();
        engine::Transform* places = house->GetTransform()->Find("ItemPos");
        // Item places are optional, unlike the zombie marks checked just above.
        if (!places)
            continue;
        // One info for each place. The counts are compared, not which info goes with which place.
        ASSERT_EQ(h->itemInfos.size(), places->ChildCount()) << house->Path();
        for (const House::ItemInfo& info : h->itemInfos)
        {
            const auto* original = resources.worldItemDic->Find(info.key);
            // Two things can be missing: the key in the dictionary, or the object its entry should
            // point to. The order matters, since the second test reads through the pointer.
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
    // The content object alone is not enough; it needs at least one child to take a position from.
    EXPECT_TRUE(map.playerPosContent && map.playerPosContent->ChildCount() > 0);
    EXPECT_TRUE(map.zombieRangePos && map.zombieRangePos->ChildCount() > 0);
    EXPECT_FALSE(map.rangeItems.empty());
    for (const auto& item : map.rangeItems)
        EXPECT_TRUE(item && item->GetComponent<WorldEntity>());
    const engine::Vector3 ground = RunHarness::map().RayPos({0, 100, 0});
    // 14.5 is the height below which the player drowns, and the other tests here measure from it
    // too.
    EXPECT_GT(ground.y, 14.5f);
    // The population centres' corners are on dry ground.
    for (const engine::Vector3 corner : {engine::Vector3{-1439, 100, -789}, engine::Vector3{1300, 100, 1250}})
    {
        // The map's own ray and the harness's ground height have to agree within 0.05, because the
        // tests below rely on the harness's value.
        EXPECT_NEAR(RunHarness::map().RayPos(corner).y, RunHarness::Ground(corner).y, 0.05f);
        EXPECT_GT(RunHarness::Ground(corner).y, 14.5f);
    }
    EXPECT_TRUE(engine::NavMesh::Of(*engine::SceneManager::ActiveScene()));
    // Loading the scene must not have logged an error either.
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
    // The number beside each path is its count of models, which has to follow when models are
    // added to a template or taken away.
    for (const Kind& k : {Kind{"Zombie/Zombie", 50}, Kind{"Zombie/ZombieBoss", 3}, Kind{"Zombie/ZombieBossShriek", 1}})
    {
        engine::SceneObject* original = engine::Assets::LoadTemplate(k.path);
        ASSERT_TRUE(original) << k.path;
        const Zombie* z = original->GetComponent<Zombie>();
        ASSERT_TRUE(z) << k.path;
        // Read from the template itself, not from a spawned zombie.
        EXPECT_FALSE(z->active) << k.path;
        EXPECT_TRUE(original->GetComponent<engine::NavAgent>()) << k.path;
        EXPECT_TRUE(original->GetComponent<engine::Animator>()) << k.path;
        EXPECT_EQ(z->attackClip.size(), 3u) << k.path;
        EXPECT_TRUE(z->eatClip) << k.path;
        // So the three templates have 51, 4 and 2 children.
        EXPECT_EQ(original->ChildCount(), k.models + 1) << k.path; // child 0 holds the hit zones
        // Each zone is looked up by its path, such as "Body/Head", so renaming or moving one in
        // the template fails here.
        for (const char* zone : {"Head", "Spine_01", "Spine_02", "Spine_03"})
        {
            engine::Transform* t = original->GetTransform()->Find(std::string("Body/") + zone);
            ASSERT_TRUE(t) << k.path << " " << zone;
            EXPECT_EQ(t->GetSceneObject()->Layer(), 14);
            EXPECT_TRUE(t->GetSceneObject()->GetComponent<engine::BoxCollider>());
        }
    }
    // Compares pointers, not contents: the map must refer to the very object that loading by path
    // returns, and an equal copy would fail.
    EXPECT_EQ(engine::FindFirst<Map>()->zombieParfeb.Get(), engine::Assets::LoadTemplate("Zombie/Zombie"));
}

TEST(GameScene, the_ground_is_hilly_with_water_and_every_place_of_the_map_stands_on_dry_land)
{
    RunHarness run;
    const auto* terrain = engine::FindFirst<engine::HeightFieldCollider>();
    ASSERT_TRUE(terrain);
    EXPECT_EQ(terrain->GetSceneObject()->Layer(), Map::GroundLayer);
    // Gives iterators to the lowest and highest stored height, so the collider must have at least
    // one.
    const auto [low, high] = std::minmax_element(terrain->Heights().begin(), terrain->Heights().end());
    EXPECT_LT(*low, 14.5f) << "a coast or lakes where the player drowns";
    // The highest point must therefore lie above 34.5.
    EXPECT_GT(*high - 14.5f, 20) << "hills";
    const Map& map = RunHarness::map();
    // Gathers the spawns, the horde centres, the houses, the evacuation points and the six town
    // centres, so that one height check covers them.
    std::vector<engine::Vector3> places;
    for (engine::Transform* parent : {map.playerPosContent.Get(), map.zombieRangePos.Get(), map.houseContent.Get(),
                                      engine::FindFirst<Evacuate>(true)->GetTransform()})
        for (std::size_t i = 0; i < parent->ChildCount(); ++i)
            places.push_back(parent->Child(i)->Position());
    // The same six centres stand in OutsideZombieCountry below; a change to one list has to be
    // made in the other.
    for (const engine::Vector3 centre :
         {engine::Vector3{1000, 0, 950}, engine::Vector3{483, 0, 776}, engine::Vector3{-1139, 0, 778},
          engine::Vector3{-859, 0, -436}, engine::Vector3{49, 0, -294}, engine::Vector3{849, 0, -489}})
        places.push_back(centre);
    // One unit above the drowning height, as a margin.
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
        // A child named "Floor" is what makes a house count as a building in this test.
        engine::Transform* floor = house->Find("Floor");
        if (!floor)
            continue; // the landing site's hut is a camp, not a building
        ++buildings;
        const std::string name = house->GetSceneObject()->Path();
        // Every item place gets its item when the house starts.
        for (House::ItemInfo& info : house->GetSceneObject()->GetComponent<House>()->itemInfos)
            info.probability = -1;
        // The house places its items when it starts, so the probabilities have to be set before
        // this and a frame has to pass before the items are looked for.
        house->GetSceneObject()->SetActive(true);
        run.Frame();
        const auto* floorBox = floor->GetSceneObject()->GetComponent<engine::BoxCollider>();
        ASSERT_TRUE(floorBox) << name;
        const engine::Bounds floorBounds = floorBox->GetBounds();
        const float top = floorBounds.Max().y;
        // A house stands on the ground (the floor hides it under the house itself).
        const float ground = house->Position().y;
        // Sampled 9 in front of the centre, clear of the floor. It must match the house's own
        // height, which makes the ground level there.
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
                // The side walls' outer faces are 6 from the centre, as the shot below measures,
                // so 5.5 keeps a mark inside them.
                EXPECT_LT(std::abs(local.x), 5.5f) << name << " " << group;
                EXPECT_LT(std::abs(local.z), 4.5f) << name << " " << group;
                EXPECT_GT(marks->Child(m)->Position().y, top) << name << " " << group;
                if (std::string(group) != "ItemPos")
                    continue;
                // The item lies on the floor, where the player's look from above meets it.
                engine::Transform* place = marks->Child(m);
                // The item the house has made is the first child of its place, so a place without
                // children got none.
                ASSERT_GT(place->ChildCount(), 0u) << name;
                const engine::Vector3 item = place->Child(0)->Position();
                EXPECT_LT(item.y, top + 0.3f) << name;
                engine::RayHit hit;
                // The eye is 1.6 above the item and 1.2 behind it, so the ray has to cover 2 (the
                // root of 2.56 + 1.44), within the reach of 3. The first thing hit has to be an
                // item, which fails if the floor or a wall covers it.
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
        // The ray starts 20 from the centre and the wall's face is at 6, so the hit comes at 14.
        EXPECT_NEAR(hit.distance, 20 - 6, 0.05f) << name << ": the side wall";
        // A length of 26 from 20 in front carries the ray to 6 behind the centre, and nothing may
        // stop it on the way.
        EXPECT_FALSE(engine::Physics::Raycast(centre + front * 20, -front, hit, 26)) << name << ": through both doors";
        // From in front of the door, the mesh leads in; from beside the house the way goes round to a door.
        engine::NavPath path;
        const engine::Vector3 inside = house->Position() + engine::Vector3{0, top - ground, 0};
        ASSERT_EQ(mesh->FindPath(house->Position() + front * 9, inside, path), engine::NavStatus::Success) << name;
        // Checked apart from the status: the way must really end at the middle of the house.
        EXPECT_LT((path.Corners().back() - inside).Length(), 0.5f) << name;
        // The straight line is about 9 long, which leaves less than 2 for any detour.
        EXPECT_LT(path.Length(), 11) << name;
        ASSERT_EQ(mesh->FindPath(house->Position() + side * 10, inside, path), engine::NavStatus::Success) << name;
        EXPECT_LT((path.Corners().back() - inside).Length(), 0.5f) << name;
        // Straight through the wall would be about 10, so more than 12 shows that the way goes
        // round.
        EXPECT_GT(path.Length(), 12) << name << ": not through the side wall";
        // Off again before the next one, so that at most one building shown by this loop is active
        // at a time.
        house->GetSceneObject()->SetActive(false);
    }
    // An exact count, so it has to change whenever a building is added to the scene or removed. It
    // also catches a building that lost its "Floor" and was skipped above.
    EXPECT_EQ(buildings, 72);
}

TEST(GameScene, a_walk_step_takes_the_player_through_a_house_door_to_its_item_place)
{
    RunHarness run;
    RunHarness::map().active = false; // no population: the walk alone
    // A fixed child of the list, so reordering the houses changes which one is walked to. The
    // check below makes sure it is a building.
    engine::Transform* house = RunHarness::map().houseContent->Child(5);
    ASSERT_TRUE(house->Find("Floor")) << house->GetSceneObject()->Path();
    house->GetSceneObject()->SetActive(true);
    // From beside the house: the way in goes round a corner to a door.
    RunHarness::MovePlayer(house->Position() + house->Right() * 12);
    // Lets the player settle after the move, before the start position is taken.
    run.Frames(5);
    const std::string place = house->GetSceneObject()->Path() + "/ItemPos/I1";
    // The path goes into the JSON text as it is, so it must hold no quotes or backslashes. The
    // step ends within 0.8 of the place or times out after 60.
    engine::InputScript::Play(engine::InputScript::Parse(
        R"({"events": [{"time": 0, "walkTo": ")" + place + R"(", "within": 0.8, "timeout": 60}]})", "walk.json"));
    engine::Vector3 last = RunHarness::player().GetTransform()->Position();
    const engine::Vector3 start = last;
    float walked = 0;
    // The condition also measures the walk. Each check adds the distance moved since the last one,
    // so walked is the length of the way taken and not the distance between its ends.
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
    // The right side is the straight distance from start to end plus 1.5, which a walk straight
    // through the wall would not exceed.
    EXPECT_GT(walked, (last - start).Length() + 1.5f) << "round the corner, not through the wall";
    const engine::Vector3 local =
        house->WorldToLocal().TransformAffine(RunHarness::player().GetTransform()->Position());
    // A little wider than the limits for the marks, since the walk may stop up to 0.8 from the
    // place.
    EXPECT_LT(std::abs(local.x), 5.7f) << "inside the walls";
    EXPECT_LT(std::abs(local.z), 4.7f) << "inside the walls";
    EXPECT_GT(RunHarness::player().GetTransform()->Position().y, house->Position().y) << "on the floor";
    engine::InputScript::Stop();
}

namespace
{
/// How far (x, z) lies outside zombie country: the squares the map lays the towns' zombies out in (300 each way of
/// the six centres) and the hordes' (100 each way of the extra centres); below 0 inside.
float OutsideZombieCountry(const engine::Vector3& p)
{
    float nearest = engine::Scalar::Infinity;
    // Distance to a square is the larger of the two axis distances less half the side, and the
    // nearest square wins. A point 350 and 100 away from a town's centre gives 350 - 300 = 50, and
    // the centre itself gives -300. Off a corner this is less than the diagonal distance.
    auto square = [&](float x, float z, float half)
    { nearest = std::min(nearest, std::max(std::abs(p.x - x), std::abs(p.z - z)) - half); };
    for (const auto& [x, z] : {std::pair{1000, 950}, std::pair{483, 776}, std::pair{-1139, 778}, std::pair{-859, -436},
                               std::pair{49, -294}, std::pair{849, -489}})
        square(static_cast<float>(x), static_cast<float>(z), 300);
    // The hordes' centres come from the scene and follow its edits, while the towns' are the fixed
    // list above.
    engine::Transform* hordes = RunHarness::map().zombieRangePos.Get();
    for (std::size_t i = 0; i < hordes->ChildCount(); ++i)
        square(hordes->Child(i)->Position().x, hordes->Child(i)->Position().z, 100);
    return nearest;
}

/// The nearest the way along `path` comes to zombie country.
float NearestZombieCountry(const engine::NavPath& path)
{
    float nearest = engine::Scalar::Infinity;
    const auto& corners = path.Corners();
    // Written as i + 1 < size so that an empty path does not wrap round; with fewer than two
    // corners the result stays infinite. Each leg is sampled in twentieths, so on a leg of 100 the
    // samples are 5 apart and the result can be up to 2.5 too high.
    for (std::size_t i = 0; i + 1 < corners.size(); ++i)
        for (float f = 0; f <= 1; f += 0.05f)
            nearest = std::min(nearest, OutsideZombieCountry(corners[i] + (corners[i + 1] - corners[i]) * f));
    return nearest;
}
} // namespace

// A run starts at one of several spawns in the open around the landing site, each a run of a few hundred from the
// trade post; from each, the nearest of the evacuation points spread over the map is a walk of some hundreds along
// the mesh that comes to the edge of zombie country; none lies at a spawn.
TEST(GameScene, the_spawns_lie_within_a_run_of_the_trade_post_and_the_nearest_evacuation_point_is_a_walk_into_danger)
{
    RunHarness run;
    const engine::NavMesh* mesh = engine::NavMesh::Of(*engine::SceneManager::ActiveScene());
    ASSERT_TRUE(mesh);
    engine::Transform* spawns = RunHarness::map().playerPosContent.Get();
    engine::Transform* points = engine::FindFirst<Evacuate>(true)->GetTransform();
    ASSERT_GE(spawns->ChildCount(), 5u);
    ASSERT_GE(points->ChildCount(), 6u);
    const engine::Vector3 post = engine::FindByPath("Crate")->GetTransform()->Position();
    // The largest distance between two points. Pairs of a point with itself add 0 and change
    // nothing.
    float spread = 0;
    for (std::size_t a = 0; a < points->ChildCount(); ++a)
        for (std::size_t b = 0; b < points->ChildCount(); ++b)
            spread =
                std::max(spread, engine::Vector3::Distance(points->Child(a)->Position(), points->Child(b)->Position()));
    EXPECT_GT(spread, 2000) << "the evacuation points are spread over the map";
    for (std::size_t s = 0; s < spawns->ChildCount(); ++s)
    {
        const engine::Vector3 spawn = spawns->Child(s)->Position();
        SCOPED_TRACE(spawns->Child(s)->GetSceneObject()->Path());
        // Has to lie more than 30 outside every town and horde square, not just the nearest town.
        EXPECT_GT(OutsideZombieCountry(spawn), 30) << "a spawn in the open";
        for (std::size_t o = 0; o < spawns->ChildCount(); ++o)
        {
            // A spawn is 0 away from itself and would fail the check.
            if (o == s)
                continue;
            EXPECT_GT(engine::Vector3::Distance(spawn, spawns->Child(o)->Position()), 140);
        }
        engine::NavPath toPost;
        // The way along the mesh is measured here, while the spacing of the spawns above is a
        // straight line.
        ASSERT_EQ(mesh->FindPath(spawn, post, toPost), engine::NavStatus::Success);
        EXPECT_GT(toPost.Length(), 150) << "the spawn is not at the trade post";
        EXPECT_LT(toPost.Length(), 500) << "the trade post is a run of a few minutes away";
        // Stays infinite when no point can be reached, and then the upper limit below fails.
        float shortest = engine::Scalar::Infinity;
        engine::NavPath nearest;
        for (std::size_t p = 0; p < points->ChildCount(); ++p)
        {
            engine::NavPath path;
            const engine::Vector3 point = points->Child(p)->Position();
            EXPECT_GT(engine::Vector3::Distance(spawn, point), 150) << "no evacuation point at a spawn";
            // A way counts only if it ends within 1.5 of the point, so one that stops short of it
            // cannot win as the shortest.
            if (mesh->FindPath(spawn, point, path) == engine::NavStatus::Success && path.Length() < shortest &&
                (path.Corners().back() - point).Length() < 1.5f)
            {
                shortest = path.Length();
                nearest = path;
            }
        }
        EXPECT_GT(shortest, 150);
        EXPECT_LT(shortest, 450);
        // The spawn is more than 30 outside and the way must come within 80 at some sample, which
        // ties this limit to the sampling in NearestZombieCountry.
        EXPECT_LT(NearestZombieCountry(nearest), 80) << "the way comes near a town or a horde";
    }
}

// "walkTo" with "nearest" runs the player along the mesh to whichever evacuation point has the shortest way from
// where he stands, tapping the run button on the long way.
TEST(GameScene, a_walk_to_the_nearest_evacuation_point_runs_to_the_one_with_the_shortest_way)
{
    RunHarness run;
    RunHarness::map().active = false; // no population: the walk alone
    const engine::NavMesh* mesh = engine::NavMesh::Of(*engine::SceneManager::ActiveScene());
    engine::Transform* points = engine::FindFirst<Evacuate>(true)->GetTransform();
    const engine::Vector3 spawn = RunHarness::map().playerPosContent->Child(2)->Position();
    RunHarness::MovePlayer(spawn);
    run.Frames(5);
    // Read after the frames, so that the ways are measured from where the walk really begins.
    const engine::Vector3 start = RunHarness::player().GetTransform()->Position();
    engine::Vector3 expected;
    // Keeps the two shortest lengths. For 300, 200 and 250 the pair goes from (300, infinite) to
    // (200, 300) to (200, 250).
    float shortest = engine::Scalar::Infinity, secondShortest = engine::Scalar::Infinity;
    for (std::size_t p = 0; p < points->ChildCount(); ++p)
    {
        engine::NavPath path;
        if (mesh->FindPath(start, points->Child(p)->Position(), path) != engine::NavStatus::Success)
            continue;
        if (path.Length() < shortest)
        {
            // The old shortest has to move down before it is overwritten.
            secondShortest = shortest;
            shortest = path.Length();
            expected = points->Child(p)->Position();
        }
        else
            secondShortest = std::min(secondShortest, path.Length());
    }
    // With a smaller gap, a slight difference in the measured ways could pick another point. It
    // fails too when no point can be reached, as both lengths are then infinite.
    ASSERT_LT(shortest, secondShortest - 20) << "the fixture needs one clearly nearest";
    engine::InputScript::Play(engine::InputScript::Parse(
        R"({"events": [{"time": 0, "walkTo": "Evacuate", "nearest": true, "within": 1.5, "timeout": 300}]})",
        "walk.json"));
    float seconds = 0;
    ASSERT_TRUE(run.Until(
        [&]
        {
            // Adds one step for each check of the condition, to time the run in game seconds.
            seconds += RunHarness::Step;
            return engine::InputScript::Active()->Finished();
        },
        300));
    EXPECT_EQ(RunHarness::Errors(), 0);
    const engine::Vector3 at = RunHarness::player().GetTransform()->Position();
    // Height is left out, and 1.6 allows a little over the script's 1.5.
    EXPECT_LT(std::hypot(at.x - expected.x, at.z - expected.z), 1.6f);
    // A way of 300 has to be done in under 120 seconds, where walking would take 200.
    EXPECT_LT(seconds, shortest / 2.5f) << "ran, not walked (1.5 a second)";
    engine::InputScript::Stop();

    // An object with no children to walk to fails the step naming it.
    engine::InputScript::Play(engine::InputScript::Parse(
        R"({"events": [{"time": 0, "walkTo": "Crate", "nearest": true, "timeout": 5}]})", "none.json"));
    run.Frames(3);
    // The count was 0 just before this script, so the one error comes from it.
    EXPECT_EQ(RunHarness::Errors(), 1);
    engine::InputScript::Stop();
}
