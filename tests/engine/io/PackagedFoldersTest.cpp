// Packaged data read through the folders the engine was booted with.
#include "engine/core/App.h"
#include "engine/core/Engine.h"
#include "engine/io/PackagedData.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace engine;

namespace
{
TEST(EngineBoot, packaged_data_of_an_assets_folder_given_relative_to_the_working_folder_is_read)
{
    testsupport::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "assets" / "packaged" / "Config");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // engine boots.
    std::ofstream(dir.Path() / "assets" / "packaged" / "Config" / "Gun.txt") << "key,name\n";
    EngineConfig config;
    // `relative` measures from the current working folder, so the absolute temporary path becomes
    // one that only resolves from there.
    config.assetsPath = std::filesystem::relative(dir.Path() / "assets").string();
    ASSERT_TRUE(std::filesystem::path(config.assetsPath).is_relative());
    Engine::Boot(config);
    // Asked for after Boot, since the path comes from the booted engine.
    PackagedDataRequest request(App::PackagedDataPath() + "/Config/Gun.txt");
    EXPECT_EQ(request.Error(), "");
    EXPECT_EQ(request.Text(), "key,name\n");
    Engine::Shutdown();
}
} // namespace
