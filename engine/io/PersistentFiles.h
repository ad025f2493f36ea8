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

/// Receives the contents of a file being written.
class FileSink
{
public:
    explicit FileSink(int fd) : m_fd(fd) {}
    /// Appends `bytes`. Throws Exception on a write failure (no space, ...).
    void Write(std::span<const std::uint8_t> bytes);

private:
    int m_fd;
};

/// Replaces the file at `path` whole: `write` fills a new temporary file in the same folder, which is flushed to
/// disk and then renamed over `path`. If `write` throws, or the process stops on the way, the old file stays as
/// it was and the temporary file is removed (when still possible). Errors pass to the caller: FileNotFoundError
/// when the temporary file cannot be created, Exception for failed writes and renames.
void ReplaceFile(const std::filesystem::path& path, const std::function<void(FileSink&)>& write);
void ReplaceFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
} // namespace engine
