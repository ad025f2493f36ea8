#pragma once

// Boots the engine for one gameplay test: a fresh persistent folder, an empty scene and a started world, with
// the process-wide game data (GameData, ResourceData) forgotten before and after.

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "framework/world/World.h"
#include "gameplay/data/GameData.h"
#include "gameplay/data/ResourceData.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace gameplaytest
{
using Bytes = std::vector<std::uint8_t>;

inline Bytes ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::filesystem::path& path, const Bytes& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void WriteText(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
}

/// An assets folder whose packaged data is a copy the test may change; everything else links to the real one.
class AssetsCopy
{
public:
    AssetsCopy()
    {
        namespace fs = std::filesystem;
        for (const fs::directory_entry& entry : fs::directory_iterator(testsupport::AssetsDir()))
        {
            fs::path target = m_dir.Path() / entry.path().filename();
            if (entry.path().filename() == "packaged")
                fs::copy(entry.path(), target, fs::copy_options::recursive);
            else
                fs::create_symlink(entry.path(), target);
        }
    }
    std::string Path() const { return m_dir.String(); }
    /// Replaces the packaged file `relative` ("Config/Gun.txt").
    void Write(const std::string& relative, const std::string& text) const
    {
        WriteText(m_dir.Path() / "packaged" / relative, text);
    }
    void Remove(const std::string& relative) const { std::filesystem::remove(m_dir.Path() / "packaged" / relative); }

private:
    testsupport::TempDir m_dir;
};

class DataHarness
{
public:
    explicit DataHarness(const std::string& assets = testsupport::AssetsDir().string())
    {
        GameData::Reset();
        ResourceData::Reset();
        engine::EngineConfig config;
        config.assetsPath = assets;
        config.persistentPath = m_persistent.String();
        engine::Engine::Boot(config);
        engine::Log::SetConsole(false);
        engine::Log::ClearRecent();
        engine::SceneManager::CreateEmpty("Test");
        World::RuntimeInitializeInitialize();
    }
    ~DataHarness()
    {
        ResourceData::Reset();
        GameData::Reset();
        engine::Engine::Shutdown();
        engine::Log::SetConsole(true);
    }
    DataHarness(const DataHarness&) = delete;
    DataHarness& operator=(const DataHarness&) = delete;

    void Frame(float dt = 1.0f / 64) { engine::Engine::Frame(dt); }
    std::string Persistent() const { return m_persistent.String(); }
    /// The save folder "/Data" under the persistent folder.
    std::filesystem::path DataDir() const { return m_persistent.Path() / "Data"; }
    /// The start-up of a scene's first screen: the content, then the records.
    static void InitAll()
    {
        ResourceData::Instance()->Init();
        GameData::Init();
    }
    /// Log entries of at least `kind` since boot whose text contains `text`.
    static int LogCount(engine::LogKind kind, const std::string& text = {})
    {
        int n = 0;
        for (const auto& e : engine::Log::Recent())
            n += e.kind >= kind && e.text.find(text) != std::string::npos;
        return n;
    }

private:
    testsupport::TempDir m_persistent;
};
} // namespace gameplaytest
