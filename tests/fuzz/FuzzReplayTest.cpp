// The readers of outside input over the committed corpus, every input a fuzzer has found to fail so far, and
// mutated, truncated and extended copies of the shipped files. Built with BLIGHTGATE_SANITIZE=ON this runs under
// AddressSanitizer and UndefinedBehaviorSanitizer (leaks are checked at exit); BLIGHTGATE_MUTATIONS sets the
// number of mutated files per reader, and BLIGHTGATE_FUZZ_KEEP a folder that receives the failing ones.
#include "FuzzTargets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>

namespace fs = std::filesystem;

namespace
{
using Bytes = std::vector<std::uint8_t>;

/// An input that takes longer than this counts as a hang.
constexpr double HangSeconds = 10;

Bytes ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int Iterations()
{
    if (const char* n = std::getenv("BLIGHTGATE_MUTATIONS"))
        return std::atoi(n);
    return 60;
}

/// The fault an input shows ("" for none); `valid` tells a valid result from a clean error.
std::string Outcome(const fuzz::Target& target, const Bytes& bytes, bool* valid = nullptr)
{
    const auto start = std::chrono::steady_clock::now();
    try
    {
        const bool read = fuzz::RunOne(target, bytes);
        if (valid)
            *valid = read;
    }
    catch (const fuzz::Fault& fault)
    {
        return fault.what();
    }
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (took > HangSeconds)
        return "took " + std::to_string(took) + " s";
    return "";
}

// Values that readers of text and of binary files meet at their edges.
const std::vector<std::string> Tokens = {"1e400", "-1",   "0",     "2147483648", "-2147483649",
                                         "1e38",  "NaN",  "null",  "[",          "]",
                                         "{",     "}",    "\"",    ",",          ":",
                                         "\t",    "\r\n", "\n",    "\\u0000",    "\xff\xfe",
                                         "\xc3",  "true", "\"\":", "[[[[[[[[",   "99999999999999999999"};

Bytes Mutate(const Bytes& valid, std::mt19937& rng)
{
    Bytes b = valid.empty() ? Bytes(1, '{') : valid;
    auto at = [&] { return static_cast<std::ptrdiff_t>(rng() % b.size()); };
    switch (rng() % 7)
    {
    case 0: // change a few bytes
        for (std::uint32_t n = 1 + rng() % 4; n > 0; --n)
            b[static_cast<std::size_t>(at())] = static_cast<std::uint8_t>(rng());
        break;
    case 1: // cut short
        b.resize(rng() % b.size());
        break;
    case 2: // extend
        for (std::uint32_t n = 1 + rng() % 16; n > 0; --n)
            b.push_back(static_cast<std::uint8_t>(rng()));
        break;
    case 3: // a token put in
    {
        const std::string& token = Tokens[rng() % Tokens.size()];
        b.insert(b.begin() + at(), token.begin(), token.end());
        break;
    }
    case 4: // a token in place of a few bytes
    {
        const std::string& token = Tokens[rng() % Tokens.size()];
        const std::ptrdiff_t from = at();
        const std::ptrdiff_t n = std::min<std::ptrdiff_t>(1 + rng() % 6, static_cast<std::ptrdiff_t>(b.size()) - from);
        b.erase(b.begin() + from, b.begin() + from + n);
        b.insert(b.begin() + from, token.begin(), token.end());
        break;
    }
    case 5: // a range repeated
    {
        const std::ptrdiff_t from = at();
        const std::ptrdiff_t n = std::min<std::ptrdiff_t>(1 + rng() % 64, static_cast<std::ptrdiff_t>(b.size()) - from);
        const Bytes part(b.begin() + from, b.begin() + from + n);
        b.insert(b.begin() + at(), part.begin(), part.end());
        break;
    }
    default: // a range removed
    {
        const std::ptrdiff_t from = at();
        const std::ptrdiff_t n = std::min<std::ptrdiff_t>(1 + rng() % 32, static_cast<std::ptrdiff_t>(b.size()) - from);
        b.erase(b.begin() + from, b.begin() + from + n);
        break;
    }
    }
    return b;
}

std::vector<fs::path> FilesIn(const fs::path& folder)
{
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().filename() != ".gitkeep")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

class Readers : public testing::TestWithParam<std::string>
{
};

// The shipped files themselves read clean.
TEST_P(Readers, ReadTheShippedFilesClean)
{
    const fuzz::Target& target = *fuzz::Find(GetParam());
    ASSERT_FALSE(target.seeds.empty());
    for (const std::string& seed : target.seeds)
    {
        const Bytes bytes = ReadBytes(fuzz::SourceTree() / seed);
        ASSERT_FALSE(bytes.empty()) << seed;
        EXPECT_EQ(Outcome(target, bytes), "") << seed;
    }
}

// Every input of the committed corpus and every one a fuzzer found to fail (tests/fuzz/crashes).
TEST_P(Readers, ReplayTheCorpusAndEveryFailureFound)
{
    const fuzz::Target& target = *fuzz::Find(GetParam());
    const fs::path fuzzFolder = fuzz::SourceTree() / "tests/fuzz";
    int count = 0;
    for (const char* folder : {"corpus", "crashes"})
        for (const fs::path& file : FilesIn(fuzzFolder / folder / target.name))
        {
            ++count;
            EXPECT_EQ(Outcome(target, ReadBytes(file)), "") << fs::relative(file, fuzz::SourceTree()).string();
        }
    std::printf("%s: %d inputs replayed\n", target.name, count);
}

TEST_P(Readers, MutatedTruncatedAndExtendedFilesGiveCleanErrorsOrValidResults)
{
    const fuzz::Target& target = *fuzz::Find(GetParam());
    std::vector<Bytes> seeds;
    for (const std::string& seed : target.seeds)
        seeds.push_back(ReadBytes(fuzz::SourceTree() / seed));
    std::mt19937 rng(20250104);
    const int iterations = Iterations();
    int failures = 0, valid = 0;
    for (int i = 0; i < iterations && failures < 10; ++i)
    {
        const Bytes& seed = seeds[static_cast<std::size_t>(i) % seeds.size()];
        Bytes bytes = Mutate(seed, rng);
        for (std::uint32_t more = rng() % 3; more > 0; --more)
            bytes = Mutate(bytes, rng);
        bool read = false;
        if (std::string fault = Outcome(target, bytes, &read); !fault.empty())
        {
            ++failures;
            if (const char* keep = std::getenv("BLIGHTGATE_FUZZ_KEEP"))
                std::ofstream(fs::path(keep) / (std::string(target.name) + "-" + std::to_string(i)), std::ios::binary)
                    .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            ADD_FAILURE() << target.name << " mutation " << i << " of "
                          << target.seeds[static_cast<std::size_t>(i) % seeds.size()] << ": " << fault;
        }
        valid += read;
    }
    std::printf("%s: %d mutations, %d read as valid, the rest clean errors\n", target.name, iterations, valid);
}

std::vector<std::string> Names()
{
    std::vector<std::string> names;
    for (const fuzz::Target& t : fuzz::Targets())
        names.push_back(t.name);
    return names;
}

INSTANTIATE_TEST_SUITE_P(Fuzz, Readers, testing::ValuesIn(Names()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });
} // namespace
