// The run scene: one full frame with 10, 40 and 160 active zombies chasing a player who stays alive, with the HUD
// and the minimap open and the map's whole population as records (target: 40 zombies within 0.4 ms on one core);
// and the run scene loaded in the background up to its activation, its baked mesh read (target: 300 ms). The
// player's corner is on the hills: it stands on the ground wherever it is put.
#include "engine/RegisterEngineTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/Physics.h"
#include "framework/managers/ScenesManager.h"
#include "framework/world/World.h"
#include "game/RegisterGameTypes.h"
#include "gameplay/actors/Player.h"
#include "gameplay/actors/Zombie.h"
#include "gameplay/actors/ZombieFsmComponent.h"
#include "gameplay/data/GameData.h"
#include "gameplay/data/ResourceData.h"
#include "gameplay/world/Map.h"
#include "ui/hud/UIMinMap.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>

namespace
{
constexpr float Step = 1.0f / 120;

void Boot()
{
    engine::RegisterEngineTypes();
    RegisterGameTypes();
    engine::EngineConfig config;
    config.persistentPath = (std::filesystem::temp_directory_path() / "blightgate-bench-run").string();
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

/// The run scene 6 seconds in (the population laid out), the player in a quiet corner with `count` zombies on a
/// ring around it, each with the player as its target.
void Prepare(int count)
{
    Boot();
    engine::SceneManager::LoadNow("Game");
    engine::Engine::Frame(Step);
    Player& player = *Player::instance.Get();
    for (float t = 0; t < 6; t += 0.05f)
        engine::Engine::Frame(0.05f);
    player.GetTransform()->SetPosition(Stand(600, -1200));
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
    for (int i = 0; i < 240; ++i) // two seconds: every zombie running or striking
    {
        player.hp = player.maxHP;
        engine::Engine::Frame(Step);
    }
}

/// Arguments: the zombies, and whether the player keeps moving on a circle of radius 8 at 8 units/s, faster than
/// any zombie runs, so that every zombie stays in "Run" and asks for a path each frame (otherwise they reach the
/// player and strike).
void BM_RunFrame(benchmark::State& state)
{
    Prepare(static_cast<int>(state.range(0)));
    const bool moving = state.range(1) != 0;
    Player& player = *Player::instance.Get();
    float angle = 0;
    for (auto _ : state)
    {
        player.hp = player.maxHP; // the player stays alive
        if (moving)
        {
            angle += Step; // 1 radian a second on radius 8
            player.GetTransform()->SetPosition(Stand(600 + 8 * std::cos(angle), -1200 + 8 * std::sin(angle)));
        }
        engine::Engine::Frame(Step);
    }
    int active = 0, running = 0, striking = 0;
    for (const Map::ZombieInfo& info : Map::Instance()->_zombies)
        if (Zombie* z = info.zombie.Get(); z && z->active)
        {
            ++active;
            const FsmState* cur = z->fsmComponent->GetCur();
            running += cur && cur->key == "Run";
            striking += cur && cur->key == "Attack";
        }
    state.counters["active_zombies"] = active;
    state.counters["running"] = running;
    state.counters["striking"] = striking;
    state.counters["records"] = static_cast<double>(Map::Instance()->_zombies.size());
    Shutdown();
}
BENCHMARK(BM_RunFrame)
    ->ArgsProduct({{0, 10, 40, 160}, {0, 1}})
    ->ArgNames({"zombies", "moving"})
    ->Unit(benchmark::kMillisecond);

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
