#pragma once

// The engine booted on the real assets with a fresh data folder of its own, and the frame steps every game
// harness drives; a harness adds its scene and its records.

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "gameplay/data/GameData.h"
#include "gameplay/data/ResourceData.h"
#include "support/TestSupport.h"

namespace gameplaytest
{
class GameBoot
{
public:
    static constexpr float Step = 1.0f / 64;

    GameBoot(const GameBoot&) = delete;
    GameBoot& operator=(const GameBoot&) = delete;
    virtual ~GameBoot()
    {
        ResourceData::Reset();
        GameData::Reset();
        engine::Engine::Shutdown();
        engine::Log::SetConsole(true);
    }

    virtual void Frame(float dt = Step) { engine::Engine::Frame(dt); }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame();
    }
    void Seconds(float seconds)
    {
        for (float t = 0; t < seconds; t += Step)
            Frame();
    }

protected:
    GameBoot() = default;
    /// Boots on the real assets and the harness's own data folder, quiet, on a 1920 x 1080 screen.
    void BootEngine()
    {
        GameData::Reset();
        ResourceData::Reset();
        engine::EngineConfig config;
        config.assetsPath = testsupport::AssetsDir().string();
        config.persistentPath = m_persistent.String();
        engine::Engine::Boot(config);
        engine::Log::SetConsole(false);
        engine::Log::ClearRecent();
        engine::Screen::SetSize(1920, 1080);
    }

    testsupport::TempDir m_persistent;
};
} // namespace gameplaytest
