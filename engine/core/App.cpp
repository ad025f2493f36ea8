#include "engine/core/App.h"

#include <filesystem>

namespace engine
{
namespace
{
struct AppState
{
    std::string assets = BLIGHTGATE_ASSETS_DIR;
    std::string persistent;
    std::string baked = BLIGHTGATE_BAKED_DIR;
    int targetFrameRate = -1;
    bool quit = false;
    std::vector<std::string> urls;
};

AppState& State()
{
    static AppState s;
    return s;
}
} // namespace

const std::string& App::AssetsPath()
{
    return State().assets;
}

std::string App::PackagedDataPath()
{
    return State().assets + "/packaged";
}

std::string App::ResourcesPath()
{
    return State().assets + "/resources";
}

const std::string& App::PersistentFolder()
{
    return State().persistent;
}

const std::string& App::BakedPath()
{
    return State().baked;
}

int App::TargetFrameRate()
{
    return State().targetFrameRate;
}

void App::SetTargetFrameRate(int fps)
{
    State().targetFrameRate = fps;
}

void App::Quit()
{
    State().quit = true;
}

bool App::QuitRequested()
{
    return State().quit;
}

void App::OpenUrl(const std::string& url)
{
    State().urls.push_back(url);
}

const std::vector<std::string>& App::OpenedUrls()
{
    return State().urls;
}

void App::Configure(const std::string& assets, const std::string& persistent, const std::string& baked)
{
    // Callers join these with file names and pass the result on as a full path; a path relative to the working
    // folder would be taken as relative to the folder it already names (the packaged data reads).
    auto full = [](const std::string& p)
    { return p.empty() ? p : std::filesystem::absolute(p).lexically_normal().string(); };
    auto& s = State();
    s.assets = full(assets);
    s.persistent = full(persistent);
    s.baked = full(baked);
}

void App::Reset()
{
    auto& s = State();
    s.targetFrameRate = -1;
    s.quit = false;
    s.urls.clear();
}
} // namespace engine
