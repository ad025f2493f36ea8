/*
 * Holds the parts of the save-file handling that do not depend on the record type: the existence
 * test, folder creation and setting a damaged file aside.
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

std::string RecordFile::MoveAside(const std::string& path)
{
    std::string aside = path + ".damaged";
    // Earlier damaged copies are kept too: the first free name wins.
    auto taken = [](const std::string& name)
    {
        std::error_code ec;
        std::filesystem::file_type type = std::filesystem::symlink_status(name, ec).type();
        // A status that cannot be determined counts as free, so the search ends and the rename
        // reports the trouble. Links are not followed, so a dangling one counts as taken.
        return type != std::filesystem::file_type::not_found && type != std::filesystem::file_type::none;
    };
    for (int n = 2; taken(aside); ++n)
        aside = path + ".damaged." + std::to_string(n);
    if (std::rename(path.c_str(), aside.c_str()) != 0)
        throw engine::Exception("cannot move the damaged save file " + path + " aside: " + std::strerror(errno));
    return aside;
}

void RecordFile::SetAside(const std::string& path, const std::string& problem)
{
    // Moves the file before anything else: if the rename throws, Read never reaches `recover`, and
    // the damaged file is not overwritten.
    std::string aside = MoveAside(path);
    engine::Log::Warning("The save file " + path + " cannot be read back (" + problem + "). It is kept as " + aside +
                         " and the record starts again from its first-run contents.");
}
