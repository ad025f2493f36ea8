#include "engine/core/App.h"

#include <filesystem>

namespace engine
{
namespace
{
// The asset and baked folders start from build-time macros, while the persistent folder is empty
// until Configure sets it.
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

// Returns a reference to the stored string, so a caller holding it sees the new value after
// Configure.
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
    // Callers join the assets folder with file names and pass the result on as a full path; a path relative to the
    // working folder would be taken as relative to the folder it already names (the packaged data reads). The
    // persistent folder stays as given: saves record it.
    auto& s = State();
    s.assets = assets.empty() ? assets : std::filesystem::absolute(assets).lexically_normal().string();
    s.persistent = persistent;
    s.baked = baked;
}

// Clears the frame-rate target and the recorded requests but leaves the folders as Configure set
// them.
void App::Reset()
{
    auto& s = State();
    s.targetFrameRate = -1;
    s.quit = false;
    s.urls.clear();
}
} // namespace engine
