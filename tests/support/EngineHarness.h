#pragma once

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "support/TestSupport.h"

#include <string>

namespace testsupport
{
/// Boots the engine for one test with a fresh persistent folder and an empty active scene; steps frames at an
/// exact binary step; shuts everything down at the end.
class EngineHarness
{
public:
    static constexpr float Step = 1.0f / 64.0f;

    explicit EngineHarness(const std::string& sceneName = "Test", std::uint64_t seed = 1)
    {
        engine::EngineConfig config;
        config.persistentPath = m_persistent.String();
        config.seed = seed;
        engine::Engine::Boot(config);
        engine::Log::SetConsole(false);
        engine::Log::ClearRecent();
        if (!sceneName.empty())
            engine::SceneManager::CreateEmpty(sceneName);
    }
    ~EngineHarness()
    {
        engine::Engine::Shutdown();
        engine::Log::SetConsole(true);
    }
    EngineHarness(const EngineHarness&) = delete;
    EngineHarness& operator=(const EngineHarness&) = delete;

    void Frame(float dt = Step) { engine::Engine::Frame(dt); }
    void Frames(int count, float dt = Step)
    {
        for (int i = 0; i < count; ++i)
            engine::Engine::Frame(dt);
    }
    /// Runs frames of `dt` until at least `seconds` of unscaled time have passed.
    void Simulate(float seconds, float dt = Step)
    {
        for (float t = 0; t < seconds; t += dt)
            engine::Engine::Frame(dt);
    }
    engine::SceneObject* Create(const std::string& name, engine::SceneObject* parent = nullptr)
    {
        return engine::SceneObject::Create(name, parent);
    }
    const TempDir& Persistent() const { return m_persistent; }
    /// Number of log entries of at least `kind` since boot.
    static int LogCount(engine::LogKind kind)
    {
        int n = 0;
        for (const auto& e : engine::Log::Recent())
            n += e.kind >= kind;
        return n;
    }

private:
    TempDir m_persistent;
};
} // namespace testsupport
