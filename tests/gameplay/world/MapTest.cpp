// The map of the run scene: the population by kind, streaming by distance, houses, the ground search, the day
// clock and the evacuation.
#include "gameplay/RunHarness.h"

#include "engine/core/Assets.h"
#include "engine/core/Find.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/RenderEnvironment.h"
#include "framework/managers/LanguageManager.h"
#include "framework/managers/UIManager.h"
#include "gameplay/actors/PlayerMoveComponent.h"
#include "gameplay/actors/PlayerRotaComponent.h"
#include "gameplay/actors/Robot.h"
#include "gameplay/combat/InteractionItem.h"
#include "gameplay/combat/Tank.h"
#include "gameplay/world/Evacuate.h"
#include "gameplay/world/House.h"
#include "gameplay/world/InitMap.h"
#include "ui/hud/UIHP.h"
#include "ui/hud/UIOperation.h"
#include "ui/popups/UIHint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using gameplaytest::RunHarness;

namespace
{
int CountLive(const Map::ZombieInfos& list)
{
    int n = 0;
    for (const Map::ZombieInfo& info : list)
        n += info.zombie && info.zombie->active;
    return n;
}
} // namespace

TEST(Map, five_seconds_after_the_start_the_population_stands_by_kind_and_state)
{
    RunHarness run;
    Map& map = RunHarness::map();
    run.Seconds(4.9f);
    EXPECT_TRUE(map._zombies.empty());
    EXPECT_TRUE(map._interactionItems.empty());
    run.Seconds(0.2f);
    std::map<std::string, int> states;
    for (const Map::ZombieInfo& info : map._zombies)
    {
        ++states[info.stateKey];
        EXPECT_GE(info.type, 0);
        EXPECT_LE(info.type, 48);
        EXPECT_NEAR(info.pos.y, RunHarness::Ground(info.pos).y, 0.02f); // on the ground
    }
    // 570 touring and 150 sleeping at the six centres, 20 and 5 at each of the two extra centres.
    EXPECT_EQ(states["Tour"], 570 + 2 * 20);
    EXPECT_EQ(states["Sleep"], 150 + 2 * 5);
    EXPECT_EQ(map._zombiesBoss.size(), 70u);
    EXPECT_EQ(map._zombiesBossShriek.size(), 30u);
    for (const Map::ZombieInfo& info : map._zombiesBoss)
        EXPECT_LE(info.type, 2);
    EXPECT_FALSE(map._interactionItems.empty());
    EXPECT_FALSE(map._houses.empty());
    EXPECT_EQ(RunHarness::Errors(), 0);
}

TEST(Map, zombies_come_within_40_and_go_beyond_it_keeping_where_they_stood_and_their_state)
{
    RunHarness run;
    RunHarness::player().moveComponent->active = false; // the player stands exactly still
    const std::size_t at40 = RunHarness::AddRecord({40, 0, 0});
    const std::size_t beyond = RunHarness::AddRecord({0, 0, -40.1f});
    const std::size_t sleeper = RunHarness::AddRecord({-10, 0, 0}, "Sleep");
    run.Frame();
    EXPECT_TRUE(RunHarness::Record(at40).zombie);
    EXPECT_FALSE(RunHarness::Record(beyond).zombie);
    Zombie* z = RunHarness::Record(sleeper).zombie.Get();
    ASSERT_TRUE(z);
    EXPECT_EQ(RunHarness::State(*z), "Sleep");
    // Damaged, then put away alive: it keeps its hit points for whichever record takes the object next.
    z->InjuredHP(30, false, nullptr);
    z->hp = 70;
    RunHarness::MovePlayer(RunHarness::Quiet + engine::Vector3{200, 0, 0});
    run.Frame();
    EXPECT_FALSE(z->active);
    EXPECT_FALSE(RunHarness::Record(sleeper).zombie);
    // Back, 2 nearer the zombie that stood at 40 (its agent stood it on the hillside, a little off its point).
    RunHarness::MovePlayer(RunHarness::Quiet + engine::Vector3{2, 0, 0});
    run.Frame();
    Zombie* again = RunHarness::Record(sleeper).zombie.Get();
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->active);
    EXPECT_EQ(RunHarness::State(*again), "Sleep");
    const int live = CountLive(RunHarness::map()._zombies);
    EXPECT_EQ(live, 2);
    bool kept = false;
    for (const Map::ZombieInfo& info : RunHarness::map()._zombies)
        kept |= info.zombie && info.zombie->hp == 70;
    EXPECT_TRUE(kept);
}

