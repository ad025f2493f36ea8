// Bakes the navigation mesh of one scene file: navbake SCENE OUTPUT [--resources DIR] [--threads N]
#include "engine/navigation/NavBake.h"
#include "engine/navigation/NavSceneFile.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
int Usage()
{
    std::fprintf(stderr, "usage: navbake SCENE.json OUTPUT.navmesh [--resources DIR] [--threads N]\n");
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    std::string scene, output, resources;
    // -1 stands for an option not given, so a thread count that came with the scene's settings
    // stays in force unless the command line supplies 0 or more.
    int threads = -1;
    for (int i = 1; i < argc; ++i)
    {
        std::string arg = argv[i];
        // An option that ends the command line without its value fails this test and falls through
        // to the '-' test below, which prints the usage.
        if (arg == "--resources" && i + 1 < argc)
            resources = argv[++i];
        else if (arg == "--threads" && i + 1 < argc)
            threads = std::atoi(argv[++i]);
        else if (!arg.empty() && arg[0] == '-')
            return Usage();
        else if (scene.empty())
            scene = arg;
        else if (output.empty())
            output = arg;
        else
            return Usage();
    }
    if (scene.empty() || output.empty())
        return Usage();
    // Without --resources the folder is looked for beside the scene's own folder:
    // "assets/scenes/a.json" gives "assets/resources".
    if (resources.empty())
        resources = (std::filesystem::path(scene).parent_path().parent_path() / "resources").string();
    try
    {
        engine::NavBakeSettings settings;
        engine::NavBakeGeometry geometry;
        // A false result means that the scene asks for no mesh. It ends with exit code 1, as an
        // exception does, while a bad command line gives 2.
        if (!engine::ReadSceneForBaking(scene, resources, settings, geometry))
        {
            std::fprintf(stderr, "navbake: %s does not ask for a navigation mesh (settings.navigation.bake)\n",
                         scene.c_str());
            return 1;
        }
        if (threads >= 0)
            settings.threads = threads;
        engine::NavBakeStats stats;
        std::vector<std::uint8_t> data = engine::BakeNavMesh(geometry, settings, &stats);
        // "out.navmesh" has no folder to make.
        if (std::filesystem::path folder = std::filesystem::path(output).parent_path(); !folder.empty())
            std::filesystem::create_directories(folder);
        // The data goes to a neighbouring file first and takes the final name only after the write
        // check, so a write that fails there leaves an earlier OUTPUT untouched.
        std::string partial = output + ".part";
        {
            // The enclosing block ends the stream's life, which closes the file before it is
            // renamed.
            std::ofstream out(partial, std::ios::binary);
            out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
            if (!out)
                throw std::runtime_error(partial + ": cannot be written");
        }
        std::filesystem::rename(partial, output);
        std::printf("navbake: %s: %d x %d tiles (%d with polygons, %d polygons, at most %d of %d a tile), "
                    "%zu triangles, %d threads, %.2f s\n",
                    std::filesystem::path(scene).filename().c_str(), stats.tilesX, stats.tilesZ,
                    stats.tilesWithPolygons, stats.polygons, stats.maxTilePolygons, stats.polygonLimit,
                    geometry.TriangleCount(), stats.threads, stats.seconds);
        return 0;
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "navbake: %s\n", e.what());
        return 1;
    }
}
