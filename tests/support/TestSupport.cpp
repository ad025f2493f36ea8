/*
 * Gives tests what they need from the host system: a temporary folder of their own, a cap on file
 * size, and paths and flags from the build or the environment. The folder and the cap follow
 * object lifetime: the constructor sets them up and the destructor undoes it.
 */
#include "support/TestSupport.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <random>
#include <sys/resource.h>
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
    m_path = base / ("blightgate-test-" + std::to_string(getpid()) + "-" + std::to_string(g_counter++) + "-" +
                     std::to_string(rd() % 100000));
    std::filesystem::create_directories(m_path);
}

TempDir::~TempDir()
{
    // With an error_code, remove_all reports a failure here instead of throwing, which would end
    // the process in a destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

FileSizeLimit::FileSizeLimit(std::uint64_t bytes)
{
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    m_saved = limit.rlim_cur;
    // Without this the write past the limit ends the process instead of failing.
    m_handler = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit moves. The hard limit goes back as read, so the destructor can raise the
    // soft one again.
    limit.rlim_cur = bytes;
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
        ADD_FAILURE() << "cannot limit the size of files";
}

FileSizeLimit::~FileSizeLimit()
{
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = m_saved;
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, m_handler);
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
