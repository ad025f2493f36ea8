/*
 * Makes and removes the tests' temporary folders and finds the assets and build folders from
 * compiled-in paths, where BLIGHTGATE_BUILD_DIR in the environment overrides the build one.
 */
#include "support/TestSupport.h"

#include <atomic>
#include <cstdlib>
#include <random>
#include <unistd.h>

namespace testsupport
{
namespace
{
std::atomic<int> g_counter{0};
}

void InstallEnvironment() {}

TempDir::TempDir()
{
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    // The process id separates programs running at once, the counter the folders within one.
    m_path = base / ("blightgate-test-" + std::to_string(getpid()) + "-" + std::to_string(g_counter++) + "-" +
                     std::to_string(rd() % 100000));
    std::filesystem::create_directories(m_path);
}

TempDir::~TempDir()
{
    // With an error code remove_all reports a failure without throwing, as a destructor must not
    // throw.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

std::filesystem::path AssetsDir()
{
    return BLIGHTGATE_ASSETS_DIR;
}

std::filesystem::path BuildDir()
{
    if (const char* dir = std::getenv("BLIGHTGATE_BUILD_DIR"))
        return dir;
    return std::filesystem::path(BLIGHTGATE_BAKED_DIR).parent_path();
}

bool UnderCi()
{
    const char* ci = std::getenv("CI");
    return ci && std::string(ci) == "true";
}
} // namespace testsupport
