#pragma once

#include <string>
#include <vector>

namespace engine
{
/// The application: its folders, the frame-rate target, and the recorded quit and open-URL requests.
class App
{
public:
    /// The assets folder (scenes/, resources/, packaged/), absolute.
    static const std::string& AssetsPath();
    /// The packaged data folder (assets/packaged).
    static std::string PackagedDataPath();
    /// The folder of resources by path (assets/resources).
    static std::string ResourcesPath();
    /// The persistent folder (created at boot).
    static const std::string& PersistentFolder();
    /// The folder of baked navigation meshes.
    static const std::string& BakedPath();

    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);

    static void Quit();
    static bool QuitRequested();
    static void OpenUrl(const std::string& url);
    static const std::vector<std::string>& OpenedUrls();

    /// Engine internals. The assets folder is kept absolute.
    static void Configure(const std::string& assets, const std::string& persistent, const std::string& baked);
    static void Reset();
};
} // namespace engine
