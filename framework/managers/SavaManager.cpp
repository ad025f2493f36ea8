#include "framework/managers/SavaManager.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

SavaManager::SavaManager() : _dirPath(engine::App::PersistentFolder() + "/Data/") {}

std::optional<std::string> SavaManager::ReadText(const std::string& fileName) const
{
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
    std::error_code ec;
    std::filesystem::create_directories(_dirPath, ec);
    if (ec)
    {
        engine::Log::Error("SavaManager: cannot create " + _dirPath + ": " + ec.message());
        return;
    }
    std::string path = _dirPath + fileName + ".json";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out)
        engine::Log::Error("SavaManager: cannot write " + path + ": " + std::strerror(errno));
}

void SavaManager::LogFailure(const std::exception& e)
{
    engine::Log::Error(std::string("SavaManager: ") + e.what());
}
