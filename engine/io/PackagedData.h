#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace engine
{
/// A read of one file of the packaged data folder, polled like a download: it completes when first polled, so
/// a caller that polls in a loop without yielding the frame finishes. The path is outside input: a path that
/// leads out of the folder (through "..", an absolute path elsewhere or a symbolic link) fails the request.
class PackagedDataRequest
{
public:
    /// Requests `path` under App::PackagedDataPath(): either absolute (the folder's path followed by
    /// "/Config/Gun.txt") or relative to the folder ("Config/Gun.txt").
    explicit PackagedDataRequest(std::string path);
    /// Requests `path` under the folder `root`.
    PackagedDataRequest(std::filesystem::path root, std::string path);

    /// Polls the request; true once it has finished, with or without an error.
    bool IsDone();
    /// The error of a finished request ("file not found: ..."); empty when it succeeded.
    const std::string& Error();
    /// The file's contents as text (UTF-8 as stored); empty when the request failed.
    const std::string& Text();
    /// The file's contents as bytes; empty when the request failed.
    std::span<const std::uint8_t> Bytes();

private:
    std::filesystem::path m_root;
    std::string m_path;
    bool m_done = false;
    std::string m_error;
    std::string m_data;

    void Complete();
};
} // namespace engine