TEST(Map, a_dead_zombie_is_never_put_away_before_its_death_completes)
{
    RunHarness run;
    const std::size_t i = RunHarness::AddRecord({20, 0, 0});
    run.Frame();
    Zombie* z = RunHarness::Record(i).zombie.Get();
    ASSERT_TRUE(z);
    // Killed without a target (splash or a blow give none), then the player walks away.
    z->InjuredHP(1000, false, nullptr);
    ASSERT_FALSE(z->targetCharacter);
    RunHarness::MovePlayer(RunHarness::Quiet + engine::Vector3{300, 0, 0});
    run.Frames(2);
    EXPECT_TRUE(z->active);
    run.Seconds(10.1f);
    // The death completed: the record left the population and the object went back to the pool.
    for (const Map::ZombieInfo& info : RunHarness::map()._zombies)
        EXPECT_NE(info.zombie.Get(), z);
    EXPECT_FALSE(z->active);
    EXPECT_FALSE(z->isInit);
    // The object is reused fresh: full hit points, and a blow kills it.
    RunHarness::MovePlayer(RunHarness::Quiet);
    const std::size_t next = RunHarness::AddRecord({5, 0, 0});
    run.Frame();
    Zombie* reused = RunHarness::Record(next).zombie.Get();
    ASSERT_EQ(reused, z);
    EXPECT_EQ(reused->hp, reused->maxHP);
    reused->InjuredHP(1000, false, nullptr);
    EXPECT_EQ(RunHarness::State(*reused), "Die");
}

TEST(Map, the_ground_search_gives_up_where_there_is_no_ground_with_a_warning)
{
    RunHarness run;
    engine::Log::ClearRecent();
    const engine::Vector3 far{50000, 0, 50000};
    const engine::Vector3 got = RunHarness::map().RayPos(far);
    EXPECT_EQ(got, far);
    int warnings = 0;
    for (const auto& e : engine::Log::Recent())
        warnings += e.kind == engine::LogKind::Warning && e.text.find("no ground") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(RunHarness::Errors(), 0);
    // Over ground it finds the ground's surface.
    EXPECT_NEAR(RunHarness::map().RayPos({100, 60, 100}).y, RunHarness::Ground({100, 0, 100}).y, 0.02f);
}

