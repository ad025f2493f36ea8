// Frames of the test arena ("Arena", from its prepared save): idle, with 200 player bullets in flight and no new
// shot (targets: the bullets' share at most 0.1 ms, and no allocation in such a frame), and with the player firing
// the ump full-auto (the first slice of the run scene's 0.4 ms budget).
#include "bench/BenchSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UIRect.h"
#include "framework/managers/PoolManager.h"
#include "framework/managers/ScenesManager.h"
#include "framework/world/World.h"
#include "game/RegisterGameTypes.h"
#include "gameplay/actors/Player.h"
#include "gameplay/combat/Bullet.h"
#include "gameplay/combat/Gun.h"
#include "gameplay/data/GameData.h"
#include "gameplay/data/ResourceData.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

namespace
{
namespace fs = std::filesystem;
constexpr float Step = 1.0f / 60;
constexpr int Bullets = 200;

/// Boots the engine on the real assets with the arena's prepared save, loads the arena and lets the start fade
/// end; then the player holds the first gun.
Player& Arena()
{
    RegisterGameTypes();
    const fs::path data = fs::temp_directory_path() / "blightgate-bench-arena";
    fs::remove_all(data);
    fs::create_directories(data / "Data");
    fs::copy_file(fs::path(BLIGHTGATE_ASSETS_DIR) / "input/arena.data/Data/savaData.dat", data / "Data/savaData.dat");
    GameData::Reset();
    ResourceData::Reset();
    engine::EngineConfig config;
    config.assetsPath = BLIGHTGATE_ASSETS_DIR;
    config.persistentPath = data.string();
    engine::Engine::Boot(config);
    engine::Log::SetConsole(false);
    engine::Screen::SetSize(1920, 1080);
    engine::SceneManager::CreateEmpty("Boot");
    World::RuntimeInitializeInitialize();
    ScenesManager::Instance();
    engine::SceneManager::LoadNow("Arena");
    for (int i = 0; i < 180; ++i)
        engine::Engine::Frame(Step);
    Player& player = *Player::instance.Get();
    player.SetGun1();
    for (int i = 0; i < 90; ++i)
        engine::Engine::Frame(Step);
    return player;
}

void Shutdown()
{
    ResourceData::Reset();
    GameData::Reset();
    engine::Engine::Shutdown();
}

/// 200 of the player's bullets from the pool, flying up into the open sky from a grid above the arena.
std::vector<Bullet*> Launch()
{
    std::vector<Bullet*> bullets;
    for (int i = 0; i < Bullets; ++i)
    {
        engine::SceneObject* object = PoolManager::Instance()->Get("Bullet").Pop();
        Bullet* bullet = object->GetComponent<Bullet>();
        bullets.push_back(bullet);
    }
    for (int i = 0; i < Bullets; ++i)
    {
        engine::SceneObject* object = bullets[static_cast<std::size_t>(i)]->GetSceneObject();
        const engine::Vector3 at{static_cast<float>(i % 20) - 10, 30, static_cast<float>(i / 20) - 5};
        object->GetTransform()->SetPose(at, engine::Quaternion::FromEuler(-80, 0, 0));
        object->SetActive(true);
        Bullet* bullet = bullets[static_cast<std::size_t>(i)];
        bullet->_character = Player::instance.Get();
        bullet->_damage = 12;
        bullet->Init(0, true, 300, 0.1f, true);
    }
    return bullets;
}

/// Puts the bullets back at their start, as if just fired (without the trails' restart), before they expire.
void Rearm(const std::vector<Bullet*>& bullets)
{
    for (std::size_t i = 0; i < bullets.size(); ++i)
    {
        const engine::Vector3 at{static_cast<float>(i % 20) - 10, 30, static_cast<float>(i / 20) - 5};
        bullets[i]->GetTransform()->SetPosition(at);
        bullets[i]->_lastPos = bullets[i]->_initPos = at;
        bullets[i]->_velTime = 0;
    }
}

/// Engine frames timed one by one; `between(frames so far)` runs untimed.
template <class F>
void TimeEngineFrames(benchmark::State& state, F between)
{
    benchsupport::TimeFrames(
        state, [] { engine::Engine::Frame(Step); }, between);
}

void BM_ArenaFrameIdle(benchmark::State& state)
{
    Arena();
    TimeEngineFrames(state, [](std::uint64_t) {});
    Shutdown();
}
BENCHMARK(BM_ArenaFrameIdle)->Unit(benchmark::kMicrosecond);

void BM_ArenaFrame200BulletsInFlight(benchmark::State& state)
{
    Arena();
    const std::vector<Bullet*> bullets = Launch();
    // Past the trails' delayed start and the first points, so the frames measured are steady flight.
    for (int i = 0; i < 30; ++i)
        engine::Engine::Frame(Step);
    TimeEngineFrames(state,
                     [&](std::uint64_t frames)
                     {
                         if (frames % 120 == 0)
                             Rearm(bullets);
                     });
    int flying = 0;
    for (Bullet* b : bullets)
        flying += b->GetSceneObject()->OwnActive();
    state.counters["in_flight"] = flying;
    Shutdown();
}
BENCHMARK(BM_ArenaFrame200BulletsInFlight)->Unit(benchmark::kMicrosecond);

void BM_ArenaFramePlayerFiringFullAuto(benchmark::State& state)
{
    Player& player = Arena();
    Gun& gun = *player.curWeapon.Get();
    // A finger held on the right fire button: the button's hold fires in every frame, as in play.
    engine::UILayout::Update();
    const engine::UIFrame button = engine::UIRect::FrameOf(*engine::FindByPath("Canvas/Operation/RightFire"));
    engine::Input::BeginTouch(2, button.toScreen.Apply(button.local.Center()));
    engine::Engine::Frame(Step);
    std::uint64_t shots = 0;
    TimeEngineFrames(state,
                     [&](std::uint64_t)
                     {
                         // The magazine is kept full (untimed) so the gun never stops to reload.
                         shots += static_cast<std::uint64_t>(30 - gun.gunItem->cartridgeBullet);
                         gun.gunItem->cartridgeBullet = 30;
                     });
    state.counters["shots"] = static_cast<double>(shots);
    state.counters["firing"] = gun.isFire;
    engine::Input::EndTouch(2);
    Shutdown();
}
BENCHMARK(BM_ArenaFramePlayerFiringFullAuto)->Unit(benchmark::kMicrosecond);
} // namespace
