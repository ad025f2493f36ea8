#include "engine/core/App.h"
#include "engine/core/Engine.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace engine;

namespace
{
TEST(EngineBoot, a_boot_without_a_data_folder_makes_its_own_and_removes_it_at_shutdown)
{
    Engine::Boot(EngineConfig{});
    const std::filesystem::path first = App::PersistentFolder();
    EXPECT_EQ(first.parent_path(), std::filesystem::temp_directory_path());
    std::filesystem::create_directories(first / "Data");
    std::ofstream(first / "Data" / "set.dat") << "saved";

    Engine::Boot(EngineConfig{});
    const std::filesystem::path second = App::PersistentFolder();
    EXPECT_NE(second, first);
    EXPECT_FALSE(std::filesystem::exists(first)) << "a boot ends the boot before it";
    EXPECT_TRUE(std::filesystem::is_directory(second));

    Engine::Shutdown();
    EXPECT_FALSE(std::filesystem::exists(second));
}

TEST(EngineBoot, a_data_folder_given_to_the_boot_stays)
{
    testsupport::TempDir dir;
    EngineConfig config;
    config.persistentPath = (dir.Path() / "data").string();
    Engine::Boot(config);
    Engine::Shutdown();
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "data"));
}
} // namespace
