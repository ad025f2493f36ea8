/*
 * Keeps the old form of a save file under a free name beside it before its path is written again,
 * and words the warnings and errors about that. The templates of the header drive it: Load asks
 * Missing first, Read reaches MoveAside through SetAside when a file does not read back, and a
 * repaired record passes through CopyAside, a store and then ReportRepaired. A failed rename or
 * copy throws, so the write that would follow does not take place.
 */
#include "gameplay/data/RecordFile.h"

#include "engine/core/Log.h"
#include "engine/io/PersistentFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

bool RecordFile::Missing(const std::string& dir, const std::string& path)
{
    FileManager& files = *FileManager::Instance();
    return !files.ExistDirectory(dir) || !files.ExistFile(path);
}

void RecordFile::CreateFolder(const std::string& dir)
{
    engine::CreateFolder(dir);
}

std::string RecordFile::FreeAsideName(const std::string& path)
{
    std::string aside = path + ".damaged";
    // Earlier copies are kept too: the first free name wins.
    auto taken = [](const std::string& name)
    {
        // The error code keeps a failed query from throwing. A failed query yields `none`, which
        // counts as free and ends the search; links are not followed, so a dangling link still
        // counts as taken.
        std::error_code ec;
        std::filesystem::file_type type = std::filesystem::symlink_status(name, ec).type();
        return type != std::filesystem::file_type::not_found && type != std::filesystem::file_type::none;
    };
    // With ".damaged" and ".damaged.2" both present, the loop ends at ".damaged.3".
    for (int n = 2; taken(aside); ++n)
        aside = path + ".damaged." + std::to_string(n);
    return aside;
}

std::string RecordFile::MoveAside(const std::string& path)
{
    std::string aside = FreeAsideName(path);
    if (std::rename(path.c_str(), aside.c_str()) != 0)
        throw engine::Exception("cannot move the damaged save file " + path + " aside: " + std::strerror(errno));
    return aside;
}

std::string RecordFile::CopyAside(const std::string& path)
{
    std::string aside = FreeAsideName(path);
    std::error_code ec;
    // Without copy options an existing target is an error, so no earlier copy is overwritten.
    std::filesystem::copy_file(path, aside, ec);
    if (ec)
        throw engine::Exception("cannot keep a copy of the save file " + path + " as " + aside + ": " + ec.message());
    return aside;
}

void RecordFile::SetAside(const std::string& path, const std::string& problem)
{
    std::string aside = MoveAside(path);
    engine::Log::Warning("The save file " + path + " cannot be read back (" + problem + "). It is kept as " + aside +
                         " and the record starts again from its first-run contents.");
}

void RecordFile::ReportRepaired(const std::string& path, const std::string& kept,
                                const std::vector<std::string>& repairs)
{
    std::string list;
    for (const std::string& repair : repairs)
        list += (list.empty() ? "" : "; ") + repair;
    engine::Log::Warning("The save file " + path + " read back in a shape its record cannot have and was repaired (" +
                         list + "). The file as it was is kept as " + kept + ".");
}

void RecordFile::RefuseUnread(const std::string& path)
{
    throw engine::InvalidOperationError("not saving the record of " +
                                        (path.empty() ? std::string("a save file") : path) +
                                        ": it has not loaded from its file, so writing it would replace what the "
                                        "file holds");
}
