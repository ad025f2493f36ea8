#include "app/Host.h"

#include "engine/core/DumpWorld.h"
#include "engine/core/Exception.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputScript.h"
#include "engine/ui/DumpUi.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace blightgate
{
namespace fs = std::filesystem;

namespace
{
// True when `inner` is `outer` or lies inside it (both made absolute and normal).
bool Within(const fs::path& inner, const fs::path& outer)
{
    auto a = fs::weakly_canonical(fs::absolute(inner));
    auto b = fs::weakly_canonical(fs::absolute(outer));
    auto [end, rest] = std::mismatch(b.begin(), b.end(), a.begin(), a.end());
    return end == b.end();
}
} // namespace

RunLength ChooseRunLength(const HostOptions& options, const engine::InputScript* script)
{
    RunLength length;
    if (options.frames)
        length.frames = options.frames;
    else if (options.seconds)
        length.seconds = *options.seconds;
    else if (script && script->EndTime())
    {
        length.seconds = *script->EndTime();
        length.scriptClock = true;
    }
    else if (script)
        throw HostError(script->SourceName() +
                        ": the script states no \"endTime\"; give it one, or run with --seconds or --frames");
    return length;
}

std::unique_ptr<engine::InputScript> LoadHostInput(const HostOptions& options)
{
    if (options.inputScript.empty())
        return nullptr;
    try
    {
        return engine::InputScript::Load(options.inputScript);
    }
    catch (const engine::Exception& e) // the reader's errors name the file
    {
        throw HostError(e.what());
    }
}

void PrepareDataFolder(const HostOptions& options)
{
    std::error_code ec;
    fs::create_directories(options.dataDir, ec);
    if (ec || !fs::is_directory(options.dataDir))
        throw HostError("cannot make the data folder " + options.dataDir + ": " +
                        (ec ? ec.message() : "a file of that name is in the way"));
    if (options.dataFrom.empty())
        return;
    if (!fs::is_directory(options.dataFrom, ec))
        throw HostError("--data-from " + options.dataFrom + ": no such folder");
    // Copying a folder into itself or below itself would copy what it has just written.
    if (Within(options.dataDir, options.dataFrom))
        throw HostError("--data-from " + options.dataFrom + " holds the data folder " + options.dataDir);
    fs::copy(options.dataFrom, options.dataDir, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    if (ec)
        throw HostError("cannot copy " + options.dataFrom + " into the data folder " + options.dataDir + ": " +
                        ec.message());
}

void CheckFirstScene(const HostOptions& options)
{
    std::error_code ec;
    if (!fs::is_directory(options.assetsDir, ec))
        throw HostError("no assets folder " + options.assetsDir);
    if (!engine::SceneManager::Exists(options.scene))
        throw HostError("no scene \"" + options.scene + "\": no file " + options.scene + ".json in " +
                        (fs::path(options.assetsDir) / "scenes").string());
}

void InstallHostInput(std::unique_ptr<engine::InputScript> script)
{
    if (script)
        engine::InputScript::Play(std::move(script));
}

void FinishHost(const HostOptions& options)
{
    if (options.dumpUi)
        std::printf("--- ui ---\n%s", engine::DumpUi().c_str());
    if (options.dumpWorld)
        std::printf("--- world ---\n%s", engine::DumpWorld().c_str());
    std::fflush(stdout);
}

RunErrors::RunErrors()
{
    m_token = engine::Log::MessageLogged().Add(
        [this](const engine::LogEntry& entry)
        {
            if (entry.kind < engine::LogKind::Error)
                return;
            if (m_count++ == 0)
                m_first = entry.text;
        });
}

RunErrors::~RunErrors()
{
    engine::Log::MessageLogged().Remove(m_token);
}
} // namespace blightgate