TEST(Map, houses_come_within_100_are_initialised_once_and_roll_their_items_twice)
{
    RunHarness run;
    run.Seconds(5.1f);
    Map& map = RunHarness::map();
    engine::Transform* houses = map.houseContent.Get();
    ASSERT_GT(houses->ChildCount(), 1u);
    engine::Transform* house = houses->Child(1);
    EXPECT_FALSE(house->GetSceneObject()->OwnActive());
    House* h = house->GetSceneObject()->GetComponent<House>();
    for (auto& info : h->itemInfos)
        info.probability = -1; // every roll gives an item
    engine::Transform* marks = house->Find("ZombiePos");
    // The sleepers' records at the marks, exactly there.
    auto sleepers = [&]
    {
        int n = 0;
        for (const Map::ZombieInfo& info : map._zombies)
            for (std::size_t m = 0; m < marks->ChildCount(); ++m)
                n += info.stateKey == "Sleep" && info.pos == marks->Child(m)->Position();
        return n;
    };
    EXPECT_EQ(sleepers(), 0);
    RunHarness::MovePlayer(house->Position() + engine::Vector3{99, 1, 0});
    run.Frame();
    EXPECT_TRUE(house->GetSceneObject()->OwnActive());
    EXPECT_TRUE(h->_init);
    EXPECT_EQ(sleepers(), static_cast<int>(marks->ChildCount()));
    run.Frame(); // the house's own start rolls the items again
    engine::Transform* places = house->Find("ItemPos");
    for (std::size_t i = 0; i < places->ChildCount(); ++i)
    {
        EXPECT_EQ(places->Child(i)->ChildCount(), 2u);
        EXPECT_EQ(places->Child(i)->Child(0)->GetSceneObject()->Name(), h->itemInfos[i].key);
    }
    // Beyond 100 it is hidden; shown again it adds no zombies.
    RunHarness::MovePlayer(house->Position() + engine::Vector3{101, 1, 0});
    run.Frame();
    EXPECT_FALSE(house->GetSceneObject()->OwnActive());
    RunHarness::MovePlayer(house->Position() + engine::Vector3{50, 1, 0});
    run.Frame();
    EXPECT_TRUE(house->GetSceneObject()->OwnActive());
    EXPECT_EQ(sleepers(), static_cast<int>(marks->ChildCount()));
}

TEST(Map, a_house_without_item_places_gets_its_sleepers_and_no_items)
{
    RunHarness run;
    engine::SceneObject* object = engine::SceneObject::Create("Shed");
    engine::SceneObject* marks = engine::SceneObject::Create("ZombiePos", object);
    engine::SceneObject::Create("Z0", marks);
    House* h = object->AddComponent<House>();
    const std::size_t before = RunHarness::map()._zombies.size();
    h->Init();
    h->Init();
    EXPECT_EQ(RunHarness::map()._zombies.size(), before + 1);
    EXPECT_EQ(object->ChildCount(), 1u);
}

TEST(Map, interactables_are_on_within_50_and_off_beyond)
{
    RunHarness run;
    run.Seconds(5.1f);
    Map& map = RunHarness::map();
    ASSERT_FALSE(map._interactionItems.empty());
    InteractionItem* item = map._interactionItems.front().Get();
    ASSERT_TRUE(item);
    RunHarness::MovePlayer(item->GetTransform()->Position() + engine::Vector3{0, 1, 49.5f});
    run.Frame();
    EXPECT_TRUE(item->active);
    RunHarness::MovePlayer(item->GetTransform()->Position() + engine::Vector3{0, 1, 50.5f});
    run.Frame();
    EXPECT_FALSE(item->active);
}

// A crewed tank far from the player stays on, so its crew never works a tank that gets no per-frame step; an
// empty one beside it goes off.
TEST(Map, a_crewed_tank_60_from_the_player_stays_on)
{
    RunHarness run;
    auto spawn = [](const std::string& path, engine::Vector3 at)
    {
        WorldEntity* made = WorldEntity::EntityInstantiate(engine::Assets::LoadTemplate(path));
        made->GetTransform()->SetPosition(at);
        if (auto* body = made->GetSceneObject()->GetComponent<engine::RigidBody>())
            body->SetKinematic(true);
        return made;
    };
    const engine::Vector3 at = RunHarness::Quiet + engine::Vector3{0, 0, 60};
    auto* crewed = dynamic_cast<Tank*>(spawn("Armor/A7V", at));
    auto* empty = dynamic_cast<Tank*>(spawn("Armor/A7V", at + engine::Vector3{10, 0, 0}));
    auto* soldier = dynamic_cast<Robot*>(spawn("Robot/Robot", at + engine::Vector3{-4, 0, 0}));
    run.Seconds(5.1f);
    crewed->RobotUse(soldier);
    run.Frames(2);
    EXPECT_TRUE(crewed->active);
    EXPECT_FALSE(empty->active);
    const float before = crewed->armorWeapons[0].curFireTime;
    run.Seconds(0.5f);
    EXPECT_GT(crewed->armorWeapons[0].curFireTime, before);
    EXPECT_EQ(RunHarness::Errors(), 0);
}

