// savemake DESCRIPTION OUTDIR [--assets DIR]
//
// Writes a prepared data folder for the host's --data-from: OUTDIR/Data/savaData.dat, the progress record of a
// first start changed as the readable DESCRIPTION says. The item rows come from the packaged tables of the assets
// folder (the source tree's by default). DESCRIPTION is JSON:
//
//   {"about": "free text",
//    "backpack": [{"bullet": "Bullet9", "count": 60}, null, {"gun": "m4", "rounds": 0}],
//    "guns": [{"gun": "ump", "rounds": 30, "modules": ["Magazine30", "RedPoint"]}, null],
//    "defence": [{"defence": "Helmet1"}, null],
//    "agreement": true, "exp": 5200, "dog": 0, "dogAds": [1]}
//
// "backpack" replaces every backpack slot (null leaves one empty), "guns" the two gun slots and "defence" the
// helmet and body-armour slots; "agreement" marks the user agreement accepted, "exp" is the saved experience, "dog"
// the owned pet (-1 none) and "dogAds" the first entries of the pets' unlock marks (0 or 1; the rest stay 0); what
// the description leaves out keeps its first-start contents. An item names its
// table row by its kind: "gun" (with "rounds" in the magazine and "modules", each fitted in its module's slot),
// "module", "bullet" and "consumable" (with "count", 1 up to the row's stack size), "defence", "sell".
// The same description always gives the same bytes.
#include "engine/RegisterEngineTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "framework/world/World.h"
#include "game/RegisterGameTypes.h"
#include "gameplay/data/ResourceData.h"
#include "gameplay/data/SavaData.h"
#include "tools/savemake/Description.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace fs = std::filesystem;
using nlohmann::json;

namespace
{
using savemake::Failure;

/// Reads the description; a failure names the file.
json ReadDescription(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw Failure(path.string() + ": cannot be read");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return savemake::ParseDescription(text, path.string());
}

int Run(int argc, char** argv)
{
    std::string assets = BLIGHTGATE_ASSETS_DIR;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg == "--assets" && i + 1 < argc)
            assets = argv[++i];
        else if (arg.rfind("--", 0) == 0)
            throw Failure("unknown option " + arg);
        else
            positional.push_back(arg);
    }
    if (positional.size() != 2)
        throw Failure("usage: savemake DESCRIPTION OUTDIR [--assets DIR]");
    const fs::path description = positional[0];
    const fs::path out = positional[1];
    const json d = ReadDescription(description);
    assets = fs::absolute(assets).string();

    // A first start writes the record afresh: nothing of an earlier file is kept.
    fs::create_directories(out / "Data");
    fs::remove(out / "Data" / "savaData.dat");
    // The record stores the folder it was written in; written from inside OUTDIR as ".", the bytes do not depend
    // on where OUTDIR is (the game replaces that folder with its own when it loads the record).
    const fs::path cwd = fs::current_path();
    fs::current_path(out);
    engine::RegisterEngineTypes();
    RegisterGameTypes();
    engine::Log::SetConsole(true, engine::LogKind::Warning);
    engine::EngineConfig config;
    config.assetsPath = assets;
    config.persistentPath = ".";
    engine::Engine::Boot(config);
    engine::SceneManager::CreateEmpty("savemake");
    World::RuntimeInitializeInitialize();
    ResourceData& tables = *ResourceData::Instance();
    tables.Init();
    SavaData sava;
    sava.Init();
    try
    {
        savemake::Apply(sava, d, tables);
    }
    catch (const Failure& e)
    {
        engine::Engine::Shutdown();
        fs::remove("Data/savaData.dat");
        fs::current_path(cwd);
        throw Failure(description.string() + ": " + e.what());
    }
    sava.Sava();
    engine::Engine::Shutdown();
    fs::current_path(cwd);
    std::cout << "savemake: wrote " << (out / "Data" / "savaData.dat").string() << "\n";
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    try
    {
        return Run(argc, argv);
    }
    catch (const std::exception& e)
    {
        std::cerr << "savemake: " << e.what() << "\n";
        return 1;
    }
}
