/*
 * Runs shell commands, builds a C# source with Mono's mcs and compares byte strings. A missing
 * tool or a failed compile is put into `problem` rather than thrown, so callers look there before
 * they use `exe`.
 */
#include "support/MonoProgram.h"

#include <array>
#include <cstdio>

namespace testsupport
{
std::string RunCommand(const std::string& command, int& status)
{
    std::string output;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
    {
        status = -1;
        return "popen failed";
    }
    std::array<char, 4096> buffer{};
    // A count of 0 ends the loop. The pipe is read to its end before pclose, which waits for the
    // command and gives its status.
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        output.append(buffer.data(), n);
    status = pclose(pipe);
    return output;
}

MonoProgram CompileMono(const std::string& sourceInTree, const std::string& exeName)
{
    MonoProgram p;
    int status = 0;
    // Only the status counts here: && makes it non-zero when either tool is absent.
    RunCommand("command -v mcs && command -v mono", status);
    if (status != 0)
    {
        p.problem = "mcs or mono is not installed";
        return p;
    }
    p.dir = std::make_unique<TempDir>();
    p.exe = p.dir->Path() / exeName;
    const auto source = AssetsDir().parent_path() / sourceInTree;
    const std::string out =
        RunCommand("mcs -nowarn:414 -out:'" + p.exe.string() + "' '" + source.string() + "'", status);
    if (status != 0)
        p.problem = "mcs failed: " + out;
    return p;
}

std::string FirstDifference(const std::vector<std::uint8_t>& ours, const std::vector<std::uint8_t>& theirs)
{
    const std::size_t n = std::min(ours.size(), theirs.size());
    for (std::size_t i = 0; i < n; ++i)
        if (ours[i] != theirs[i])
        {
            char text[160];
            std::snprintf(text, sizeof text, "first difference at offset %zu (0x%zx): ours 0x%02x, Mono's 0x%02x", i, i,
                          ours[i], theirs[i]);
            return text;
        }
    // {1, 2} against {1, 2, 3} gets here with n = 2: no byte differs, only the length.
    if (ours.size() != theirs.size())
        return "equal for " + std::to_string(n) + " bytes, then ours has " + std::to_string(ours.size()) +
               " bytes and Mono's " + std::to_string(theirs.size());
    return {};
}
} // namespace testsupport