TEST(Map, the_day_clock_reads_hours_and_minutes_and_drives_the_sun)
{
    struct Case
    {
        float time;
        const char* text;
        float angle, level;
    };
    // Brightness 0.5: at midnight the light is 0.
    for (const Case& c :
         {Case{12, "12:0", 90, 1}, Case{12 + 5.5f / 60, "12:5", 91.375f, 1 - 1.375f / 90}, Case{24, "0:0", 270, 0},
          Case{25.5f, "1:30", 292.5f, 0}, Case{6, "6:0", 0, 0}, Case{18, "18:0", 180, 0}, Case{15, "15:0", 135, 0.5f}})
    {
        EXPECT_EQ(Map::DayTimeText(c.time), c.text) << c.time;
        EXPECT_NEAR(Map::SunAngle(c.time), c.angle, 1e-3f) << c.time;
        EXPECT_NEAR(Map::LightLevel(c.time, 0.5f), c.level, 1e-4f) << c.time;
    }
    EXPECT_NEAR(Map::LightLevel(24, 1.2f), 0.7f, 1e-5f);
    // One game hour per real minute, into the status bar, the sun and the environment.
    RunHarness run;
    GameData::dayTime = 14.99f;
    run.Seconds(0.6f + RunHarness::Step);
    EXPECT_EQ(UIHP::Instance()->textDayTime->GetText(), "15:0");
    Map& map = RunHarness::map();
    EXPECT_NEAR(map.directionalLight->Intensity(), 0.5f, 1e-3f);
    EXPECT_NEAR(engine::RenderEnvironment::AmbientIntensity(), 0.5f, 1e-3f);
    EXPECT_NEAR(engine::RenderEnvironment::FogColor().r, 0.6f, 1e-3f);
    const engine::Vector3 sun = map.directionalLight->GetTransform()->Forward();
    const engine::Vector3 expected = engine::Quaternion::FromEuler(135, 0, 0) * engine::Vector3::Forward();
    EXPECT_LT((sun - expected).Length(), 1e-3f);
}

TEST(Map, standing_at_an_evacuation_point_through_six_quiet_checks_opens_the_game_over)
{
    RunHarness run;
    Evacuate* evacuate = engine::FindFirst<Evacuate>();
    ASSERT_TRUE(evacuate);
    engine::Transform* point = evacuate->GetTransform()->Child(0);
    // Out in the quiet corner, away from the towns' zombies, a few steps from where the player waits.
    point->SetPosition(RunHarness::Ground(RunHarness::Quiet + engine::Vector3{8, 0, 0}));
    UIBase* gameOver = UIManager::Instance()->Get("GameOver");
    UIHint* hint = UIHint::Instance();
    auto standAt = [&](engine::Vector3 offset) { RunHarness::MovePlayer(point->Position() + offset); };
    run.Seconds(3); // past the start fade's own toast
    // Five quiet checks, then a step away: back to 5.
    standAt({1, 0, 1});
    for (const char* shown : {"5", "4", "3", "2", "1"})
    {
        run.Seconds(1);
        EXPECT_EQ(hint->content2->GetText(), shown);
    }
    standAt({5, 0, 5});
    run.Seconds(1);
    standAt({1, 0, 1});
    run.Seconds(1);
    EXPECT_EQ(hint->content2->GetText(), "5");
    // A zombie within 10 (a dead one too) puts the countdown back as well.
    const std::size_t i = RunHarness::AddRecord({8, 0, 0});
    run.Frame();
    RunHarness::Record(i).zombie->InjuredHP(1000, false, nullptr);
    run.Seconds(1);
    EXPECT_EQ(hint->content2->GetText(), LanguageManager::Instance()->GetSingleton("evacuateHit"));
    EXPECT_FALSE(gameOver->active);
    Zombie* body = RunHarness::Record(i).zombie.Get();
    ASSERT_TRUE(run.Until([&] { return !body->active; }, 10.5f));
    // From the first quiet check on, the sixth opens the screen: between 5 and 6 seconds later.
    float waited = 0;
    while (!gameOver->active && waited < 8)
    {
        run.Frame();
        waited += RunHarness::Step;
    }
    EXPECT_GT(waited, 5);
    EXPECT_LE(waited, 6.02f);
    EXPECT_TRUE(gameOver->active);
    EXPECT_FALSE(evacuate->GetSceneObject()->OwnActive());
}

