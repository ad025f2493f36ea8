#pragma once

// The readers of outside input as fuzz targets: each takes the bytes of one file and reads them as the game does.
// A target's only allowed outcomes are a valid result or a clean error (an engine exception that names the file it
// read, or a warning in the log that does); anything else is a Fault. The same targets run under libFuzzer
// (tests/fuzz/libfuzzer) and in the replay and mutation tests of the sanitizer build.

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace fuzz
{
/// An input that a reader handled badly: the text says how.
struct Fault : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

struct Target
{
    const char* name;
    /// What every error and warning must name (the file as the reader names it).
    std::string source;
    /// Reads one input; lets the reader's own errors through.
    void (*read)(std::span<const std::uint8_t> bytes);
    /// The shipped files it starts from, relative to the source tree.
    std::vector<std::string> seeds;
};

/// Every target, in a fixed order.
const std::vector<Target>& Targets();
/// The target of that name, or null.
const Target* Find(const std::string& name);

/// Boots the engine and the game once for the process, on a private copy of the assets folder that the targets
/// write their inputs into.
void Setup();
/// The source tree (for the seeds).
std::filesystem::path SourceTree();

/// Reads `bytes` with `target`: true for a valid result, false for a clean error; throws Fault for any other
/// outcome.
bool RunOne(const Target& target, std::span<const std::uint8_t> bytes);
} // namespace fuzz
