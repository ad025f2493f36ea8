#include "framework/managers/SavaManager.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/io/PersistentFiles.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

SavaManager::SavaManager() : _dirPath(engine::App::PersistentFolder() + "/Data/") {}

std::optional<std::string> SavaManager::ReadText(const std::string& fileName) const
{
    // Passing an error code makes the file system tests return false on failure instead of
    // throwing.
    std::error_code ec;
    std::string path = _dirPath + fileName + ".json";
    if (!std::filesystem::is_directory(_dirPath, ec) || !std::filesystem::is_regular_file(path, ec))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void SavaManager::WriteText(const std::string& fileName, const std::string& text) const
{
    std::string path = _dirPath + fileName + ".json";
    try
    {
        engine::CreateFolder(_dirPath);
        // Replaced whole: a write that stops half way leaves the old record.
        engine::ReplaceFile(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    }
    catch (const std::exception& e)
    {
        engine::Log::Error(std::string("SavaManager: ") + e.what()); // the error names the file
    }
}

void SavaManager::LogFailure(const std::exception& e)
{
    engine::Log::Error(std::string("SavaManager: ") + e.what());
}
