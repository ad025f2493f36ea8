#include "engine/io/PersistentFiles.h"

#include "engine/core/Exception.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <signal.h>
#include <unistd.h>

namespace engine
{
namespace
{
std::string Describe(const std::filesystem::path& path, int error)
{
    return path.string() + ": " + std::strerror(error);
}

std::string TemporaryPrefix(const std::filesystem::path& path)
{
    std::string prefix = ".";
    prefix += path.filename().string();
    prefix += ".tmp-";
    return prefix;
}

std::filesystem::path TemporaryFor(const std::filesystem::path& path)
{
    static std::atomic<unsigned> counter{0};
    std::string name = TemporaryPrefix(path); // appended: g++ 12 at -O3 reports a false overlap for a + chain
    name += std::to_string(getpid());
    name += '-';
    name += std::to_string(counter++);
    return path.parent_path() / name;
}

/// The process id in a temporary file's name ("<prefix><pid>-<n>"), or 0 when the name is not one of ours.
pid_t WriterOf(const std::string& name, const std::string& prefix)
{
    if (name.compare(0, prefix.size(), prefix) != 0)
        return 0;
    std::size_t at = prefix.size(), dash = name.find('-', at);
    if (dash == std::string::npos || dash == at || dash - at > 9 || dash + 1 == name.size())
        return 0;
    for (std::size_t i = at; i < name.size(); ++i)
        if (i != dash && (name[i] < '0' || name[i] > '9'))
            return 0;
    return static_cast<pid_t>(std::stol(name.substr(at, dash - at)));
}

/// Removes the temporary files of replacements of `path` by processes that no longer run (killed on the way).
void RemoveStaleTemporaries(const std::filesystem::path& path)
{
    const std::string prefix = TemporaryPrefix(path);
    const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    {
        const pid_t writer = WriterOf(it->path().filename().string(), prefix);
        if (writer > 0 && writer != getpid() && ::kill(writer, 0) != 0 && errno == ESRCH)
        {
            std::error_code ignored;
            std::filesystem::remove(it->path(), ignored);
        }
    }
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
    // Opening a folder for reading can succeed, so the regular-file test is needed too.
    if (!in || !FileExists(path))
        throw FileNotFoundError("file not found: " + path.string());
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw Exception("cannot read " + path.string());
    return bytes;
}

std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& path, std::uintmax_t maxBytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in || !FileExists(path))
        throw FileNotFoundError("file not found: " + path.string());
    auto tooLarge = [&]
    {
        return FormatError(path.string() + " is larger than " + std::to_string(maxBytes) +
                           " bytes, the most a file of its kind holds");
    };
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec && size > maxBytes)
        throw tooLarge();
    // The size read may be stale (the file grows while it is read): the read itself stops past the bound.
    std::vector<std::uint8_t> bytes;
    std::vector<char> buffer(1 << 16);
    while (in)
    {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        bytes.insert(bytes.end(), buffer.data(), buffer.data() + in.gcount());
        if (bytes.size() > maxBytes)
            throw tooLarge();
    }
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
            throw Exception("cannot write " + Describe(m_path, n < 0 ? errno : EIO));
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
}

void ReplaceFile(const std::filesystem::path& path, const std::function<void(FileSink&)>& write)
{
    RemoveStaleTemporaries(path);
    const std::filesystem::path temporary = TemporaryFor(path);
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        throw FileNotFoundError("cannot create " + Describe(temporary, errno));
    try
    {
        FileSink sink(fd, path);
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
