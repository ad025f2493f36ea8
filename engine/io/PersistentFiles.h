#pragma once

// File helpers for the persistent folder (save files): existence, folders, whole reads, and whole-file
// replacement that never leaves a half-written file in place.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <vector>

namespace engine
{
/// True when `path` is an existing regular file.
bool FileExists(const std::filesystem::path& path);
/// True when `path` is an existing folder.
bool FolderExists(const std::filesystem::path& path);
/// Creates the folder `path` with its missing parents; nothing when it exists. Throws Exception on failure.
void CreateFolder(const std::filesystem::path& path);
/// The whole file at `path`. Throws FileNotFoundError when it cannot be opened.
std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& path);
/// The same for a file that holds at most `maxBytes`: a longer one throws FormatError naming the file and the bound,
/// without reading it whole (at most 64 KiB past the bound).
std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& path, std::uintmax_t maxBytes);

/// Receives the contents of a file being written.
class FileSink
{
public:
    /// `path` names the file in errors.
    FileSink(int fd, std::filesystem::path path) : m_fd(fd), m_path(std::move(path)) {}
    /// Appends `bytes`. Throws Exception naming the file on a write failure (no space, ...).
    void Write(std::span<const std::uint8_t> bytes);

private:
    int m_fd;
    std::filesystem::path m_path;
};

/// Replaces the file at `path` whole: `write` fills a new temporary file in the same folder, which is flushed to
/// disk and then renamed over `path`. If `write` throws, or the process stops on the way, the old file stays as
/// it was and the temporary file is removed (when still possible); the temporary files that processes which were
/// stopped on the way left beside `path` are removed by the next replacement. Errors pass to the caller:
/// FileNotFoundError when the temporary file cannot be created, Exception for failed writes and renames.
void ReplaceFile(const std::filesystem::path& path, const std::function<void(FileSink&)>& write);
void ReplaceFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
} // namespace engine
