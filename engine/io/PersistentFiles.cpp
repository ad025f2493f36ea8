#include "engine/io/PersistentFiles.h"

#include "engine/core/Exception.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace engine
{
namespace
{
std::string Describe(const std::filesystem::path& path, int error)
{
    return path.string() + ": " + std::strerror(error);
}

std::filesystem::path TemporaryFor(const std::filesystem::path& path)
{
    static std::atomic<unsigned> counter{0};
    std::string name = ".";
    name += path.filename().string();
    name += ".tmp-";
    name += std::to_string(getpid());
    name += '-';
    name += std::to_string(counter++);
    return path.parent_path() / name;
}

void SyncFolder(const std::filesystem::path& folder)
{
    // Makes the rename itself durable; a folder that cannot be opened for this is not an error of the write.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0)
    {
        ::fsync(fd);
        ::close(fd);
    }
}
} // namespace

bool FileExists(const std::filesystem::path& path)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

bool FolderExists(const std::filesystem::path& path)
{
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

void CreateFolder(const std::filesystem::path& path)
{
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec || !FolderExists(path))
        throw Exception("cannot create the folder " + path.string() + ": " + ec.message());
}

std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in || !FileExists(path))
        throw FileNotFoundError("file not found: " + path.string());
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw Exception("cannot read " + path.string());
    return bytes;
}

void FileSink::Write(std::span<const std::uint8_t> bytes)
{
    while (!bytes.empty())
    {
        const ssize_t n = ::write(m_fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw Exception(std::string("write failed: ") + std::strerror(n < 0 ? errno : EIO));
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
}

void ReplaceFile(const std::filesystem::path& path, const std::function<void(FileSink&)>& write)
{
    const std::filesystem::path temporary = TemporaryFor(path);
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        throw FileNotFoundError("cannot create " + Describe(temporary, errno));
    try
    {
        FileSink sink(fd);
        write(sink);
        if (::fsync(fd) != 0)
            throw Exception("cannot flush " + Describe(temporary, errno));
        const int closed = ::close(fd);
        fd = -1;
        if (closed != 0)
            throw Exception("cannot close " + Describe(temporary, errno));
        if (::rename(temporary.c_str(), path.c_str()) != 0)
            throw Exception("cannot replace " + Describe(path, errno));
    }
    catch (...)
    {
        if (fd >= 0)
            ::close(fd);
        ::unlink(temporary.c_str());
        throw;
    }
    SyncFolder(path.parent_path());
}

void ReplaceFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes)
{
    ReplaceFile(path, [bytes](FileSink& sink) { sink.Write(bytes); });
}
} // namespace engine
