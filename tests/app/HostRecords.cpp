/*
 * Boots an engine inside the test process on a host run's data folder, loads the saves, copies
 * them out and shuts the engine down again.
 */
#include "app/HostRecords.h"

#include "support/TestSupport.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "framework/world/World.h"
#include "gameplay/data/GameData.h"
#include "gameplay/data/ResourceData.h"

// The records are copied into the result before the resets and the shutdown, so the caller never
// reads through GameData's pointers afterwards.
Records ReadRecords(const std::filesystem::path& data)
{
    engine::EngineConfig config;
    config.assetsPath = testsupport::AssetsDir().string();
    config.persistentPath = data.string();
    engine::Engine::Boot(config);
    engine::Log::SetConsole(false);
    engine::SceneManager::CreateEmpty("Read");
    World::RuntimeInitializeInitialize();
    GameData::Reset();
    ResourceData::Reset();
    ResourceData::Instance()->Init();
    GameData::Init();
    Records records{*GameData::setData, *GameData::savaData, *GameData::skillData};
    ResourceData::Reset();
    GameData::Reset();
    engine::Engine::Shutdown();
    engine::Log::SetConsole(true);
    return records;
}
