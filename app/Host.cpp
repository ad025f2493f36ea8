/*
 * Does the host's work around the engine: settles the run's length, fills the data folder, checks
 * the first scene, starts the input script and prints the closing dumps. Faults found in what the
 * user gave are thrown as HostError. The script is read first, lent to ChooseRunLength for its end
 * time, and handed over by InstallHostInput once the engine is up. PrepareDataFolder checks and
 * scans its source before it writes, then makes folders, then copies files.
 */
#include "app/Host.h"

#include "engine/core/DumpWorld.h"
#include "engine/core/Exception.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputScript.h"
#include "engine/io/PersistentFiles.h"
#include "engine/ui/DumpUi.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace blightgate
{
namespace fs = std::filesystem;

namespace
{
// True when `inner` is `outer` or lies inside it (both made absolute and normal).
bool Within(const fs::path& inner, const fs::path& outer)
{
    // weakly_canonical resolves links in the part of a path that exists and tidies the rest as
    // text, so a data folder not made yet can still be compared.
    auto a = fs::weakly_canonical(fs::absolute(inner));
    auto b = fs::weakly_canonical(fs::absolute(outer));
    // Compares whole names, not letters: with outer /a/b, inner /a/bc differs at the second name
    // and is outside, while /a/b/c uses up all of outer and is inside.
    auto [end, rest] = std::mismatch(b.begin(), b.end(), a.begin(), a.end());
    return end == b.end();
}
} // namespace

RunLength ChooseRunLength(const HostOptions& options, const engine::InputScript* script)
{
    RunLength length;
    // Tests that the option is present, not its value: --frames 0 is a length too, and runs no
    // frame.
    if (options.frames)
        length.frames = options.frames;
    else if (options.seconds)
        length.seconds = *options.seconds;
    else if (script && script->EndTime())
    {
        length.seconds = *script->EndTime();
        // Set only when the length comes from the script: --seconds is not stretched by the
        // script's waits.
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

namespace
{
/// The folders and regular files of a prepared folder, relative to it, parents first.
struct PreparedTree
{
    std::vector<fs::path> folders;
    std::vector<fs::path> files;
};

std::string KindOf(fs::file_type type)
{
    switch (type)
    {
    case fs::file_type::symlink:
        return "a symbolic link";
    case fs::file_type::block:
    case fs::file_type::character:
        return "a device";
    case fs::file_type::fifo:
        return "a named pipe";
    case fs::file_type::socket:
        return "a socket";
    default:
        return "neither a regular file nor a folder";
    }
}

/// Everything the prepared folder holds, checked whole before anything is copied: a link would bring in what lies
/// outside it (or the data folder itself), and a device or pipe is no save file.
PreparedTree ScanPrepared(const fs::path& from)
{
    PreparedTree tree;
    std::error_code ec;
    fs::recursive_directory_iterator it(from, ec), end;
    // A failed increment sets ec and also moves the iterator to the end, so the check of ec after
    // the loop tells a broken scan from a finished one.
    for (; !ec && it != end; it.increment(ec))
    {
        // symlink_status() reports the link itself; status() would report its target, and a link
        // to a regular file would pass as one.
        const fs::file_type type = it->symlink_status(ec).type();
        if (ec)
            break;
        if (type == fs::file_type::directory)
            tree.folders.push_back(it->path().lexically_relative(from));
        else if (type == fs::file_type::regular)
            tree.files.push_back(it->path().lexically_relative(from));
        else
            throw HostError("--data-from " + from.string() + ": " + it->path().string() + " is " + KindOf(type) +
                            "; only regular files and folders are copied");
    }
    if (ec)
        throw HostError("--data-from " + from.string() + ": cannot read it: " + ec.message());
    return tree;
}

/// Replaces `to` whole by the file `from`, as the game replaces its saves: an interrupted or failed copy leaves
/// the old file as it was.
void CopyWhole(const fs::path& from, const fs::path& to)
{
    std::ifstream in(from, std::ios::binary);
    if (!in)
        throw engine::Exception("cannot open " + from.string());
    engine::ReplaceFile(to,
                        [&](engine::FileSink& sink)
                        {
                            std::vector<char> buffer(1 << 16);
                            // A short last read sets the stream's fail state but gcount() still
                            // tells how much arrived, so the tail is written before the loop ends:
                            // 150000 bytes go out as 65536, 65536 and 18928.
                            while (in)
                            {
                                in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
                                const auto* bytes = reinterpret_cast<const std::uint8_t*>(buffer.data());
                                sink.Write({bytes, static_cast<std::size_t>(in.gcount())});
                            }
                            // The normal end of the file also sets eof and fail, so only bad()
                            // marks a real read error.
                            if (in.bad())
                                throw engine::Exception("cannot read " + from.string());
                        });
}
} // namespace

void PrepareDataFolder(const HostOptions& options)
{
    const fs::path from = options.dataFrom, to = options.dataDir;
    std::error_code ec;
    PreparedTree tree;
    if (!options.dataFrom.empty())
    {
        if (!fs::is_directory(from, ec))
            throw HostError("--data-from " + options.dataFrom + ": no such folder");
        // Copying a folder into itself or below itself would copy what it has just written.
        if (Within(to, from))
            throw HostError("--data-from " + options.dataFrom + " holds the data folder " + options.dataDir);
        tree = ScanPrepared(from);
    }
    // The return value is false for a folder that already exists as well, so ec and is_directory
    // decide instead. Without --data-from the tree is empty and both loops below do nothing.
    fs::create_directories(to, ec);
    if (ec || !fs::is_directory(to))
        throw HostError("cannot make the data folder " + options.dataDir + ": " +
                        (ec ? ec.message() : "a file of that name is in the way"));
    for (const fs::path& folder : tree.folders)
    {
        fs::create_directories(to / folder, ec);
        if (ec || !fs::is_directory(to / folder))
            throw HostError("cannot copy " + (from / folder).string() + " into the data folder: cannot make " +
                            (to / folder).string() + ": " + (ec ? ec.message() : "a file of that name is in the way"));
    }
    // Each file is replaced whole, but not the set: if the third copy fails, the first two are
    // already in place. Files that only the data folder has are left alone.
    for (const fs::path& file : tree.files)
    {
        try
        {
            CopyWhole(from / file, to / file);
        }
        catch (const engine::Exception& e)
        {
            throw HostError("cannot copy " + (from / file).string() + " into the data folder " + options.dataDir +
                            ": " + e.what());
        }
    }
}

void CheckFirstScene(const HostOptions& options)
{
    std::error_code ec;
    // Tested before the scene, so that a wrong --assets is not reported as a missing scene.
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
    // Empties the buffer now, so the dumps come out ahead of what the run later writes to stderr.
    std::fflush(stdout);
}

RunErrors::RunErrors()
{
    // The handler holds this object's address, which is why the class cannot be copied and why the
    // destructor must remove the handler.
    m_token = engine::Log::MessageLogged().Add(
        [this](const engine::LogEntry& entry)
        {
            if (entry.kind < engine::LogKind::Error)
                return;
            // The old count is compared, so only the first error's text is kept while later ones
            // just add to the count.
            if (m_count++ == 0)
                m_first = entry.text;
        });
}

RunErrors::~RunErrors()
{
    engine::Log::MessageLogged().Remove(m_token);
}
} // namespace blightgate
