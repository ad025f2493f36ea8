// The readers under libFuzzer (clang's -fsanitize=fuzzer): the target named by BLIGHTGATE_FUZZ_TARGET, or the
// names of all of them with BLIGHTGATE_FUZZ_TARGET=list; BLIGHTGATE_FUZZ_SEEDS=DIR copies the target's shipped files
// into DIR instead of fuzzing.
#include "FuzzTargets.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
const fuzz::Target* g_target = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const char* name = std::getenv("BLIGHTGATE_FUZZ_TARGET");
    if (name && std::string(name) == "list")
    {
        for (const fuzz::Target& t : fuzz::Targets())
            std::printf("%s\n", t.name);
        std::exit(0);
    }
    g_target = name ? fuzz::Find(name) : nullptr;
    if (!g_target)
    {
        std::fprintf(stderr, "set BLIGHTGATE_FUZZ_TARGET to a target (BLIGHTGATE_FUZZ_TARGET=list names them)\n");
        std::exit(2);
    }
    if (const char* seeds = std::getenv("BLIGHTGATE_FUZZ_SEEDS"))
    {
        // Copies the target's shipped files into the corpus folder libFuzzer starts from.
        for (const std::string& seed : g_target->seeds)
        {
            const std::filesystem::path from = fuzz::SourceTree() / seed;
            std::filesystem::copy_file(from, std::filesystem::path(seeds) / from.filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        }
        std::exit(0);
    }
    fuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try
    {
        fuzz::RunOne(*g_target, {data, size});
    }
    catch (const fuzz::Fault& fault)
    {
        std::fprintf(stderr, "fuzz target %s: %s\n", g_target->name, fault.what());
        std::abort();
    }
    return 0;
}
