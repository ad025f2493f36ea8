// The run scene in live play: 0 to 1000 zombies chasing (or striking) a player whose armour absorbs every blow, with
// the HUD and the minimap open and the map's whole population as records, timed once the crowd has closed around the
// player; each case gives the mean frame and the mean and p99 of the frames that run a physics step (targets: 40
// chasing, p99 0.3 ms; 160 chasing, p99 1.0 ms; 1000 chasing, p99 8.3 ms; one core, no allocation); the frame with
// 40 chasing zombies beside the dog and 20 soldiers fighting in pairs (target: 0.5 ms, no allocation per frame, path
// searches per frame reported); the same frame with two crewed tanks driving their routes and a manned emplaced gun
// firing besides (target: 0.6 ms, no allocation per frame); and the run scene loaded in the background up to its
// activation, its baked mesh read (target: 300 ms). The player's corner is on the hills: it stands on the ground
// wherever it is put.
#include "bench/BenchSupport.h"
#include "engine/RegisterEngineTypes.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/Physics.h"
#include "framework/managers/ScenesManager.h"
#include "framework/world/World.h"
#include "game/RegisterGameTypes.h"
#include "gameplay/actors/Dog.h"
#include "gameplay/actors/Player.h"
#include "gameplay/actors/Robot.h"
#include "gameplay/actors/RobotFsmComponent.h"
#include "gameplay/actors/RobotPointWeaponUtilityAIComponent.h"
#include "gameplay/actors/Zombie.h"
#include "gameplay/actors/ZombieFsmComponent.h"
#include "gameplay/combat/A7V.h"
#include "gameplay/combat/Gun.h"
#include "gameplay/combat/Vickers.h"
#include "gameplay/data/GameData.h"
#include "gameplay/data/ResourceData.h"
#include "gameplay/world/Map.h"
#include "ui/hud/UIMinMap.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <vector>

#include <unistd.h>

