// The host: boots the engine headless on assets/, loads the first scene, plays the input script, runs frames at a
// fixed step and prints the log. Its exit status says whether the run met an error.
#include "app/Host.h"
#include "app/HostOptions.h"
#include "engine/RegisterEngineTypes.h"
#include "engine/core/App.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/InputScript.h"

#include <cstdio>
#include <exception>

#ifdef BLIGHTGATE_HAS_GAME
#include "framework/world/World.h"
#include "game/RegisterGameTypes.h"
#endif

namespace
{
// Runs frames until the game asks to quit or the length is reached. Both are tested before a
// frame, so --frames 3 runs frames 0, 1 and 2, and a quit asked for during a frame lets that frame
// finish.
void RunFrames(const blightgate::RunLength& length, float dt)
{
    for (long frame = 0; !engine::App::QuitRequested(); ++frame)
    {
        const engine::InputScript* script = engine::InputScript::Active();
        // Read anew for each frame because the waits grow as the script plays: an end time of 10 s
        // with 2.5 s waited so far moves the end to 12.5 s.
        const double waited = length.scriptClock && script ? script->Waited() : 0;
        if (length.frames ? frame >= *length.frames : engine::Time::UnscaledTime() >= length.seconds + waited)
            break;
        engine::Engine::Frame(dt);
    }
}

// Boots, plays and ends the run; returns the number of errors it met.
int Run(const blightgate::HostOptions& options)
{
    auto script = blightgate::LoadHostInput(options);
    const blightgate::RunLength length = blightgate::ChooseRunLength(options, script.get());
    // Comes after the script and the length are known to be good, so a fault in either leaves the
    // data folder untouched, and before the boot, which is given this folder.
    blightgate::PrepareDataFolder(options);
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
    if (options.date)
        engine::Clock::Set(*options.date);
    blightgate::CheckFirstScene(options);
    // Counts from here through the shutdown, so errors logged by the scene load, the frames and
    // the shutdown all decide the exit status.
    blightgate::RunErrors errors;
    engine::Log::Message("blightgate: scene \"" + options.scene + "\", seed " + std::to_string(options.seed) +
                         ", data in " + engine::App::PersistentFolder());
    try
    {
        engine::SceneManager::LoadNow(options.scene);
    }
    catch (const engine::FormatError& e) // names the file and the place: the trace would add nothing
    {
        // Other exceptions pass through to main, which logs them.
        throw blightgate::HostError(e.what());
    }
#ifdef BLIGHTGATE_HAS_GAME
    World::RuntimeInitializeInitialize();
#endif
    // The script is moved away here, so the local pointer is null afterwards; the length was taken
    // from it earlier.
    blightgate::InstallHostInput(std::move(script));
    RunFrames(length, options.dt);
    // Must come before the shutdown, while the UI and the scene objects are still there to print.
    blightgate::FinishHost(options);
    engine::Log::Message("blightgate: ran " + std::to_string(engine::Time::FrameCount()) + " frames, " +
                         std::to_string(engine::Time::UnscaledTime()) + " s");
    engine::Engine::Shutdown();
    if (errors.Count() > 0)
        std::fprintf(stderr, "blightgate: the run met %d error(s); the first: %s\n", errors.Count(),
                     errors.First().c_str());
    return errors.Count();
}
} // namespace

int main(int argc, char** argv)
{
    blightgate::HostOptions options;
    std::string error;
    if (!blightgate::ParseHostOptions(argc, argv, options, error))
    {
        std::fprintf(stderr, "blightgate: %s\n%s", error.c_str(), blightgate::HostUsage());
        return 2;
    }
    // Looked at only after a successful parse: --help beside an unknown option still ends with
    // status 2.
    if (options.help)
    {
        std::printf("%s", blightgate::HostUsage());
        return 0;
    }
    try
    {
        // The count is not returned as it is: where an exit status keeps only 8 bits, 256 errors
        // would look like a clean run.
        return Run(options) > 0 ? 1 : 0;
    }
    catch (const blightgate::HostError& e)
    {
        std::fprintf(stderr, "blightgate: %s\n", e.what());
    }
    catch (const std::exception& e)
    {
        engine::Log::Exception(e);
    }
    return 1;
}
