#pragma once

#include "engine/core/App.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "framework/world/World.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace probes
{
/// Boots the engine on a temporary assets folder (with packaged data and scene folders) and a temporary persistent
/// folder, with an empty scene and a started world.
class AssetsHarness
{
public:
    AssetsHarness()
    {
        std::filesystem::create_directories(assets.Path() / "packaged/Config");
        std::filesystem::create_directories(assets.Path() / "packaged/Language");
        std::filesystem::create_directories(assets.Path() / "scenes");
        engine::EngineConfig config;
        config.assetsPath = assets.String();
        config.persistentPath = persistent.String();
        engine::Engine::Boot(config);
        engine::Log::SetConsole(false);
        engine::Log::ClearRecent();
        engine::SceneManager::CreateEmpty("Test");
        World::RuntimeInitializeInitialize();
    }
    ~AssetsHarness()
    {
        engine::Engine::Shutdown();
        engine::Log::SetConsole(true);
    }
    AssetsHarness(const AssetsHarness&) = delete;
    AssetsHarness& operator=(const AssetsHarness&) = delete;

    /// The packaged data folder's path followed by `relative` ("/Config/Gun.txt").
    static std::string Packaged(const std::string& relative) { return engine::App::PackagedDataPath() + relative; }
    /// Writes a file under the packaged data folder.
    void WritePackaged(const std::string& relative, const std::string& text) const
    {
        std::ofstream(assets.Path() / "packaged" / relative, std::ios::binary) << text;
    }
    void Frame(float dt = 1.0f / 64) { engine::Engine::Frame(dt); }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame();
    }

    testsupport::TempDir assets;
    testsupport::TempDir persistent;
};
} // namespace probes