TEST(Map, a_player_who_dies_at_an_evacuation_point_is_not_evacuated)
{
    RunHarness run;
    Evacuate* evacuate = engine::FindFirst<Evacuate>();
    ASSERT_TRUE(evacuate);
    engine::Transform* point = evacuate->GetTransform()->Child(0);
    point->SetPosition(RunHarness::Ground(RunHarness::Quiet + engine::Vector3{8, 0, 0}));
    UIHint* hint = UIHint::Instance();
    run.Seconds(3);
    RunHarness::MovePlayer(point->Position() + engine::Vector3{1, 0, 1});
    run.Seconds(2);
    EXPECT_EQ(hint->content2->GetText(), "4");
    RunHarness::player().InjuredHP(1000000, false, nullptr);
    // Through the death, the game-over screen it opens and beyond: no count goes on, the zone stays.
    for (float t = 0; t < 8; t += RunHarness::Step)
    {
        run.Frame();
        ASSERT_EQ(hint->content2->GetText(), "4") << t;
    }
    EXPECT_TRUE(UIManager::Instance()->Get("GameOver")->active);
    EXPECT_TRUE(evacuate->GetSceneObject()->OwnActive());
}

TEST(Map, the_dog_button_shows_only_with_a_pet_saved)
{
    for (int pet : {-1, 0})
    {
        RunHarness run(
            [pet](SavaData& sava)
            {
                gameplaytest::ArenaHarness::Standard(sava);
                sava.dog = pet;
            });
        run.Frame();
        EXPECT_EQ(UIOperation::Instance()->btnDog->GetSceneObject()->OwnActive(), pet != -1) << pet;
    }
}

TEST(Map, every_vth_child_of_a_parent_shows)
{
    RunHarness run;
    engine::SceneObject* parent = engine::SceneObject::Create("Trees");
    for (int i = 0; i < 7; ++i)
        engine::SceneObject::Create(std::string("T").append(std::to_string(i)), parent);
    for (int v : {1, 3, 0})
    {
        InitMap::SetActive(parent->GetTransform(), v);
        for (std::size_t i = 0; i < 7; ++i)
            EXPECT_EQ(parent->Child(i)->OwnActive(), i % static_cast<std::size_t>(v < 1 ? 1 : v) == 0) << v << " " << i;
    }
}

TEST(Map, the_player_starts_at_a_spawn_point_turned_by_a_drawn_yaw_that_the_look_keeps)
{
    RunHarness run([](SavaData& sava) { gameplaytest::ArenaHarness::Standard(sava); }, false);
    run.Frames(3);
    const engine::Transform* spawns = RunHarness::map().playerPosContent.Get();
    const engine::Vector3 at = RunHarness::player().GetTransform()->Position();
    int atSpawn = 0;
    for (std::size_t i = 0; i < spawns->ChildCount(); ++i)
        atSpawn += std::hypot(at.x - spawns->Child(i)->Position().x, at.z - spawns->Child(i)->Position().z) < 0.01f;
    EXPECT_EQ(atSpawn, 1) << "at one of the spawn points";
    const float look = RunHarness::player().playerRotaComponent->_viewX;
    const float yaw = RunHarness::player().GetTransform()->EulerAngles().y;
    EXPECT_NEAR(std::fmod(yaw - look + 720.0f, 360.0f), 0, 0.01f);
    EXPECT_EQ(GameData::exp, 0);
}
