#pragma once

#include "support/TestSupport.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace testsupport
{
/// A C# program compiled with Mono's mcs for the interop tests.
struct MonoProgram
{
    std::unique_ptr<TempDir> dir;
    std::filesystem::path exe;
    std::string problem; ///< empty when the program is usable
};

/// Runs a shell command, returns its standard output and error; `status` is pclose's status.
std::string RunCommand(const std::string& command, int& status);
/// Compiles `sourceInTree` (a path relative to the source tree) into a temporary folder as `exeName`; the exe's name
/// is its library name in the files it writes.
MonoProgram CompileMono(const std::string& sourceInTree, const std::string& exeName);
/// Empty when the two byte strings are equal, else where and how they first differ.
std::string FirstDifference(const std::vector<std::uint8_t>& ours, const std::vector<std::uint8_t>& theirs);
} // namespace testsupport