namespace
{
constexpr float Step = 1.0f / 120;

/// Mirrors the engine's fixed-step clock (1/64 s, from boot), so that each timed frame is known to run a physics
/// step or not. Runs in the physics phase, with the frame's scaled time that the engine's clock adds.
struct StepClock
{
    double accumulator = 0;
    bool stepped = false;
    void Advance()
    {
        const double fixed = engine::Time::FixedStep();
        accumulator += engine::Time::DeltaTime();
        int steps = 0;
        while (accumulator >= fixed && steps < 16)
        {
            accumulator -= fixed;
            ++steps;
        }
        if (accumulator >= fixed)
            accumulator = std::fmod(accumulator, fixed);
        stepped = steps > 0;
    }
};
StepClock g_clock;

void Boot()
{
    static const bool added = []
    {
        engine::Engine::AddSystem(engine::FrameSystem::Physics, "bench step clock", [] { g_clock.Advance(); });
        return true;
    }();
    (void)added;
    g_clock = {};
    engine::RegisterEngineTypes();
    RegisterGameTypes();
    engine::EngineConfig config;
    // One folder per process: two benchmark programs may run at once on one machine.
    config.persistentPath =
        (std::filesystem::temp_directory_path() / benchsupport::Numbered("blightgate-bench-run-", ::getpid())).string();
    std::filesystem::remove_all(config.persistentPath);
    engine::Engine::Boot(config);
    engine::Log::SetConsole(false);
    engine::SceneManager::CreateEmpty("Boot");
    World::RuntimeInitializeInitialize();
    ScenesManager::Instance();
    ResourceData::Reset();
    GameData::Reset();
    ResourceData::Instance()->Init();
    GameData::Init();
}

/// The ground's height at (x, z): the map is hilly.
float GroundAt(float x, float z)
{
    engine::RayHit hit;
    engine::Physics::Raycast({x, 2000, z}, engine::Vector3::Down(), hit, engine::Scalar::Infinity,
                             1u << Map::GroundLayer);
    return hit.point.y;
}

/// Where the player stands: its capsule's centre 1 above the ground, as at a spawn point.
engine::Vector3 Stand(float x, float z)
{
    return {x, GroundAt(x, z) + 1, z};
}

void Shutdown()
{
    ResourceData::Reset();
    GameData::Reset();
    engine::Engine::Shutdown();
}

/// The player's position at frame `frame` of the timed run: still, or on a circle of radius 8 at 8 units/s, faster
/// than any zombie runs, so that every zombie stays in "Run" and asks for a path each frame (otherwise they reach
/// the player and strike).
engine::Vector3 PlayerAt(bool moving, int frame)
{
    const float angle = moving ? Step * static_cast<float>(frame) : 0; // 1 radian a second
    return Stand(600 + 8 * std::cos(angle), -1200 + 8 * std::sin(angle));
}

/// The run scene 6 seconds in (the population laid out), the player in a quiet corner with `count` zombies on
/// rings around it, each with the player as its target, then `formSeconds` of play, in which the crowd closes
/// around the player. The player's armour absorbs every blow: it stays alive, so every frame is one of play. With
/// `dog`, the player's dog comes along.
void Prepare(int count, bool moving, float formSeconds, bool dog = false)
{
    Boot();
    GameData::savaData->dog = dog ? 0 : -1;
    engine::SceneManager::LoadNow("Game");
    engine::Engine::Frame(Step);
    Player& player = *Player::instance.Get();
    for (float t = 0; t < 6; t += 0.05f)
        engine::Engine::Frame(0.05f);
    player.headDefense = 1;
    player.GetTransform()->SetPosition(PlayerAt(moving, 0));
    UIMinMap::Instance()->EntityEnable();
    Map& map = *Map::Instance();
    for (int i = 0; i < count; ++i)
    {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
        const float r = 6 + static_cast<float>(i % 5) * 6;
        const float x = 600 + r * std::cos(a), z = -1200 + r * std::sin(a);
        map.SetMapZombiePos(map._zombies, {x, GroundAt(x, z), z}, "Tour", i % 49);
    }
    engine::Engine::Frame(Step);
    for (Map::ZombieInfo& info : map._zombies)
        if (Zombie* z = info.zombie.Get())
            z->targetCharacter = &player;
    const int frames = static_cast<int>(formSeconds / Step);
    for (int i = 0; i < frames; ++i)
    {
        player.GetTransform()->SetPosition(PlayerAt(moving, i - frames));
        engine::Engine::Frame(Step);
    }
}

/// Arguments: the zombies, and whether the player keeps moving. 12 seconds of play before timing let the crowd
/// close (about 10 s); then 10 seconds are timed frame by frame.
void BM_RunFrame(benchmark::State& state)
{
    const bool moving = state.range(1) != 0;
    Prepare(static_cast<int>(state.range(0)), moving, 12);
    Player& player = *Player::instance.Get();
    std::vector<double> all, stepped;
    all.reserve(static_cast<std::size_t>(state.max_iterations));
    stepped.reserve(static_cast<std::size_t>(state.max_iterations));
    int frame = 0;
    const std::uint64_t allocations = benchsupport::AllocationCount();
    for (auto _ : state)
    {
        player.GetTransform()->SetPosition(PlayerAt(moving, frame++));
        const auto start = std::chrono::steady_clock::now();
        engine::Engine::Frame(Step);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        all.push_back(seconds);
        if (g_clock.stepped)
            stepped.push_back(seconds);
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(benchsupport::AllocationCount() - allocations) / static_cast<double>(frame);
    const auto mean = [](const std::vector<double>& v)
    {
        double sum = 0;
        for (double x : v)
            sum += x;
        return v.empty() ? 0.0 : sum / static_cast<double>(v.size());
    };
    state.counters["mean_ms"] = mean(all) * 1e3;
    state.counters["step_mean_ms"] = mean(stepped) * 1e3;
    if (!stepped.empty())
    {
        std::sort(stepped.begin(), stepped.end());
        const std::size_t at = std::min(stepped.size() - 1, stepped.size() * 99 / 100);
        state.counters["step_p99_ms"] = stepped[at] * 1e3;
    }
    state.counters["step_frames"] = static_cast<double>(stepped.size());
    // What was timed: live play, the player alive and the world running, and the crowd that has closed in.
    int active = 0, running = 0, striking = 0, near = 0;
    const engine::Vector3 at = player.GetTransform()->Position();
    for (const Map::ZombieInfo& info : Map::Instance()->_zombies)
        if (Zombie* z = info.zombie.Get(); z && z->active)
        {
            ++active;
            const FsmState* cur = z->fsmComponent->GetCur();
            running += cur && cur->key == "Run";
            striking += cur && cur->key == "Attack";
            near += engine::Vector3::Distance(z->GetTransform()->Position(), at) < 12;
        }
    state.counters["active_zombies"] = active;
    state.counters["running"] = running;
    state.counters["striking"] = striking;
    state.counters["within_12"] = near;
    state.counters["player_hp"] = player.hp;
    state.counters["paused"] = World::instance && World::instance->pause;
    state.counters["records"] = static_cast<double>(Map::Instance()->_zombies.size());
    Shutdown();
}
BENCHMARK(BM_RunFrame)
    ->ArgsProduct({{0, 10, 40, 160, 500, 1000}, {0, 1}})
    ->ArgNames({"zombies", "moving"})
    ->UseManualTime()
    ->Iterations(1200)
    ->Unit(benchmark::kMillisecond);

/// Ten pairs of soldiers 40 and more away from the player, each facing his partner 15 away with the partner as his
/// target, with a route that leads back along the line; hit points and reserve that last the whole run.
std::vector<Robot*> Squad()
{
    std::vector<Robot*> squad;
    engine::SceneObject* original = engine::Assets::Load<engine::SceneObject>("Robot/Robot");
    for (int i = 0; i < 20; ++i)
    {
        auto* r = dynamic_cast<Robot*>(WorldEntity::EntityInstantiate(original));
        const float x = 640 + static_cast<float>(i % 2) * 15, z = -1230 + static_cast<float>(i / 2) * 6;
        const engine::Vector3 at{x, GroundAt(x, z), z};
        r->GetSceneObject()->GetComponent<engine::NavAgent>()->Teleport(at);
        r->GetTransform()->SetRotation(engine::Quaternion::FromEuler(0, i % 2 ? 270.0f : 90.0f, 0));
        r->hp = r->maxHP = 1000000000;
        r->reserveBullet = 1000000;
        r->Init();
        r->advancePos = {engine::Vector3{x, GroundAt(x, z + 3), z + 3}, engine::Vector3{x, GroundAt(x, z - 3), z - 3}};
        squad.push_back(r);
    }
    return squad;
}

/// Each soldier of the squad takes his partner as his target.
void Pair(const std::vector<Robot*>& squad)
{
    for (std::size_t i = 0; i < squad.size(); ++i)
        squad[i]->targetCharacter = squad[i ^ 1];
}

/// One frame with the player alive and one step further on his circle of radius 8 (1 radian a second).
void CircleFrame(Player& player, float& angle)
{
    player.hp = player.maxHP;
    angle += Step;
    player.GetTransform()->SetPosition(Stand(600 + 8 * std::cos(angle), -1200 + 8 * std::sin(angle)));
    engine::Engine::Frame(Step);
}

/// The 40 zombies' frame with the dog and the squad: the player keeps moving on his circle, so the zombies chase and
/// the dog runs or walks after him, asking for a path each frame; the soldiers fire, reload and reposition.
void BM_RunFrameDogAndSoldiers(benchmark::State& state)
{
    Prepare(40, true, 2, true);
    Player& player = *Player::instance.Get();
    std::vector<Robot*> squad = Squad();
    float angle = 0;
    auto frame = [&] { CircleFrame(player, angle); };
    for (int i = 0; i < 60; ++i) // the squad placed and its colliders where the soldiers stand
        frame();
    Pair(squad);
    for (int i = 0; i < 600; ++i) // five seconds: every soldier armed, fighting and through a reload
        frame();
    const std::uint64_t searchesBefore = engine::NavMesh::SearchCount();
    const std::uint64_t frames = benchsupport::TimeFrames(state, frame).frames;
    int running = 0, fighting = 0, moving = 0, shots = 0;
    for (const Map::ZombieInfo& info : Map::Instance()->_zombies)
        if (Zombie* z = info.zombie.Get(); z && z->active && z->fsmComponent->GetCur())
            running += z->fsmComponent->GetCur()->key == "Run";
    for (Robot* r : squad)
    {
        fighting += r->targetCharacter && r->curWeapon && r->curWeapon->_canFire;
        moving += r->fsmComponent->Current() == "Move";
        shots += r->curWeapon ? 30 - r->curWeapon->gunItem->cartridgeBullet : 0;
    }
    const Dog* dog = Dog::instance.Get();
    state.counters["path_searches_per_frame"] =
        static_cast<double>(engine::NavMesh::SearchCount() - searchesBefore) / static_cast<double>(frames);
    state.counters["zombies_running"] = running;
    state.counters["soldiers_fighting"] = fighting;
    state.counters["soldiers_in_move"] = moving;
    state.counters["rounds_out_of_magazines"] = shots;
    state.counters["dog_following"] = dog && dog->active && (dog->state == "Walk" || dog->state == "Run");
    Shutdown();
}
BENCHMARK(BM_RunFrameDogAndSoldiers)->Unit(benchmark::kMillisecond);

/// The dog-and-soldiers frame with two tanks driven by soldiers along routes of their own and a Vickers whose
/// gunner fires bursts at a soldier of the squad.
void BM_RunFrameVehicles(benchmark::State& state)
{
    Prepare(40, true, 2, true);
    Player& player = *Player::instance.Get();
    std::vector<Robot*> squad = Squad();
    auto place = [](const char* path, engine::Vector3 at, float yaw)
    {
        WorldEntity* made = WorldEntity::EntityInstantiate(engine::Assets::Load<engine::SceneObject>(path));
        made->GetTransform()->SetPosition(at);
        made->GetTransform()->SetRotation(engine::Quaternion::FromEuler(0, yaw, 0));
        return made;
    };
    std::vector<A7V*> tanks;
    std::vector<Robot*> crews;
    for (int i = 0; i < 2; ++i)
    {
        const float z = -1240 + 20.0f * static_cast<float>(i);
        tanks.push_back(dynamic_cast<A7V*>(place("Armor/A7V", {560, GroundAt(560, z) + 0.4f, z}, 0)));
        tanks.back()->Init();
        tanks.back()->GetSceneObject()->GetComponent<engine::NavAgent>()->Teleport({560, GroundAt(560, z), z});
        crews.push_back(dynamic_cast<Robot*>(place("Robot/Robot", {556, GroundAt(556, z) + 1, z}, 0)));
    }
    auto* gun = dynamic_cast<Vickers*>(place("Armor/Vickers", {630, GroundAt(630, -1220), -1220}, 90));
    Robot* gunner = dynamic_cast<Robot*>(place("Robot/Robot", {628, GroundAt(628, -1220) + 1, -1220}, 90));
    float angle = 0;
    auto frame = [&]
    {
        gunner->hp = gunner->maxHP;
        CircleFrame(player, angle);
    };
    for (int i = 0; i < 60; ++i)
        frame();
    for (std::size_t i = 0; i < tanks.size(); ++i)
    {
        crews[i]->advancePos.clear();
        const float z = -1240 + 20.0f * static_cast<float>(i);
        for (int k = 0; k < 40; ++k) // back and forth along the tank's lane
        {
            const float x = k % 2 ? 560.0f : 520.0f;
            crews[i]->advancePos.push_back({x, GroundAt(x, z), z});
        }
        crews[i]->advancePosIndex = 0;
        tanks[i]->RobotUse(crews[i]);
    }
    gun->RobotUse(gunner);
    Pair(squad);
    gunner->targetCharacter = squad[0];
    // Twenty seconds: the gun's pooled bullets (up to 5 s in flight) and their effects reach the most a burst needs.
    for (int i = 0; i < 2400; ++i)
        frame();
    std::vector<engine::Vector3> last;
    for (A7V* t : tanks)
        last.push_back(t->GetTransform()->Position());
    float heat = 0, driven = 0;
    auto between = [&](std::uint64_t)
    {
        heat = std::max(heat, gun->curOverheating);
        for (std::size_t i = 0; i < tanks.size(); ++i)
        {
            driven += engine::Vector3::Distance(last[i], tanks[i]->GetTransform()->Position());
            last[i] = tanks[i]->GetTransform()->Position();
        }
    };
    const std::uint64_t frames = benchsupport::TimeFrames(state, frame, between).frames;
    int crewed = 0;
    for (std::size_t i = 0; i < tanks.size(); ++i)
        crewed += tanks[i]->armorWeapons[0].character.Get() == crews[i];
    state.counters["tanks_crewed"] = crewed;
    state.counters["tanks_metres_per_second"] = driven / (static_cast<float>(frames) * Step) / 2;
    state.counters["gun_manned"] = gun->_character.Get() == gunner;
    state.counters["gun_peak_heat"] = heat;
    Shutdown();
}
BENCHMARK(BM_RunFrameVehicles)->Unit(benchmark::kMillisecond);

void BM_RunSceneBackgroundLoad(benchmark::State& state)
{
    Boot();
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        auto load = engine::SceneManager::LoadInBackground("Game");
        while (load->Progress() < 0.9f)
        {
        }
        engine::Engine::Frame(Step);                                                            // the activation
        const bool mesh = engine::NavMesh::Of(*engine::SceneManager::ActiveScene()) != nullptr; // read on first use
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        state.PauseTiming();
        state.counters["mesh_loaded"] = mesh;
        engine::SceneManager::CreateEmpty("Between");
        engine::Engine::Frame(Step);
        state.ResumeTiming();
    }
    Shutdown();
}
BENCHMARK(BM_RunSceneBackgroundLoad)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
} // namespace
