// The host: boots the engine headless on assets/, loads the first scene, runs frames at a fixed step and prints
// the log.
#include "app/HostOptions.h"
#include "engine/RegisterEngineTypes.h"
#include "engine/core/App.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

#include <cstdio>
#include <exception>

#ifdef BLIGHTGATE_HAS_GAME
#include "framework/RegisterGameTypes.h"
#include "framework/world/World.h"
#endif

int main(int argc, char** argv)
{
    blightgate::HostOptions options;
    std::string error;
    if (!blightgate::ParseHostOptions(argc, argv, options, error))
    {
        std::fprintf(stderr, "blightgate: %s\n%s", error.c_str(), blightgate::HostUsage());
        return 2;
    }
    if (options.help)
    {
        std::printf("%s", blightgate::HostUsage());
        return 0;
    }
    try
    {
        engine::RegisterEngineTypes();
#ifdef BLIGHTGATE_HAS_GAME
        RegisterGameTypes();
#endif
        engine::Log::SetConsole(true, options.logLevel);
        engine::EngineConfig config;
        config.assetsPath = options.assetsDir;
        config.persistentPath = options.dataDir;
        config.seed = options.seed;
        config.wallClock = options.realTime;
        engine::Engine::Boot(config);
        engine::Log::Message("blightgate: scene \"" + options.scene + "\", data in " + engine::App::PersistentFolder());
        engine::SceneManager::LoadNow(options.scene);
#ifdef BLIGHTGATE_HAS_GAME
        World::RuntimeInitializeInitialize();
#endif
        blightgate::InstallHostInput(options);
        for (long frame = 0; !engine::App::QuitRequested(); ++frame)
        {
            if (options.frames >= 0 && frame >= options.frames)
                break;
            if (options.frames < 0 && engine::Time::UnscaledTime() >= options.seconds)
                break;
            engine::Engine::Frame(options.dt);
        }
        blightgate::FinishHost(options);
        engine::Log::Message("blightgate: ran " + std::to_string(engine::Time::FrameCount()) + " frames, " +
                             std::to_string(engine::Time::UnscaledTime()) + " s");
        engine::Engine::Shutdown();
    }
    catch (const std::exception& e)
    {
        engine::Log::Exception(e);
        return 1;
    }
    return 0;
}
